// HoleManager: the merge rule and its results, the all-holes upgrade, slot targets of a few
// layouts, collection frames and the booster hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "holes/hole_scene.h"
#include "support/captured_log.h"

namespace pm::testing {
namespace {

// Loads the holes one at a time in the given order. Nothing is sorted on the way, so CurrentHoles
// keeps this order until RepositionHoles runs. The returned pointers own nothing and go stale once
// a merge consumes their hole.
std::vector<Hole*> LoadAll(HoleScene& s, std::vector<int> levels) {
    std::vector<Hole*> out;
    for (int level : levels) out.push_back(s.Load(level));
    return out;
}

// Three holes of one level can merge if the next level still has room, and the lowest such level
// wins. In {1, 1, 1, 2, 2, 2, 2} the three 1s are blocked because level 2 already holds four, so
// the answer moves up to 2.
TEST(HoleManagerMerge, MergeLevelAndAddingFollowTheRule) {
    struct Case {
        std::vector<int> levels;
        // -1 means that no level can merge.
        int mergeLevel;
        // Adding is refused only in the {1, 1, 1, 1} case. A new hole starts at level 1, and four
        // of them fill that level.
        bool canAdd;
    };
    const Case cases[] = {
        {{1, 1, 1, 2, 2, 2, 2}, 2, true},  // level 2 is full for merging into
        {{1, 1, 1, 1}, 1, false},
        {{1, 1}, -1, true},
        {{5, 5, 5}, -1, true},  // no level above the top
        {{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}, 3, true},
        {{1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5}, -1, true},  // every level above is full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        HoleScene s;
        s.StartUp();
        LoadAll(s, c.levels);
        EXPECT_EQ(s.holes->GetMergeLevel(), c.mergeLevel);
        EXPECT_EQ(s.holes->CanAddHole(), c.canAdd);
    }
}

// A merge turns three holes into one: one is raised a level and two are consumed. From {1, 1, 1,
// 1} that leaves 4 - 2 = 2 holes, the new level 2 and the spare level 1.
TEST(HoleManagerMerge, MergeResultsRecordsAndEvents) {
    struct Case {
        std::vector<int> levels;
        std::vector<int> after;  // CurrentHoles order
        // The value passed to OnHolesMerged. It is true where no hole of the resulting level stood
        // before the merge, and false for {2, 1, 1, 1}, which already had a level-2 hole.
        bool firstLevelMerge;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {2, 1}, true},
        {{2, 1, 1, 1}, {2, 2}, false},
        {{1, 1, 1}, {2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        HoleScene s;
        s.StartUp();
        std::vector<Hole*> made = LoadAll(s, c.levels);
        std::vector<bool> merged;
        s.holes->OnHolesMerged.Subscribe(ObjectId{}, [&](bool first) { merged.push_back(first); });
        std::vector<bool> canMerge;
        s.holes->OnHolesCanMerge.Subscribe(ObjectId{}, [&](bool can) { canMerge.push_back(can); });

        s.holes->HolesMerged();
        EXPECT_EQ(s.Levels(), c.after);
        // The record list need not follow the order of CurrentHoles, so a copy is sorted highest
        // first to compare it with the same expected list.
        std::vector<int> records = s.RecordLevels();
        std::sort(records.begin(), records.end(), std::greater<>());
        EXPECT_EQ(records, c.after);
        EXPECT_EQ(merged, std::vector<bool>{c.firstLevelMerge});
        EXPECT_EQ(canMerge.size(), 2u) << "once per consumed hole";
        EXPECT_EQ(s.holes->LastMergeLevel, 1);
        // This matters most for {1, 1, 1, 1}, where adding was refused before the merge and one
        // level-1 hole is left after it.
        EXPECT_TRUE(s.holes->CanAddHole());
        // The save holds the same list.
        EXPECT_EQ(s.player->GetHoleDatas(), s.holes->HoleDatas);
        auto stored = s.StoredRecord()["HoleDatas"];
        EXPECT_EQ(stored.size(), c.after.size());

        s.Frame();  // consumed holes go at the end of the frame
        int alive = 0;
        // The factory's list holds weak handles, and a handle to a destroyed hole tests false.
        // Counting the live ones gives the right number even if dead entries are still in the
        // list.
        for (const Weak<Hole>& h : s.creat->ActivedHoleList) alive += h ? 1 : 0;
        EXPECT_EQ(alive, static_cast<int>(c.after.size()));
        (void)made;
    }
}

// With one hole on each of two levels the merge level is -1, and HolesMerged stores that in
// LastMergeLevel. The event still has to fire, so listeners must not take it as proof that a hole
// changed level.
TEST(HoleManagerMerge, NothingToMergeStillReportsTheMerge) {
    HoleScene s;
    s.StartUp();
    LoadAll(s, {1, 2});
    int raised = 0;
    s.holes->OnHolesMerged.Subscribe(ObjectId{}, [&](bool) { ++raised; });
    s.holes->HolesMerged();
    EXPECT_EQ(s.Levels(), (std::vector<int>{1, 2}));  // unsorted: no repositioning happened
    EXPECT_EQ(s.holes->LastMergeLevel, -1);
    EXPECT_EQ(raised, 1);
}

TEST(HoleManagerMerge, AllHolesUpgradeRaisesEveryHoleWithRoom) {
    struct Case {
        std::vector<int> levels;
        std::vector<int> after;
        // The offer depends on the state after the upgrade. {3, 2, 2, 1} becomes {4, 3, 3, 2} with
        // a single hole on top, so one is offered. It is withheld when the old top level was
        // already 5, or when the new top level holds four holes.
        bool offersExtraHole;
    };
    // Each list is written highest first, so front() is the top level before the upgrade, which is
    // the value LastMergeLevel must hold afterwards. A level-5 hole has no room above it and
    // stays, as in {5, 4} to {5, 5}.
    const Case cases[] = {
        {{3, 2, 2, 1}, {4, 3, 3, 2}, true},
        {{5, 4}, {5, 5}, false},                    // LastMergeLevel 5
        {{2, 2, 2, 2, 1}, {3, 3, 3, 3, 2}, false},  // four holes of the new top level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.levels));
        HoleScene s;
        s.StartUp();
        LoadAll(s, c.levels);
        s.holes->RepositionHoles();
        std::vector<IncrementalType> upgrades;
        s.incremental->OnIncrementalUpgraded.Subscribe(ObjectId{}, [&](IncrementalType t) { upgrades.push_back(t); });
        int offers = 0;
        s.holes->OnExtraHoleOfferWanted.Subscribe(ObjectId{}, [&] { ++offers; });
        // The upgrade announces itself as a Merge upgrade, yet the stored Merge level must stay as
        // it was. The level is read beforehand so that both halves can be checked.
        int mergeLevelBefore = s.incremental->GetIncrementalLevel(IncrementalType::Merge);

        s.holes->UpgradeAllHoles();
        EXPECT_EQ(s.Levels(), c.after);
        std::vector<int> records = s.RecordLevels();
        std::sort(records.begin(), records.end(), std::greater<>());
        EXPECT_EQ(records, c.after);
        EXPECT_EQ(s.holes->LastMergeLevel, c.levels.front());
        EXPECT_EQ(upgrades, std::vector<IncrementalType>{IncrementalType::Merge});
        EXPECT_EQ(s.incremental->GetIncrementalLevel(IncrementalType::Merge), mergeLevelBefore);
        EXPECT_EQ(offers, c.offersExtraHole ? 1 : 0);
    }
}

// Grid (see HoleScene::BuildGrid): root 0 at (0,0); 1 at (0,1); 2 at (1,1); 3 at (-1,1);
// 4 at (0,2); 5 at (2,1). Radii: 10 per unit of HoleSize (level 1: 10, level 2: 15).
struct HoleManagerLayout : ::testing::Test {
    HoleScene s;
    // The grid and the layouts go in before StartUp, because BuildGrid leaves ConnectedPosIndex
    // alone and the connections are worked out during start-up. The layouts cover one to five
    // holes, one for each count.
    void SetUp() override {
        s.BuildGrid();
        s.AddLayout({1});
        s.AddLayout({1, 2});
        s.AddLayout({1, 2, 3}, {HoleDirections::Forward, HoleDirections::Forward, HoleDirections::Back});
        s.AddLayout({1, 2, 3, 4});
        s.AddLayout({1, 2, 6, 3, 5});  // slot 6 = index 5 at (2,1) stands before (1,1) is filled
        s.StartUp();
    }
    // Gives where the hole stands now, which differs from TargetPos while it is still moving. The
    // index counts in CurrentHoles order, so it can mean another hole after a sort.
    Vec3 At(int i) const { return s.holes->CurrentHoles[static_cast<size_t>(i)]->GetTransform().Position(); }
};

// A side slot connects to its neighbour one column nearer the centre, and a centre slot to the one
// a row below. Slot 5 at (2,1) leads to 2 at (1,1), 2 leads to 1 at (0,1), and 1 leads to the
// root, which has -1.
TEST_F(HoleManagerLayout, ConnectionsPointOneStepInward) {
    std::vector<int> connected;
    for (const auto& slot : s.holes->HolePositions) connected.push_back(slot.ConnectedPosIndex);
    EXPECT_EQ(connected, (std::vector<int>{-1, 0, 1, 1, 1, 2}));
}

// Neighbours are spaced by the sum of their radii and not by the marker distance, so a target
// changes with the levels of the holes around it. TargetPos is compared for holes placed earlier,
// as they can still be on their way.
TEST_F(HoleManagerLayout, TargetsOfSeveralHoleCounts) {
    s.Load(1);
    s.holes->RepositionHoles();
    EXPECT_EQ(At(0), Vec3::Zero()) << "a single hole stands at the origin";

    s.Load(2);  // sorted first: the level-2 hole takes the root
    s.holes->RepositionHoles();
    EXPECT_EQ(s.Levels(), (std::vector<int>{2, 1}));
    EXPECT_EQ(s.holes->CurrentHoles[0]->TargetPos, Vec3::Zero());
    EXPECT_EQ(s.holes->CurrentHoles[1]->TargetPos, (Vec3{0, 0, 25}));  // 15 + 10 forward

    s.Load(1);
    s.holes->RepositionHoles();
    Hole* third = s.holes->CurrentHoles[2];
    EXPECT_EQ(third->TargetPos, (Vec3{20, 0, 25}));  // right of slot 1 by 10 + 10
    // The direction comes from the third entry of the three-hole layout, the only one given as
    // Back.
    EXPECT_EQ(third->mDirection, HoleDirections::Back);
    EXPECT_EQ(third->PathId, 2);
    EXPECT_EQ(third->GetTransform().Position(), third->TargetPos) << "new holes land at once";

    s.Load(1);
    s.holes->RepositionHoles();
    EXPECT_EQ(s.holes->CurrentHoles[3]->TargetPos, (Vec3{-20, 0, 25}));  // left side
}

TEST_F(HoleManagerLayout, SideSlotWithEmptyInnerNeighbourBuildsOnTheHoleBelow) {
    // Five level-1 holes are more than CanAddHole would allow, but restoring through LoadHoles
    // does not apply that limit.
    LoadAll(s, {1, 1, 1, 1, 1});
    s.holes->RepositionHoles();
    // Hole 2 on index 5 (2,1): inner slot 2 (1,1) is still empty; the walk from its connection
    // (slot 1) finds hole 1 at z 20. x = marker x of slot 2 (40) + 10.
    EXPECT_EQ(s.holes->CurrentHoles[2]->PositionId, 5);
    // The z value is 20 for hole 1 plus the two radii, 10 + 10, which gives 40.
    EXPECT_EQ(s.holes->CurrentHoles[2]->TargetPos, (Vec3{50, 0, 40}));
    // PathId matches the number of connections back to the root: 5 to 2, 2 to 1 and 1 to 0 make
    // three. In the three-hole layout slot 2 needs two.
    EXPECT_EQ(s.holes->CurrentHoles[2]->PathId, 3);
}

TEST_F(HoleManagerLayout, PlacedHolesMoveOverOneSecondWhenAHoleIsAdded) {
    std::vector<Hole*> old = LoadAll(s, {1, 1});
    s.holes->RepositionHoles();
    ASSERT_EQ(old[1]->GetTransform().Position(), (Vec3{0, 0, 20}));
    Hole* added = s.creat->AddHole(2);
    // AddHole sorts and repositions by itself, unlike LoadHoles, so no RepositionHoles call
    // follows. The two level-1 holes keep their order and each moves up one slot.
    s.holes->AddHole(added);  // sorted first: takes the root at once, the others move up
    EXPECT_EQ(added->GetTransform().Position(), Vec3::Zero());
    EXPECT_EQ(old[0]->TargetPos, (Vec3{0, 0, 25}));
    EXPECT_EQ(old[1]->TargetPos, (Vec3{20, 0, 25}));
    // Thirty frames are half a second, so a hole going from z 0 to 25 should be near 12.5. The 40
    // frames after that pass the full second, and the end position must then be exact.
    s.Frames(30);
    EXPECT_NEAR(old[0]->GetTransform().Position().z, 12.5f, 0.3f) << "linear, 1 s";
    s.Frames(40);
    EXPECT_EQ(old[1]->GetTransform().Position(), (Vec3{20, 0, 25}));
}

TEST_F(HoleManagerLayout, MissingLayoutIsLoggedAndHolesKeepTheirSlots) {
    std::vector<Hole*> placed = LoadAll(s, {1, 1});
    s.holes->RepositionHoles();
    s.holes->HolePositionsDataList.resize(2);  // no layout for three holes
    Hole* third = s.Load(1);
    // Without a layout nothing assigns a slot, so the test sets one by hand. The target is still
    // computed from it: 10 + 10 to the right of hole 1, which stands at z 20.
    third->PositionId = 2;
    CapturedLog log;
    s.holes->RepositionHoles();
    EXPECT_NE(log.Text().find("Hole Count in scene doesn't match with position data list"), std::string::npos);
    EXPECT_EQ(placed[0]->PositionId, 0);
    EXPECT_EQ(placed[1]->PositionId, 1);
    EXPECT_EQ(third->TargetPos, (Vec3{20, 0, 20}));
}

TEST(HoleManagerFrame, CoinsChangeOnFramesOneElevenTwentyOne) {
    HoleScene s;
    s.StartUp();
    Hole* hole = s.Load(1);
    std::vector<int> changedOn;
    // Declared outside the loop because the listener captures it by reference and records the
    // frame on which the coins changed.
    int frame = 0;
    s.player->OnCoinCountChanged.Subscribe(ObjectId{}, [&](int) { changedOn.push_back(frame); });
    int coinsBefore = s.player->GetTotalCoinCount();
    float perCube = hole->GetPixelIncomeMoney();
    int expectedPaid = 0;
    for (frame = 1; frame <= 25; ++frame) {
        hole->mSwallowPixelCount += 1;  // one cube swallowed every frame
        s.holes->HoleVacuum();
        // Collection on frame 1 finds one cube, and on frames 11 and 21 ten each. Every payment is
        // cut to a whole number on its own, so the expected sum must round each one and not the
        // total.
        if (frame % 10 == 1) expectedPaid += static_cast<int>(perCube * static_cast<float>(frame == 1 ? 1 : 10));
    }
    EXPECT_EQ(changedOn, (std::vector<int>{1, 11, 21}));
    EXPECT_EQ(s.player->GetTotalCoinCount() - coinsBefore, expectedPaid);
    EXPECT_EQ(hole->mSwallowPixelCount, 4) << "frames 22-25 wait for the next collection";
}

// The boosters multiply a base cap of 7: Fever gives 7 x 3 = 21, Power on top gives 42, and ending
// Fever leaves 7 x 2 = 14. Each change recomputes the cap of every current hole, which is how the
// later hole jumps from 7 to 42.
TEST(HoleManagerBoosters, FeverAndPowerScaleTheCapOfExistingHoles) {
    HoleScene s;
    s.StartUp();
    GameObject& fx = s.world.CreateObject("FeverFx");
    fx.SetActive(false);
    Hole* first = s.Load(1);
    first->BoosterFeverFx = &fx;
    s.holes->SetBoosterEffectValue(BoosterType::Fever, 3);
    s.holes->SetBoosterEffectValue(BoosterType::Power, 2);

    s.holes->OnBoosterFeverActive(30.0f);
    EXPECT_EQ(first->mVacuumPower, 21);
    EXPECT_TRUE(fx.ActiveSelf());
    Hole* added = s.creat->AddHole(1);
    s.holes->AddHole(added);
    EXPECT_EQ(added->mVacuumPower, 7) << "a hole added meanwhile waits for the next booster change";

    s.holes->OnBoosterPowerActive(30.0f);
    EXPECT_EQ(first->mVacuumPower, 42);
    EXPECT_EQ(added->mVacuumPower, 42);
    s.holes->OnBoosterFeverDeactive();
    EXPECT_EQ(first->mVacuumPower, 14);
    EXPECT_FALSE(fx.ActiveSelf());
    s.holes->OnBoosterPowerDeactive();
    EXPECT_EQ(first->mVacuumPower, 7);
}

TEST(HoleManagerBoosters, EstimateScalesWithHoleWeightsAndBoosters) {
    HoleScene s;
    s.StartUp();
    // Without holes the estimate is zero.
    EXPECT_EQ(s.holes->ShallowSpeedPerSecond(), 0.0f);
    LoadAll(s, {3, 1});  // 13 + 1 level-1 holes
    float income = s.incremental->GetIncrementalValue(IncrementalType::Income, 0);
    float drop = s.incremental->GetIncrementalValue(IncrementalType::DropSpeed, 0);
    EXPECT_FLOAT_EQ(s.holes->ShallowSpeedPerSecond(), income * 90.0f * 14.0f / drop);
    s.holes->SetBoosterEffectValue(BoosterType::Income, 2);
    s.holes->SetBoosterEffectValue(BoosterType::SpeedUp, 1.5f);
    s.holes->OnBoosterIncomeActive(10);
    s.holes->OnBoosterSpeedUpActive(10);
    // Income 2 and speed 1.5 multiply to 3. Ending the income booster must leave only the 1.5.
    EXPECT_FLOAT_EQ(s.holes->ShallowSpeedPerSecond(), income * 90.0f * 14.0f / drop * 3.0f);
    s.holes->OnBoosterIncomeDeactive();
    EXPECT_FLOAT_EQ(s.holes->ShallowSpeedPerSecond(), income * 90.0f * 14.0f / drop * 1.5f);
}

TEST(HoleManagerFrame, ClearEmptiesTheSharedListAndSaves) {
    HoleScene s;
    s.StartUp();
    LoadAll(s, {2, 1});
    s.player->UpdateHoleDatas(s.holes->HoleDatas);
    // A second handle to the list, taken before the level ends. The manager has to empty the list
    // in place: a fresh list would leave this handle, and the one given to the player, with the
    // old records.
    HoleDataList list = s.holes->HoleDatas;
    s.gm->LevelCompleted();
    EXPECT_TRUE(s.holes->CurrentHoles.empty());
    EXPECT_EQ(s.holes->HoleDatas, list);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(s.StoredRecord()["HoleDatas"].empty());
}

}  // namespace
}  // namespace pm::testing
