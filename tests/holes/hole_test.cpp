// Hole: capture cap, hand-over between holes, money counting and popups, placement, merge drop.
#include <gtest/gtest.h>

#include <cmath>

#include "holes/hole_scene.h"
#include "platform/animation/tween.h"

namespace pm::testing {
namespace {

// The scene is built but not started, so each test calls StartUp itself.
struct HoleTest : ::testing::Test {
    HoleScene scene;
};

// Sets the cubes 0.1 apart along x. Even 30 of them span only 2.9 units, well inside a level-1
// trigger of radius 10, so all touch in the same physics pass.
std::vector<Pixel*> CubesAt(HoleScene& scene, Vec3 centre, int count) {
    std::vector<Pixel*> cubes;
    for (int i = 0; i < count; ++i) cubes.push_back(scene.Cube(centre + Vec3{0.1f * static_cast<float>(i), 0, 0}));
    return cubes;
}

int CapturedBy(const std::vector<Pixel*>& cubes, const Hole* hole) {
    int n = 0;
    for (const Pixel* c : cubes) n += c->CurrentHole.Get() == hole ? 1 : 0;
    return n;
}

// The base cap is 7 and the multiplier scales it, so 3 gives 21. The cube counts lie between one
// and two caps: 10 leaves 3 and 30 leaves 9, and the second frame can take either rest.
TEST(HoleCapture, TakesAtMostItsCapPerFrameAndReopensAtTheNextUpdate) {
    struct Case {
        float multiplier;
        int cubes;
        int firstFrame;
    };
    for (Case c : {Case{1, 10, 7}, Case{3, 30, 21}}) {
        SCOPED_TRACE(c.multiplier);
        HoleScene s;
        s.StartUp();
        Hole* hole = s.Load(1);
        hole->BoostVacuumPower(c.multiplier);
        std::vector<Pixel*> cubes = CubesAt(s, hole->GetTransform().Position(), c.cubes);

        s.Frame();  // one physics pass delivers every cube; the cap closes the trigger
        EXPECT_EQ(CapturedBy(cubes, hole), c.firstFrame);
        EXPECT_EQ(static_cast<int>(hole->VacuumingPixelList.size()), c.firstFrame);
        // The zero-delay call ran in this frame's tween update: open again, counter cleared.
        EXPECT_TRUE(hole->CanVacuumPixel());
        EXPECT_EQ(hole->VacuumedPixelCount(), 0);

        s.Frame();  // the reopened trigger reports the cubes still inside as new contacts
        EXPECT_EQ(CapturedBy(cubes, hole), c.cubes);
    }
}

TEST_F(HoleTest, CubeMovesOnlyToAHoleOfTheSameOrHigherLevel) {
    scene.StartUp();
    Hole* low = scene.Load(1);
    Hole* high = scene.Load(2);
    // The holes stand 200 apart and their triggers reach only 10 and 15, so a cube can touch just
    // one of them at a time.
    low->GetTransform().SetPosition(Vec3{-100, 0, 0});
    high->GetTransform().SetPosition(Vec3{100, 0, 0});

    Pixel* cube = scene.Cube(Vec3{100, 0, 0});
    scene.Frame();
    ASSERT_EQ(cube->CurrentHole.Get(), high);

    // Touching the lower hole: the cube stays, yet the lower hole counts it toward its cap.
    low->mVacuumPower = 100;
    cube->GetTransform().SetPosition(Vec3{-100, 0, 0});
    scene.Frame();
    EXPECT_EQ(cube->CurrentHole.Get(), high);
    EXPECT_EQ(low->VacuumedPixelCount(), 1);
    EXPECT_EQ(low->VacuumingPixelList.count(cube), 0u);
    EXPECT_EQ(high->VacuumingPixelList.count(cube), 1u);

    // The other way round it moves over.
    Pixel* other = scene.Cube(Vec3{-100, 0, 0});
    scene.Frame();
    ASSERT_EQ(other->CurrentHole.Get(), low);
    // The move has to update three places together: the cube's own CurrentHole, the list it leaves
    // and the list it joins.
    other->GetTransform().SetPosition(Vec3{100, 0, 0});
    scene.Frame();
    EXPECT_EQ(other->CurrentHole.Get(), high);
    EXPECT_EQ(low->VacuumingPixelList.count(other), 0u);
    EXPECT_EQ(high->VacuumingPixelList.count(other), 1u);
}

// Counts the popups that wait in the pool for reuse. The pool is found by the name of the template
// object.
int ParkedPopups(PoolObject* templ) { return PoolSystem::FindPoolClass(templ->Object().Name()).Pools().Count(); }

// In plain mode a popup comes every 30 cubes times the level, so level 3 needs 90. In coloured
// mode the period stays at 30 whatever the level.
TEST(HoleMoney, PopupPeriodFollowsLevelOrColouredMode) {
    struct Case {
        bool coloured;
        int level;
        int period;
    };
    for (Case c : {Case{false, 1, 30}, Case{false, 3, 90}, Case{true, 3, 30}}) {
        SCOPED_TRACE(::testing::Message() << "coloured " << c.coloured << " level " << c.level);
        HoleScene s;
        if (c.coloured) s.remote.Set("IsHoleColoredMoneyEffectActive", "true");
        s.StartUp();
        Hole* hole = s.Load(c.level);
        // Starts at 1 to stop one cube short of the period, so the next call is the one that must
        // raise the popup.
        for (int i = 1; i < c.period; ++i) hole->EarnPixelMoney(false);
        EXPECT_EQ(hole->CollectedPixel(), c.period - 1);
        hole->EarnPixelMoney(false);
        EXPECT_EQ(hole->CollectedPixel(), 0) << "a popup resets the count";
        EXPECT_EQ(hole->mSwallowPixelCount, c.period) << "collection keeps counting";
        EXPECT_EQ(hole->moneyShowIndex, 0);
    }
}

// The booster value is cut to a whole number, so 3.7 counts as 3 and 29 + 3 = 32 skips 30. A popup
// needs the count to land exactly on a multiple of the period, so the next chance is 32 + 28 = 60.
TEST_F(HoleTest, GoldenCubeCountsTheBoosterValueAndCanJumpPastAPopup) {
    scene.StartUp();
    scene.holes->SetBoosterEffectValue(BoosterType::GoldenFish, 3.7f);
    Hole* hole = scene.Load(1);
    for (int i = 0; i < 29; ++i) hole->EarnPixelMoney(false);
    hole->EarnPixelMoney(true);
    EXPECT_EQ(hole->CollectedPixel(), 32);
    EXPECT_EQ(hole->mSwallowPixelCount, 32);
    // -1 is the value before the first popup. The first one makes it 0.
    EXPECT_EQ(hole->moneyShowIndex, -1) << "no popup on a jump past 30";
    for (int i = 0; i < 28; ++i) hole->EarnPixelMoney(false);
    EXPECT_EQ(hole->moneyShowIndex, 0) << "popup when the count lands on 60";
}

TEST_F(HoleTest, PlainPopupsShowTheAmountAndStepAlongX) {
    scene.StartUp();
    Hole* hole = scene.Load(2);  // HoleIncome 2
    hole->GetTransform().SetPosition(Vec3{5, 0, 7});
    float perCube = hole->GetPixelIncomeMoney();
    EXPECT_FLOAT_EQ(perCube, 2.0f * scene.incremental->GetIncrementalValue(IncrementalType::Income, 0));
    const std::string amount = "$" + std::to_string(static_cast<int>(perCube * 60.0f));

    // The x offset cycles through three values, so the fourth popup starts again at 0.
    const float expectedOffsets[] = {0, 30, -30, 0};
    for (float offset : expectedOffsets) {
        SCOPED_TRACE(offset);
        for (int i = 0; i < 60; ++i) hole->EarnPixelMoney(false);  // level 2: one popup per 60
        // This finds the one live popup, which works because each earlier one was returned to the
        // pool at the end of its round.
        PoolObject* popup = scene.world.FindObjectOfType<PoolObject>();
        ASSERT_NE(popup, nullptr);
        float startY = popup->GetTransform().Position().y;
        EXPECT_GE(startY, 0.0f);
        EXPECT_LE(startY, 5.0f);
        EXPECT_EQ(popup->GetComponent<TextLabel>()->Text(), amount);
        EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.5f) << "HoleSize of the highest hole";
        scene.Frames(40);  // past the 0.5 s flight
        Vec3 end = popup->GetTransform().Position();
        EXPECT_NEAR(end.x, 5.0f + offset, 1e-3f);
        EXPECT_NEAR(end.y, startY + 60.0f, 1e-3f);
        EXPECT_NEAR(end.z, 7.0f, 1e-3f);
        PoolSystem::DestroyPool(popup);  // the next popup reuses it
    }
    // Four popups were shown, yet one object is parked, so every round reused the same one.
    EXPECT_EQ(ParkedPopups(scene.popupTemplate), 1);
}

// Only the number of cubes is stored, and the income is applied when they are collected. A booster
// that starts after the seven cubes were swallowed therefore still multiplies all of them, and the
// second call finds the count at zero.
TEST_F(HoleTest, CollectionPaysCountTimesIncomeAtCollectionTime) {
    scene.StartUp();
    Hole* hole = scene.Load(3);
    for (int i = 0; i < 7; ++i) hole->EarnPixelMoney(false);
    float base = 3.0f * scene.incremental->GetIncrementalValue(IncrementalType::Income, 0);
    scene.holes->mBoosterIncomeEffectValue = 2.5f;  // an income booster started meanwhile
    EXPECT_EQ(hole->GetSwallowPixelAndReset(), static_cast<int>(base * 2.5f * 7.0f));
    EXPECT_EQ(hole->GetSwallowPixelAndReset(), 0);
}

// A hole that was never placed has no sensible start for a move, so the first call ignores the
// duration. The second one runs from x 10 to 20 and is at 15 after 30 frames.
TEST_F(HoleTest, FirstRepositionIsInstantLaterOnesTakeTheirTime) {
    scene.StartUp();
    Hole* hole = scene.Load(1);
    hole->Reposition(3, Vec3{10, 0, 0}, 1.0f);
    EXPECT_EQ(hole->GetTransform().Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(hole->PositionId, 3);
    hole->Reposition(4, Vec3{20, 0, 0}, 1.0f);
    EXPECT_EQ(hole->TargetPos, (Vec3{20, 0, 0}));
    scene.Frames(30);
    EXPECT_NEAR(hole->GetTransform().Position().x, 15.0f, 0.2f) << "linear over 1 s";
    scene.Frames(40);
    EXPECT_NEAR(hole->GetTransform().Position().x, 20.0f, 1e-4f);
}

TEST_F(HoleTest, MergingDropsPulledCubesWithoutPay) {
    scene.StartUp();
    Hole* hole = scene.Load(1);
    // Five cubes stay under the cap of 7, so a single frame captures them all.
    std::vector<Pixel*> cubes = CubesAt(scene, hole->GetTransform().Position(), 5);
    scene.Frame();
    ASSERT_EQ(hole->VacuumingPixelList.size(), 5u);
    hole->Merge();
    EXPECT_TRUE(hole->VacuumingPixelList.empty());
    EXPECT_EQ(hole->mLevel, 2);
    EXPECT_FLOAT_EQ(hole->HoleSize, 1.5f);
    EXPECT_EQ(hole->mSwallowPixelCount, 0);
    // The cubes are switched off and not destroyed, so the pointers can still be read here.
    for (Pixel* c : cubes) EXPECT_FALSE(c->Object().ActiveSelf()) << "back in the pool";
}

TEST_F(HoleTest, LevelDrivesLabelSizeAndTrigger) {
    scene.StartUp();
    Hole* hole = scene.Load(3);
    EXPECT_EQ(hole->mLevelText->Text(), "Lv.3");
    EXPECT_FLOAT_EQ(hole->HoleSize, 2.0f);
    EXPECT_FLOAT_EQ(hole->StartColliderRadius, HoleScene::kTriggerRadius);
    // Both radii come out as 20 by different routes: the collider is 10 x 2, and the spacing
    // radius is (10 - 5) x 2 x 2. They agree only because the trigger radius is 10.
    EXPECT_FLOAT_EQ(hole->GetColliderRadius(), 2.0f * HoleScene::kTriggerRadius);
    EXPECT_FLOAT_EQ(hole->GetHoleRadius(), 20.0f);
}

}  // namespace
}  // namespace pm::testing
