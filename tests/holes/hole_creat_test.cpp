// HoleCreat: restoring saved holes, the add-hole purchase, the extra-hole booster; the ring
// effects and the coloured popup the holes carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "holes/hole_scene.h"
#include "support/growth.h"

namespace pm::testing {
namespace {

// Runs saved holes, purchases, the extra-hole booster, hole rings and the coloured popup through a
// HoleScene. A test first sets up what start-up reads (the stored record, the grid and its
// layouts, remote values), then calls StartUp, acts on the managers or holes, and steps frames
// where an animation has to finish. Results are compared in two places, the live holes and the
// saved record, whose orders may differ. RingOf reaches the ring through the first size effect and
// relies on that entry being a ScaleHoleEffect, as the cast is unchecked.
ScaleHoleEffect* RingOf(Hole* hole) { return static_cast<ScaleHoleEffect*>(hole->SizeHoleEffects.at(0)); }

TEST(HoleCreatRestore, SavedHolesComeBackSortedPlacedAndSavedOnce) {
    HoleScene s;
    s.StoreRecord(R"({"CoinCount":100,"HoleDatas":[{"Level":1},{"Level":2},{"Level":1}]})");
    s.BuildGrid();
    // One layout for each number of holes from one to three; the largest one sets how many holes
    // the field can take.
    s.AddLayout({1});
    s.AddLayout({1, 2});
    s.AddLayout({1, 2, 3});
    s.StartUp();

    EXPECT_EQ(s.Levels(), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(s.RecordLevels(), (std::vector<int>{1, 2, 1})) << "records keep the saved order";
    EXPECT_EQ(s.player->GetHoleDatas(), s.holes->HoleDatas) << "the record took the manager's list";
    EXPECT_EQ(s.StoredRecord()["HoleDatas"].size(), 3u);
    EXPECT_EQ(s.creat->ActivedHoleList.size(), 3u);
    // No frame has run since start-up, so position and ring size must already be final here; a
    // restored hole that animated in would still show a scale of zero.
    for (Hole* hole : s.holes->CurrentHoles) {
        EXPECT_EQ(hole->GetTransform().Position(), hole->TargetPos) << "placed at once";
        EXPECT_FALSE(hole->IsNewAdded());
        EXPECT_TRUE(hole->Started);
        EXPECT_GT(RingOf(hole)->GetTransform().LocalScale().x, 0.0f) << "no pop-in";
    }
}

// A saved hole list the field cannot hold loses what it cannot: levels outside 1 .. 5 and holes
// past the field's places (three here), one warning for each kind; the rest comes back and is
// what the record holds from then on.
TEST(HoleCreatRestore, StoredHolesTheFieldCannotHoldAreDroppedWithOneLineEachKind) {
    struct Case {
        const char* holes;
        std::vector<int> kept;
        int warnings;
    };
    // In the third row all levels are valid, so the first three are kept in saved order and the
    // last two dropped with one warning. In the fourth the 9 fails on its level and then the
    // fourth level 1 finds no place, which makes two warnings. The last row mixes levels that are
    // not usable integers with entries that are not objects: each is dropped and the start still
    // completes with no holes.
    const Case cases[] = {
        {R"([{"Level":1},{"Level":2},{"Level":1}])", {1, 2, 1}, 0},
        {R"([{"Level":5},{"Level":0},{"Level":-1},{"Level":6},{},{"Level":2147483647},{"Level":-2147483648}])", {5}, 1},
        {R"([{"Level":1},{"Level":1},{"Level":2},{"Level":1},{"Level":3}])", {1, 1, 2}, 1},
        {R"([{"Level":9},{"Level":1},{"Level":1},{"Level":1},{"Level":1}])", {1, 1, 1}, 2},
        {R"([{"Level":1e300},{"Level":"2"},{"Level":null},[],7])", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holes);
        HoleScene s;
        s.StoreRecord(std::string(R"({"CoinCount":100,"HoleDatas":)") + c.holes + "}");
        s.BuildGrid();
        s.AddLayout({1});
        s.AddLayout({1, 2});
        s.AddLayout({1, 2, 3});
        // Capturing begins only after the scene is built, so the count covers start-up alone.
        CapturedLog log;
        s.StartUp();
        EXPECT_EQ(s.RecordLevels(), c.kept);
        EXPECT_EQ(s.holes->CurrentHoles.size(), c.kept.size());
        EXPECT_EQ(s.StoredRecord()["HoleDatas"].size(), c.kept.size()) << "the record holds what was loaded";
        EXPECT_EQ(log.WarningsOrWorse(), c.warnings) << log.Text();
    }
}

// However many records a save holds, the start costs what reading them costs: five times the
// records, about five times the time (the hole-by-hole start was quadratic).
TEST(HoleCreatRestore, ManyStoredHolesCostTheStartOnlyTheirReading) {
    std::unique_ptr<HoleScene> scene;
    // Two layouts give the field two places, so the number of holes created stays at two for both
    // sizes and only the length of the stored list grows.
    auto prepare = [&](int records) {
        std::string holes = "[";
        for (int i = 0; i < records; ++i) holes += i ? ",{\"Level\":1}" : "{\"Level\":1}";
        scene.reset();  // its directory goes before the next scene makes it again
        scene = std::make_unique<HoleScene>();
        scene->StoreRecord(R"({"CoinCount":100,"HoleDatas":)" + holes + "]}");
        scene->BuildGrid();
        scene->AddLayout({1});
        scene->AddLayout({1, 2});
    };
    const GrowthTimes t = TimeAtTwoSizes(
        20000, 100000, prepare,
        [&](int) {
            scene->StartUp();
            EXPECT_EQ(scene->holes->CurrentHoles.size(), 2u);
        },
        3);
    // Five times the records should give a ratio near 5 if the cost is linear and near 25 if it is
    // quadratic; 12 lies between them and leaves room for timing noise.
    EXPECT_LT(t.Ratio(), 12.0);
    std::printf("[ figure   ] start with 100000 stored holes: %.3f s (20000: %.3f s)\n", t.large, t.small);
}

TEST(HoleCreatUpgrade, EachAddHolePurchaseMakesOneLevelOneHoleThatPopsIn) {
    HoleScene s;
    s.StartUp();
    for (int purchase = 1; purchase <= 2; ++purchase) {
        s.incremental->UpgradeIncremental(IncrementalType::HoleAdd);
        ASSERT_EQ(s.holes->CurrentHoles.size(), static_cast<size_t>(purchase));
        // The newest hole is taken from the end of ActivedHoleList. Its ring is checked before any
        // frame runs, while the pop-in is still at its starting scale.
        Hole* newest = s.creat->ActivedHoleList.back().Get();
        EXPECT_EQ(newest->mLevel, 1);
        EXPECT_EQ(RingOf(newest)->GetTransform().LocalScale(), Vec3::Zero()) << "grows from nothing";
    }
    EXPECT_EQ(s.RecordLevels(), (std::vector<int>{1, 1}));
    EXPECT_EQ(s.StoredRecord()["HoleDatas"].size(), 2u);
    s.Frames(30);  // 0.4 s pop-in
    EXPECT_FLOAT_EQ(RingOf(s.holes->CurrentHoles[0])->GetTransform().LocalScale().x, 1.0f);
}

TEST(HoleCreatBooster, ExtraHoleComesOneLevelAboveTheLastMerge) {
    HoleScene s;
    s.StartUp();
    // Three holes of level 2 are what the merge consumes; they become one hole of level 3 and
    // leave LastMergeLevel at 2.
    for (int level : {2, 2, 2}) s.Load(level);
    s.holes->HolesMerged();
    ASSERT_EQ(s.holes->LastMergeLevel, 2);
    std::vector<IncrementalType> upgrades;
    // Subscribed after the merge, so the list holds only what the booster itself raises.
    s.incremental->OnIncrementalUpgraded.Subscribe(ObjectId{}, [&](IncrementalType t) { upgrades.push_back(t); });
    int mergeLevel = s.incremental->GetIncrementalLevel(IncrementalType::Merge);

    // The new hole's level is 2 + 1 = 3, which joins the merged 3 and gives {3, 3}. The booster
    // announces a Merge upgrade to listeners, yet the Merge level itself must not move, so a
    // purchase level is not used up.
    s.holes->BoosterExtraHolePurchased();
    EXPECT_EQ(s.Levels(), (std::vector<int>{3, 3}));
    EXPECT_EQ(upgrades, std::vector<IncrementalType>{IncrementalType::Merge});
    EXPECT_EQ(s.incremental->GetIncrementalLevel(IncrementalType::Merge), mergeLevel);
}

TEST(HoleRing, BackHoleRingEndsMirroredAndRestartsOnALevelChange) {
    HoleScene s;
    s.StartUp();
    Hole* hole = s.Load(1);
    ScaleHoleEffect* ring = RingOf(hole);
    hole->UpdateDirectionTo(HoleDirections::Back);
    hole->UpdateHoleSize();  // toward 1
    // Stops partway through the first growth, so that the next size change meets a ring still in
    // motion.
    s.Frames(6);
    hole->UpdateLevel(3);
    hole->UpdateHoleSize();  // restarted toward 3, not queued after the first
    s.Frames(25);
    // Facing back is shown by a negative x scale alone: level 3 ends at x -3 while y stays at 3.
    EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, -3.0f);
    EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().y, 3.0f);
    // Turning forward must bring x back to +3, so the mirroring follows the current direction and
    // does not stick or accumulate.
    hole->UpdateDirectionTo(HoleDirections::Forward);
    hole->UpdateHoleSize();
    s.Frames(25);
    EXPECT_FLOAT_EQ(ring->GetTransform().LocalScale().x, 3.0f);
}

TEST(MoneyEffect, ColouredPopupTakesLevelColourAmountAndRises) {
    HoleScene s;
    s.remote.Set("IsHoleColoredMoneyEffectActive", "true");
    s.StartUp();
    // This hole earns nothing here; it is loaded because the popup's scale follows the highest
    // hole, so 1.5 is expected below although a level 1 hole earns the money.
    s.Load(2);  // highest hole: HoleSize 1.5
    Hole* hole = s.Load(1);
    hole->GetTransform().SetPosition(Vec3{3, 0, 4});
    float perCube = hole->GetPixelIncomeMoney();
    // The 30 cubes are gathered into one popup whose text is 30 times the income per cube, cut to
    // a whole number. The earning hole's level 1 selects Colors[0].
    for (int i = 0; i < 30; ++i) hole->EarnPixelMoney(false);

    MoneyEffect* popup = s.world.FindObjectOfType<MoneyEffect>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MoneyText->Text(), "$" + std::to_string(static_cast<int>(perCube * 30.0f)));
    EXPECT_EQ(popup->MeshRenderer->GetOverrides().GetColor("_BaseColor"), s.colouredPopupTemplate->Colors[0]);
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1.5f);
    s.Frames(40);
    EXPECT_NEAR(popup->GetTransform().Position().y, MoneyEffect::kFlightHeight, 1e-3f);
    EXPECT_NEAR(popup->GetTransform().Position().x, 3.0f, 1e-3f) << "no side step in coloured mode";

    // The amount is truncated, not rounded, so 12.9 shows as $12. With the last argument true the
    // golden fish colour is used in place of a level colour.
    popup->UpdateProperties(4, 0, 12.9f, true);
    EXPECT_EQ(popup->MoneyText->Text(), "$12");
    EXPECT_EQ(popup->MeshRenderer->GetOverrides().GetColor("_BaseColor"), s.colouredPopupTemplate->GoldenFishColor);
}

}  // namespace
}  // namespace pm::testing
