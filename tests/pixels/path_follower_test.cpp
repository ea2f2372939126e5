/*
 * Checks how a follower walks a closed ring: where it takes its unseen speed, when an object short
 * of cubes leaves play, and what a rebuilt path does to it. The first test places followers by
 * hand and calls Advance once. The other two step the world, since entering a stretch and
 * listening for path changes need frames to pass.
 */
#include <gtest/gtest.h>

#include "movement_scene.h"
#include "util/pool_system.h"

namespace pm::testing {
namespace {

// Level 1 is unseen past half a lap, here beyond 150. Other levels are unseen below 300 / 30 = 10
// and above 300 * 7 / 15 = 140. The limits themselves count as seen.
TEST(PathFollower, UnseenStretchIsTheSecondHalfOnRingOneAndOutside1Of30To7Of15Elsewhere) {
    struct Case {
        float level;
        float distance;  // distanceTravelled, possibly past a lap
        bool unseen;
    };
    const Case cases[] = {
        {1, 160, true},  {1, 150, false}, {1, 0, false},   {1, 460, true},  {1, 450, false},
        {2, 5, true},    {2, 145, true},  {2, 10, false},  {2, 140, false}, {2, 305, true},
        {2, 400, false}, {3, 299, true},  {3, 100, false},
    };
    MovementScene scene;
    PathComponent& ring = scene.MakeRing("Ring");
    for (const Case& c : cases) {
        GameObject& object = scene.world.CreateObject("Walker");
        PathFollower& follower = object.AddComponent<PathFollower>();
        follower.path = &ring;
        follower.OnPathChanged();
        follower.mPathLenght = 300;  // the lap the thresholds are stated for
        follower.level = c.level;
        follower.speed = 5;
        follower.speedNotSeen = 15;
        follower.distanceTravelled = c.distance;
        follower.Advance(0.1f);
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " at " << c.distance);
        EXPECT_EQ(follower.isSpeedUpOnNotSeen, c.unseen);
        // The speed is picked from the position before the step: level 1 at 150 ends at 150.5 yet
        // moves 5 * 0.1 = 0.5, while at 160 it moves 15 * 0.1 = 1.5.
        EXPECT_NEAR(follower.distanceTravelled - c.distance, c.unseen ? 1.5f : 0.5f, 1e-4f);
        const Vec3 expected = ring.PointAtDistance(follower.distanceTravelled);
        EXPECT_NEAR(Distance(object.GetTransform().Position(), expected), 0, 1e-4f);
    }
}

struct RingOneScene : MovementScene {
    PathComponent* ring = nullptr;
    RingOneScene() {
        ring = &MakeRing("Ring1");
        PathData data;
        data.ObjectLevel = 1;
        PathHoleInfoData shape;
        shape.HoleLevel = 1;
        shape.MinScale = 1;
        shape.Path = ring;
        data.pathHoleInfoDatas.push_back(shape);
        paths->PathDatas.push_back(data);
    }
};

TEST(PathFollower, RunningLowCheckRunsOncePerEntryIntoTheUnseenStretch) {
    RingOneScene scene;
    PixelObjectMove& move = scene.StartObject(1, 60);
    PathFollower& follower = *move.PathFollower;
    // Weak, so a destroyed object would read as null; removal has to leave it alive in the pool.
    Weak<GameObject> object(&move.Object());
    const float lap = follower.mPathLenght;
    // Seconds now equal laps, so the runs below stop at 0.6, 0.9, 1.2 and 1.6 laps: unseen, still
    // unseen, seen, unseen again.
    follower.speed = follower.speedNotSeen = lap;  // one lap per second

    scene.Run(0.6f);  // into the unseen half with 60 cubes: above the limit of 50, keeps going
    ASSERT_TRUE(object);
    EXPECT_TRUE(follower.isSpeedUpOnNotSeen);

    move.pixelObject->PixelObjectPieces.clear();  // runs low while unseen: no second check yet
    scene.Run(0.3f);
    ASSERT_TRUE(object) << "checked on entry only, not every frame";
    scene.Run(0.3f);  // back in view on the next lap
    ASSERT_TRUE(object);
    EXPECT_FALSE(follower.isSpeedUpOnNotSeen);
    scene.Run(0.4f);  // the next entry removes it: parked in the pool, out of play
    ASSERT_TRUE(object);
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_TRUE(PoolSystem::GetAllPool(&move).Contains(&move));
    EXPECT_TRUE(scene.pixels->pixelObjects.empty());
}

TEST(PathFollower, PathRebuildRestartsTheWalkAndADestroyedFollowerStopsListening) {
    MovementScene scene;
    PathComponent& ring = scene.MakeRing("Ring");
    GameObject& object = scene.world.CreateObject("Walker");
    PathFollower& follower = object.AddComponent<PathFollower>();
    follower.path = &ring;
    follower.OnPathChanged();
    scene.Run(0.5f);  // started: listening
    EXPECT_GT(follower.distanceTravelled, 0);

    ring.SetAnchors({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, true);
    // No frame is stepped first: the rebuild has to reach the follower inside SetAnchors.
    EXPECT_EQ(follower.distanceTravelled, 0);
    EXPECT_FLOAT_EQ(follower.mPathLenght, ring.Length());

    scene.world.Destroy(object);
    scene.world.Step(1.0f / 60);
    ring.SetAnchors({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}}, true);  // would touch a dead follower
    // Nothing is left to compare; a subscription that outlived the follower could show as a crash
    // in the call above.
    SUCCEED();
}

}  // namespace
}  // namespace pm::testing
