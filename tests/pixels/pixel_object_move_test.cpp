/*
 * Exercises a PixelObjectMove through its life on a ring: start, delayed reveal, scaling, speed
 * changes, pause, first catch, level end and reuse from the pool. Each test builds its own
 * RingScene, so no object or event listener carries over. A mover is first given its level and,
 * where needed, its spawner, and is then initialized, which ties it to a path and to the manager's
 * list. After that the tests raise game events or call the mover directly, and advance time
 * through Run and Step. Removal takes effect with a step, so the lists are read after one.
 */
#include <gtest/gtest.h>

#include "movement_scene.h"
#include "pixels/pixels_object_creat.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/text_label.h"
#include "upgrades/incremental_type.h"
#include "util/pool_object.h"

namespace pm::testing {
namespace {

// Three rings, one for each object level: an object of level n rides ring[n - 1], so level 3 gets
// ring[2]. The path data has to be filled before pixels->Initialize runs at the end of the
// constructor.
struct RingScene : MovementScene {
    PathComponent* ring[3] = {};
    RingScene() {
        for (int i = 0; i < 3; ++i) {
            ring[i] = &MakeRing("Ring" + std::to_string(i + 1), 75.0f * static_cast<float>(i + 1));
            PathData data;
            data.ObjectLevel = i + 1;
            PathHoleInfoData shape;
            shape.HoleLevel = 1;
            shape.MinScale = 1;
            shape.Path = ring[i];
            data.pathHoleInfoDatas.push_back(shape);
            paths->PathDatas.push_back(data);
        }
        // Indexed by hole level minus one: a highest hole of level 2 gives scale 1.3, one of level
        // 3 gives 1.6.
        pixels->PixelObjectSizeOfHole = {1, 1.3f, 1.6f};
        pixels->Initialize(gm);
    }
};

TEST(PixelObjectMove, StartTakesItsRingsPathRegistersAndStaysHiddenForATenthOfARealSecond) {
    RingScene scene;
    PixelObjectMove& move = scene.MakeObject(3, 7);
    GameObject& label = scene.world.CreateObject("Label", &move.GetTransform());
    move.mLevelText = &label.AddComponent<TextLabel>();
    move.SetLevel(3);
    EXPECT_EQ(move.mLevelText->Text(), "Lv.3");

    scene.world.GetTime().timeScale = 0;  // paused: the reveal runs on real time all the same
    move.Initialize(scene.gm);
    move.pixelObject->PixelObjectPieces.assign(90, nullptr);  // enough cubes to ride the unseen start
    EXPECT_EQ(move.Path.Get(), scene.ring[2]);
    EXPECT_EQ(move.PathFollower->path.Get(), scene.ring[2]);
    EXPECT_EQ(move.PathFollower->PixelObjectMove, &move);
    EXPECT_EQ(move.PathFollower->level, 3.0f);
    EXPECT_EQ(move.PathFollower->distanceTravelled, 0);
    EXPECT_FLOAT_EQ(move.PathLenght(), scene.ring[2]->Length());
    // The starting speed is kept as the default, the speed that a release later goes back to.
    EXPECT_EQ(move.mDefaultSpeed, 7);
    EXPECT_EQ(move.pixelObject->ParentPixelObjectMove, &move);
    ASSERT_EQ(scene.pixels->pixelObjects.size(), 1u);
    EXPECT_EQ(scene.pixels->pixelObjects[0], &move);

    // The two runs bracket the tenth of a second: 0.09 s is short of it, 0.12 s in total is past
    // it. With timeScale at 0, a reveal counted in game time would not come at all.
    scene.Run(0.09f);
    EXPECT_FALSE(move.pixelObject->Object().ActiveSelf());
    scene.Run(0.03f);
    EXPECT_TRUE(move.pixelObject->Object().ActiveSelf());
}

TEST(PixelObjectMove, ScalesToTheSizeOfTheHighestHoleAtStartAndAfterAMerge) {
    RingScene scene;
    scene.AddHole(2);
    PixelObjectMove& move = scene.StartObject(1);
    scene.Run(0.25f);
    EXPECT_FLOAT_EQ(move.GetTransform().LocalScale().x, 1.3f);

    // The level is changed without any event, so the mover still has the scale for level 2. The
    // HoleSize upgrade must leave it there, and the Merge that follows picks up the new level.
    scene.holes->CurrentHoles.front()->mLevel = 3;
    scene.incremental->OnIncrementalUpgraded.Raise(IncrementalType::HoleSize);
    scene.Run(0.25f);
    EXPECT_FLOAT_EQ(move.GetTransform().LocalScale().x, 1.3f) << "only a merge rescales";
    scene.incremental->OnIncrementalUpgraded.Raise(IncrementalType::Merge);
    scene.Run(0.25f);
    EXPECT_FLOAT_EQ(move.GetTransform().LocalScale().x, 1.6f);
}

// With c as the fever multiplier, speeding up runs from c x the present speed to c x
// mSpeedUpSpeed, and slowing down from c x mSpeedUpSpeed to c x the default. A tap at speed 5
// under fever 2 therefore goes from 10 to 20, and a second tap at speed 20 jumps to 40 and falls
// back to 20. Slowing down does nothing when the mover is not sped up, unless it is forced.
TEST(PixelObjectMove, SpeedUpAnimatesLinearlyOverAThirdOfASecondUnderTheBoosterMultipliers) {
    struct Case {
        const char* name;
        float fever;
        bool spedUpFirst;  // already sped up (at c x 10) before the request
        bool speedUp;
        bool force;
        float from, to;  // expected animation; from == to == 5 means nothing happens
    };
    const Case cases[] = {
        {"tap", 1, false, true, false, 5, 10},
        {"release", 1, true, false, false, 10, 5},
        {"release when not sped up", 1, false, false, false, 5, 5},
        {"tap under fever 2", 2, false, true, false, 10, 20},
        {"forced, not sped up, fever 2", 2, false, false, true, 20, 10},
        {"tap again under fever 2: a surge from c x the present speed", 2, true, true, false, 40, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RingScene scene;
        PixelObjectMove& move = scene.StartObject(1, 90, 5);
        GameObject& fx = scene.world.CreateObject("Fx", &move.GetTransform());
        move.speedUpEffect = &fx.AddComponent<ParticleEffect>();
        move.mSpeedUpSpeed = 10;
        scene.pixels->mBoosterFeverSpeedMp = c.fever;
        if (c.spedUpFirst) {
            move.SpeedUp(false, true, false);
            // Long enough for the first speed change to finish, so the request under test starts
            // from a settled speed and not from the middle of a ramp.
            scene.Run(0.35f);
            ASSERT_FLOAT_EQ(move.PathFollower->speed, c.fever * 10);
        }
        move.SpeedUp(false, c.speedUp, c.force);
        scene.world.Step(1.0f / 60);
        // Together with the single step above this makes 0.15 s, the middle of a 0.3 s ramp: from
        // 5 to 10 the speed is then 7.5. The next run ends at 0.35 s, when the target must be met
        // exactly.
        scene.Run(0.15f - 1.0f / 60);
        EXPECT_NEAR(move.PathFollower->speed, (c.from + c.to) / 2, 0.05f) << "halfway";
        scene.Run(0.2f);
        EXPECT_FLOAT_EQ(move.PathFollower->speed, c.to);
        EXPECT_EQ(move.mIsScaleUpping, c.speedUp);
        // An unforced release with nothing to undo matches neither branch, because it gives the
        // effect no order to stop.
        if (c.speedUp) {
            EXPECT_TRUE(move.speedUpEffect->Main().looping);
            EXPECT_TRUE(move.speedUpEffect->IsPlaying());
        } else if (c.spedUpFirst || c.force) {
            EXPECT_FALSE(move.speedUpEffect->Main().looping) << "ends after its current cycle";
        }
    }
}

TEST(PixelObjectMove, PauseKeepsTheFirstSavedSpinRateAndResumeRestoresIt) {
    RingScene scene;
    PixelObjectMove& move = scene.StartObject(1);
    move.CircleTurnTime = 45;
    scene.gm->OnLevelPause.Raise();
    // By now the rate is already 0. If the second pause saved it again, 45 would be overwritten
    // and the resume would leave the picture standing still.
    scene.gm->OnLevelPause.Raise();
    EXPECT_EQ(move.CircleTurnTime, 0);
    EXPECT_EQ(move.OldCircleTurnTime, 45);
    scene.gm->OnLevelContinue.Raise();
    EXPECT_EQ(move.CircleTurnTime, 45);
}

TEST(PixelObjectMove, FirstCatchStartsProductionOnceAndDestructionLeavesBothLists) {
    RingScene scene;
    GameObject& spawnerObject = scene.world.CreateObject("Spawner");
    PixelsObjectCreat& spawner = spawnerObject.AddComponent<PixelsObjectCreat>();
    PixelObjectMove& move = scene.MakeObject(1);
    move.PixelsObjectCreat = &spawner;
    spawner.CreatPixelObjectList.push_back(&move);
    move.Initialize(scene.gm);

    // A null hole is enough here: the first catch only has to clear mFirstCollision and set the
    // spawner's flag.
    move.CollisionWithHole(nullptr);
    EXPECT_TRUE(spawner.InteractingWithHole());
    EXPECT_FALSE(move.mFirstCollision);
    // Cleared by hand so that a second catch which set the flag again would be noticed.
    spawner.SetInteractingWithHole(false);
    move.CollisionWithHole(nullptr);
    EXPECT_FALSE(spawner.InteractingWithHole()) << "later catches do nothing";

    scene.gm->OnResetToMainMenu.Raise();
    // The reset only schedules the removal; this step carries it out and takes the mover off the
    // spawner's list and the manager's.
    scene.world.Step(1.0f / 60);
    EXPECT_TRUE(spawner.CreatPixelObjectList.empty());
    EXPECT_TRUE(scene.pixels->pixelObjects.empty());
}

TEST(PixelObjectMove, LevelEndShowsTheEffectHeadsForTheCentreAndGoesAfter0_7s) {
    RingScene scene;
    GameObject& effectTemplate = scene.world.CreateTemplate("Burst");
    PixelObjectMove& move = scene.StartObject(1);
    move.effectDestroy = &effectTemplate.AddComponent<PoolObject>();
    move.CircleTurnTime = 45;
    scene.Run(0.5f);
    // The mover is destroyed during this test, so its end is watched through a weak handle; the
    // reference must not be used after that.
    Weak<GameObject> object(&move.Object());
    // Copied before the event, because the mover leaves this spot afterwards while the burst has
    // to appear on it.
    const Vec3 start = move.GetTransform().Position();

    scene.gm->OnLevelCompleted.Raise();
    // No step has run since the event, so the spin must stop inside the event call itself.
    EXPECT_EQ(move.CircleTurnTime, 0);
    GameObject* burst = scene.world.Find("Burst");
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(Distance(burst->GetTransform().Position(), start), 0, 1e-4f);
    EXPECT_TRUE(scene.pixels->pixelObjects.empty()) << "the manager forgets its objects at the level end";

    // Brackets the 0.7 s delay: the object is still there at 0.65 s and gone by 0.75 s.
    scene.Run(0.65f);
    ASSERT_TRUE(object);
    scene.Run(0.1f);
    EXPECT_FALSE(object);
}

}  // namespace
}  // namespace pm::testing

namespace pm::testing {
namespace {

// A picture that leaves play is parked at the end of the frame (still in its spawner's list until
// then) and the next one taken for a template is that very object, with every run-time change
// undone and the requesting template's content: ring 2's speeds, not ring 1's.
TEST(PixelObjectMovePool, ALeavingObjectParksAtTheFrameEndAndComesBackAsTheRequestingTemplate) {
    RingScene scene;
    // Each value is derived from the speed, so the templates share none: 5, 15, 10 and spin 30
    // against 7, 21, 14 and spin 45. A value left over from the first ride can then be told from
    // one of the second template.
    auto makeTemplate = [&](float speed, float spin) -> PixelObjectMove& {
        GameObject& root = scene.world.CreateTemplate("PixelObject");
        PathFollower& follower = root.AddComponent<PathFollower>();
        follower.speed = speed;
        follower.speedNotSeen = 3 * speed;
        PixelObjectMove& move = root.AddComponent<PixelObjectMove>();
        move.PathFollower = &follower;
        move.CircleTurnTime = spin;
        move.mSpeedUpSpeed = 2 * speed;
        GameObject& picture = scene.world.CreateObject("Picture", &root.GetTransform());
        move.pixelObject = &picture.AddComponent<PixelObject>();
        return move;
    };
    PixelObjectMove& ringOne = makeTemplate(5, 30);
    PixelObjectMove& ringTwo = makeTemplate(7, 45);
    GameObject& spawnerObject = scene.world.CreateObject("Spawner");
    PixelsObjectCreat& spawner = spawnerObject.AddComponent<PixelsObjectCreat>();

    // Takes an object the way a spawner would: spawner and level are set before Initialize, which
    // uses the level to choose the ring.
    auto take = [&](PixelObjectMove& templ, int level) -> PixelObjectMove& {
        PixelObjectMove* move = PoolSystem::InstantiniatePool(&templ, Vec3::Zero(), Quat::Identity(), nullptr);
        move->PixelsObjectCreat = &spawner;
        move->SetLevel(level);
        spawner.CreatPixelObjectList.push_back(move);
        move->Initialize(scene.gm);
        // Placeholder cubes keep it above the running-low limit (only their count is read).
        move->pixelObject->PixelObjectPieces.assign(90, nullptr);
        return *move;
    };
    PixelObjectMove& first = take(ringOne, 1);
    scene.Run(1.0f);
    // Everything a ride changes: distance, speed, spin, scale, the picture's turn, first catch.
    scene.gm->OnLevelPause.Raise();
    first.SpeedUp(false, true, false);
    first.CollisionWithHole(nullptr);
    // Stops partway through the 0.3 s speed change, so the object is parked with an animation
    // still running that its next ride must not inherit.
    scene.Run(0.1f);
    // Guards for the checks after the reuse: distance and rotation must really have changed, or
    // finding them reset would prove nothing.
    ASSERT_GT(first.PathFollower->distanceTravelled, 0);
    ASSERT_NE(first.pixelObject->GetTransform().LocalRotation(), Quat::Identity());

    first.pixelObject->PixelObjectPieces.clear();  // the placeholders are no cubes to park
    first.DeleteAllPixel();
    EXPECT_EQ(spawner.CreatPixelObjectList.size(), 1u) << "leaves at the end of the frame, as a destroyed one did";
    EXPECT_TRUE(first.IsLeaving());
    scene.world.Step(1.0f / 60);
    EXPECT_TRUE(spawner.CreatPixelObjectList.empty());
    EXPECT_TRUE(scene.pixels->pixelObjects.empty());
    EXPECT_FALSE(first.Object().ActiveSelf());
    scene.gm->OnLevelContinue.Raise();  // a parked object no longer listens
    // The pause had set this to 0. An object still listening would have taken its saved 30 back.
    EXPECT_EQ(first.CircleTurnTime, 0.0f);

    PixelObjectMove& again = take(ringTwo, 2);
    // Stops the test on failure, since the checks below only mean something for an object that has
    // already been through a ride.
    ASSERT_EQ(&again, &first) << "the parked object is reused";
    EXPECT_TRUE(again.Object().ActiveSelf());
    EXPECT_FALSE(again.IsLeaving());
    EXPECT_TRUE(again.mFirstCollision);
    EXPECT_FALSE(again.mIsScaleUpping);
    EXPECT_EQ(again.mLevel, 2);
    EXPECT_EQ(again.CircleTurnTime, 45.0f);
    EXPECT_EQ(again.OldCircleTurnTime, 0.0f);
    EXPECT_EQ(again.mSpeedUpSpeed, 14.0f);
    EXPECT_EQ(again.mDefaultSpeed, 7.0f);
    EXPECT_EQ(again.PathFollower->speed, 7.0f) << "no speed animation of its last ride survives";
    EXPECT_EQ(again.PathFollower->speedNotSeen, 21.0f);
    EXPECT_EQ(again.PathFollower->distanceTravelled, 0.0f);
    EXPECT_EQ(again.PathFollower->level, 2.0f);
    EXPECT_EQ(again.Path.Get(), scene.ring[1]);
    EXPECT_EQ(again.pixelObject->GetTransform().LocalRotation(), Quat::Identity());
    EXPECT_FALSE(again.pixelObject->Object().ActiveSelf()) << "hidden for its first tenth of a second";
    EXPECT_EQ(again.pixelObject->ParentPixelObjectMove, &again);
    EXPECT_EQ(scene.pixels->pixelObjects.size(), 1u);
    // Longer than a whole speed change, so a leftover animation would have moved the speed away
    // from 7 by now.
    scene.Run(0.5f);
    EXPECT_EQ(again.PathFollower->speed, 7.0f);
    // Ring 2 starts on its unseen stretch: the template's unseen speed, from distance 0.
    EXPECT_NEAR(again.PathFollower->distanceTravelled, 0.5f * 21.0f, 0.5f);
    EXPECT_TRUE(again.pixelObject->Object().ActiveSelf()) << "shown again after its first tenth of a second";
}

}  // namespace
}  // namespace pm::testing
