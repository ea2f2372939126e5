/*
 * Checks how rings are scaled to stack around each other and which ring an object is given. Ring
 * widths add up from the innermost outwards, and the resulting scales are reached by animation, so
 * the resize tests run the scene for longer than 0.3 s before comparing. A resize starts from
 * Initialize or from an upgrade event raised by hand. The last two tests query the manager
 * directly and show that its answers follow the holes in play and the saved records at the time of
 * the call.
 */
#include <gtest/gtest.h>

#include "movement_scene.h"
#include "upgrades/incremental_type.h"

namespace pm::testing {
namespace {

float ScaleOf(PathComponent& path) { return path.GetTransform().LocalScale().x; }

PathHoleInfoData Shape(int holeLevel, int index, float minScale, PathComponent* path) {
    PathHoleInfoData shape;
    shape.HoleLevel = holeLevel;
    shape.Index = index;
    shape.MinScale = minScale;
    shape.Path = path;
    return shape;
}

// Three rings, widths 2, 1.5 and 1 for level-1 holes; ring 2 has a wider level-2 shape.
struct ThreeRings : MovementScene {
    PathComponent* ring[3] = {};
    PathComponent* ring2ForLevel2 = nullptr;

    ThreeRings() {
        const float widths[3] = {2, 1.5f, 1};
        for (int i = 0; i < 3; ++i) {
            ring[i] = &MakeRing("Ring" + std::to_string(i + 1));
            PathData data;
            data.ObjectLevel = i + 1;
            data.pathHoleInfoDatas.push_back(Shape(1, 0, widths[i], ring[i]));
            paths->PathDatas.push_back(data);
        }
        ring2ForLevel2 = &MakeRing("Ring2Level2");
        paths->PathDatas[1].pathHoleInfoDatas.push_back(Shape(2, 0, 3, ring2ForLevel2));
        // Ring 3 keeps one component and width 1 for both hole levels, so a change in its scale
        // comes from the rings inside it.
        paths->PathDatas[2].pathHoleInfoDatas.push_back(Shape(2, 0, 1, ring[2]));
    }
};

TEST(PathManager, NormalResizeStacksTheWidthsOfTheShapeChosenByEachRingsHole) {
    ThreeRings scene;
    scene.paths->Initialize(scene.gm);  // no holes: every ring counts as having a level-1 hole
    scene.Run(0.15f);
    EXPECT_GT(ScaleOf(*scene.ring[0]), 1.0f);
    EXPECT_LT(ScaleOf(*scene.ring[0]), 2.0f) << "animated over 0.3 s, not set at once";
    scene.Run(0.2f);
    // The scales are running sums of the widths: 2, then 2 + 1.5 = 3.5, then 3.5 + 1 = 4.5.
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[0]), 2.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[1]), 3.5f);
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[2]), 4.5f);

    // A level-2 hole on ring 2: ring 2 switches to its level-2 shape, ring 3 grows with it.
    scene.AddHole(2, 2);
    // AddHole fills the lists without telling the path manager; the event raised next starts the
    // resize. Ring 2 then gets 2 + 3 = 5 and ring 3 gets 5 + 1 = 6.
    scene.AddHole(1, 1);
    scene.incremental->OnIncrementalUpgraded.Raise(IncrementalType::HoleAdd);
    scene.Run(0.35f);
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring2ForLevel2), 5.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[1]), 3.5f) << "the level-1 shape of ring 2 is left alone";
    EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[2]), 6.0f);
}

TEST(PathManager, OnlyHoleAddAndMergeUpgradesResizeTheRings) {
    // The loop counts on the enum running from 0 to NewGalaxy; a type added after that would go
    // untested.
    for (int t = 0; t <= static_cast<int>(IncrementalType::NewGalaxy); ++t) {
        const auto type = static_cast<IncrementalType>(t);
        ThreeRings scene;
        scene.paths->Initialize(scene.gm);
        scene.Run(0.35f);
        // Changed once the first resize has settled, so the ring ends at 7 if the upgrade starts
        // another resize and stays at 2 if not.
        scene.paths->PathDatas[0].pathHoleInfoDatas[0].MinScale = 7;
        scene.incremental->OnIncrementalUpgraded.Raise(type);
        scene.Run(0.35f);
        const bool resizes = type == IncrementalType::HoleAdd || type == IncrementalType::Merge;
        EXPECT_FLOAT_EQ(ScaleOf(*scene.ring[0]), resizes ? 7.0f : 2.0f) << "upgrade " << t;
    }
}

// Four rings, a fixed list of ring components, widths {3, 2} for a single level-1 hole.
struct FourRingsNonLinear : MovementScene {
    // The single-hole mode sizes the fixed rings and the normal mode the shaped ones. Separate
    // components, all starting at scale 1, show which mode ran.
    PathComponent* fixed[4] = {};
    PathComponent* shaped[4] = {};

    FourRingsNonLinear() {
        for (int i = 0; i < 4; ++i) {
            fixed[i] = &MakeRing("Fixed" + std::to_string(i));
            shaped[i] = &MakeRing("Shaped" + std::to_string(i));
            paths->Paths.emplace_back(fixed[i]);
            PathData data;
            data.ObjectLevel = i + 1;
            data.pathHoleInfoDatas.push_back(Shape(1, 0, 1, shaped[i]));
            paths->PathDatas.push_back(data);
        }
        PathInfoDataWasOneHole single;
        single.HoleLevel = 1;
        single.MinScales = {3, 2};
        paths->PathInfoDataWasOneHoles.push_back(single);
    }
};

TEST(PathManager, NonLinearResizeAppliesWithTheSettingOnAndExactlyOneHole) {
    struct Case {
        bool setting;
        int holeCount;
        bool nonLinear;
    };
    for (Case c : {Case{true, 1, true}, Case{true, 2, false}, Case{false, 1, false}}) {
        FourRingsNonLinear scene;
        scene.SetNonLinearSorting(c.setting);
        for (int i = 0; i < c.holeCount; ++i) scene.AddHole(1);
        // Initialize does the first resize, so the setting and the holes have to be in place
        // before it.
        scene.paths->Initialize(scene.gm);
        EXPECT_EQ(scene.paths->IsNonLinearPathSorting(), c.nonLinear);
        scene.Run(0.35f);
        // From {3, 2}: 3, 3 + 2 = 5, 5 + 2 = 7, 7 + 2 = 9. The shapes' own widths of 1 give 1 to 4
        // instead.
        const float nonLinear[4] = {3, 5, 7, 9};  // the last width repeats past the list
        const float normal[4] = {1, 2, 3, 4};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(::testing::Message()
                         << "setting " << c.setting << ", holes " << c.holeCount << ", ring " << i);
            EXPECT_FLOAT_EQ(ScaleOf(*scene.fixed[i]), c.nonLinear ? nonLinear[i] : 1.0f);
            EXPECT_FLOAT_EQ(ScaleOf(*scene.shaped[i]), c.nonLinear ? 1.0f : normal[i]);
        }
    }
}

TEST(PathManager, IsPathActiveIsTrueExactlyForIndicesWithinTheSingleHoleWidths) {
    FourRingsNonLinear scene;
    PathInfoDataWasOneHole level2;
    level2.HoleLevel = 2;
    level2.MinScales = {4, 4, 4};
    scene.paths->PathInfoDataWasOneHoles.push_back(level2);
    scene.SetNonLinearSorting(true);
    scene.AddHole(1);
    scene.paths->Initialize(scene.gm);
    // Two widths for level 1 cover indices 0 and 1; the three for level 2 reach index 2. A resize
    // still scales rings beyond the list, so an inactive path is not an unsized one.
    EXPECT_TRUE(scene.paths->IsPathActive(0));
    EXPECT_TRUE(scene.paths->IsPathActive(1));
    EXPECT_FALSE(scene.paths->IsPathActive(2));

    scene.holes->CurrentHoles.front()->mLevel = 2;  // the record follows the hole's level
    EXPECT_TRUE(scene.paths->IsPathActive(2));
    EXPECT_FALSE(scene.paths->IsPathActive(3));
}

TEST(PathManager, GetPathTakesTheShapeForTheSavedCountOfTheHighestLevelElseItsFirstShape) {
    MovementScene scene;
    PathComponent& level1 = scene.MakeRing("Level1");
    PathComponent& first = scene.MakeRing("Level2First");
    PathComponent& second = scene.MakeRing("Level2Second");
    PathData data;
    data.ObjectLevel = 1;
    // Index is the saved count less one: for level 2, Index 0 serves one hole and Index 1 serves
    // two.
    data.pathHoleInfoDatas = {Shape(1, 0, 1, &level1), Shape(2, 0, 1, &first), Shape(2, 1, 1, &second)};
    scene.paths->PathDatas.push_back(data);
    scene.paths->Initialize(scene.gm);

    // One level-2 hole in play, but two saved level-2 records: the count comes from the records.
    scene.AddHole(2);
    // AddHole has already saved one level-2 record, so this makes two. The level-1 record added
    // next must not count: the answer is 2 out of three records.
    scene.holes->HoleDatas->push_back(HoleData{2});
    scene.AddHole(1);
    EXPECT_EQ(scene.paths->HoleCountMaximum(), 2);
    // The argument is the object level, not a position in PathDatas, which has a single entry
    // here.
    EXPECT_EQ(scene.paths->GetPath(1).Path.Get(), &second);

    scene.paths->PathDatas[0].pathHoleInfoDatas[2].Path.Reset();  // that shape lost its path
    PathHoleInfoData fallback = scene.paths->GetPath(1);
    EXPECT_EQ(fallback.Path.Get(), &first);
    EXPECT_EQ(fallback.Index, 0);

    // This changes the hole in play alone; the saved records still hold levels 2, 2 and 1.
    scene.holes->CurrentHoles.front()->mLevel = 3;  // no shape for level 3: empty record
    PathHoleInfoData none = scene.paths->GetPath(1);
    EXPECT_FALSE(none.Path);
    EXPECT_EQ(none.HoleLevel, 0);
}

}  // namespace
}  // namespace pm::testing
