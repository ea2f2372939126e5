// The spawner: start delays, scouting before full production, the alive cap, the picture and
// production-point sequences, golden fish, merges and galaxy changes.
#include <gtest/gtest.h>

#include <vector>

#include "pixels/pixel_field.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixels_object_creat.h"

namespace pm::testing {
namespace {

// A started level with a single spawner in it. The base fixture supplies the world and managers,
// and the tests then drive the spawner by stepping the world or by calling it directly.
struct SpawnerField : PixelField {
    PixelsObjectCreat* spawner = nullptr;
    std::vector<Transform*> points;
    int created = 0;

    // One spawner on path `level` with `pointCount` production points, started with the level.
    explicit SpawnerField(int level = 1, int pointCount = 3, int pictures = 4) {
        remote.Set("IncrementalValuesSpawnRate", "0.5");  // with ProductionTime 2: one object a second
        // Every ordinary picture is 3 x 3 and the golden one 2 x 2, so the cube count of an
        // object, nine or four, tells which kind was made.
        pixelManager->PixelObjectTexture2DList.assign(kPixelObjectTypeCount, SolidTexture(3, 3));
        pixelManager->GoldenFishTexture = SolidTexture(2, 2, {255, 215, 0, 255});
        // Subscribed before StartField, so that an object created while the level starts would be
        // counted too.
        pixelManager->OnPixelCreated.Subscribe(ObjectId{}, [this](int) { ++created; });
        StartField(1, [&](GameObject& templ, LevelContent& content, int) {
            GameObject& object = world.CreateObject("Spawner", &templ.GetTransform());
            PixelsObjectCreat& s = object.AddComponent<PixelsObjectCreat>();
            s.Level = level;
            s.ProductionTime = 2;
            s.PixelObjectMove = moverTemplate;
            s.Cubifier = cubifier;
            for (int i = 0; i < pictures; ++i) s.LevelPixelObjectList.push_back(static_cast<PixelObjectType>(i));
            for (int i = 0; i < pointCount; ++i) {
                GameObject& point = world.CreateObject("Point", &templ.GetTransform());
                // Points stand at x = 100, 200, 300 and so on, which lets a test read from an
                // object's x which point produced it.
                point.GetTransform().SetPosition({100.0f * static_cast<float>(i + 1), 0, 0});
                s.ProductionPointList.push_back({&point.GetTransform(), ProductionPoint::Trajectory::xPoz});
            }
            content.pixelsObjectCreat.push_back(&s);
        });
        // Read back from the activated level rather than kept from the lambda, so the tests work
        // on the spawner that the running level holds.
        spawner = levels->GetActivatedLevel()->TemplateLevel->pixelsObjectCreat[0];
    }

    // The hole goes on the list before the game starts, because a spawner started without one
    // stays idle until a HoleAdd upgrade. It lies 1000 units below the points, and tests that need
    // an object to reach it call CollisionWithHole themselves.
    void AddHoleAndStart() {
        holes->CurrentHoles.push_back(&MakeHole(1, 1.0f, 3.0f, {0, -1000, 0}));
        gm->StartGame();
    }

    // Seconds of frames at 60 per second; the time until the list first grows past `count`.
    float RunUntilMoreThan(size_t count, float limit) {
        // The size is checked before each step, so a list already longer than `count` gives 0. A
        // list that never grows gives about `limit` and no failure, so callers have to check the
        // time or the list afterwards.
        float t = 0;
        while (t < limit && spawner->CreatPixelObjectList.size() <= count) {
            world.Step(1.0f / 60.0f);
            t += 1.0f / 60.0f;
        }
        return t;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) world.Step(1.0f / 60.0f);
    }
};

TEST(SpawnerStart, OuterPathsStartLater) {
    struct Case {
        int level;
        float min, max;
    };
    // Path 1 has equal bounds, so its delay is exactly 1. From path 2 on the band is three wide,
    // from 3 * (level - 2) to 3 * (level - 1): path 4 may start anywhere from 6 to 9.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 0, 3}, Case{3, 3, 6}, Case{4, 6, 9}}) {
        SpawnerField field(c.level);
        EXPECT_GE(field.spawner->remainTime, c.min) << c.level;
        EXPECT_LE(field.spawner->remainTime, c.max) << c.level;
    }
}

TEST(SpawnerStart, NothingIsMadeWithoutAHoleAndPathOneStartsAfterASecond) {
    SpawnerField field;
    field.gm->StartGame();
    // Five seconds is well past path 1's one-second delay, so an empty list here is due to the
    // missing hole and not to the countdown.
    field.Run(5);
    EXPECT_TRUE(field.spawner->CreatPixelObjectList.empty());
    EXPECT_FALSE(field.spawner->started);

    field.holes->CurrentHoles.push_back(&field.MakeHole(1, 1.0f, 3.0f, {0, -1000, 0}));
    field.incremental->IncrementalUpgraded(IncrementalType::HoleAdd);
    float t = field.RunUntilMoreThan(0, 5);
    // A full second passes after the hole arrives, which shows that the countdown did not run
    // during the five idle seconds. The tolerance is two and a half frames, about 0.04 s.
    EXPECT_NEAR(t, 1.0f, 2.5f / 60.0f);
    EXPECT_EQ(field.created, 1);
}

TEST(SpawnerScouting, WaitsForTheFirstObjectToReachAHoleThenProducesAtTheDropSpeed) {
    SpawnerField field;
    field.AddHoleAndStart();
    const float interval = 1.0f;
    EXPECT_FLOAT_EQ(field.spawner->DropSpeed, interval);
    field.RunUntilMoreThan(0, 5);
    // Eight seconds at an interval of one second would be enough for several more objects, so a
    // list of one means the spawner is holding back.
    field.Run(3 * interval + 5);
    EXPECT_EQ(field.spawner->CreatPixelObjectList.size(), 1u);  // however long it takes

    // Called by hand in place of a real arrival. This is what ends scouting and sets
    // InteractingWithHole.
    field.spawner->CreatPixelObjectList[0]->CollisionWithHole(field.holes->CurrentHoles[0]);
    EXPECT_TRUE(field.spawner->InteractingWithHole());
    float t = field.RunUntilMoreThan(1, 5);
    EXPECT_LE(t, 2.0f / 60.0f);  // the countdown ran out long ago
    // The late second object restarts the countdown from a full interval, so the time lost while
    // scouting is not made up by a burst.
    t = field.RunUntilMoreThan(2, 20);
    EXPECT_NEAR(t, interval, 2.5f / 60.0f);
}

// A fed spawner shares its interval among the holes on its path and brings pictures as much
// faster as the HUD's rate while a tap speed-up runs; unfed content keeps DropSpeed throughout.
TEST(SpawnerFeed, TheIntervalFollowsTheHolesOnThePathAndTheTapSpeedUp) {
    enum class Tap { None, Running, Ended };
    struct Case {
        bool feed;
        int holesOnPath;
        Tap tap;
        float interval;  // seconds, with DropSpeed 1
    };
    // A rate that is faster by the factor makes the interval shorter by the same factor. With two
    // fed holes it is halved once more, as in the row with fast / 2.
    const float fast = 1.0f / static_cast<float>(PixelObjectManager::kTapSpeedUpRateFactor);
    for (const Case& c :
         {Case{false, 2, Tap::None, 1}, Case{false, 2, Tap::Running, 1}, Case{true, 1, Tap::None, 1},
          Case{true, 1, Tap::Running, fast}, Case{true, 2, Tap::Running, fast / 2}, Case{true, 2, Tap::Ended, 0.5f}}) {
        SpawnerField field;
        field.spawner->FeedHolesOnPath = c.feed;
        field.AddHoleAndStart();
        // Counting starts at 1 because AddHoleAndStart has already put one hole on the path.
        for (int i = 1; i < c.holesOnPath; ++i) field.holes->CurrentHoles.push_back(&field.MakeHole(1, 1, 3, {}));
        Hole& elsewhere = field.MakeHole(1, 1, 3, {});
        elsewhere.PathId = 2;  // another path's hole shares nothing
        field.holes->CurrentHoles.push_back(&elsewhere);
        if (c.tap != Tap::None) field.pixelManager->PixelObjectSpeedUp(true);
        // Ended switches the speed-up on and then off again, so the row with 0.5 also proves that
        // the tap leaves no trace in the interval.
        if (c.tap == Tap::Ended) field.pixelManager->PixelObjectSpeedUp(false);
        EXPECT_FLOAT_EQ(field.spawner->ProductionInterval(), c.interval)
            << "feed " << c.feed << ", holes " << c.holesOnPath << ", tap " << static_cast<int>(c.tap);
    }
}

TEST(SpawnerLimit, AFullListWaitsAndTheNextFollowsTheFrameAfterARemoval) {
    SpawnerField field;
    field.spawner->CountMaxPixelObject = 3;
    field.AddHoleAndStart();
    field.RunUntilMoreThan(0, 5);
    // Skips scouting. Otherwise the list would stay at one object and never reach the cap of
    // three.
    field.spawner->StartProduct();
    field.Run(30);
    ASSERT_EQ(field.spawner->CreatPixelObjectList.size(), 3u);
    EXPECT_LT(field.spawner->remainTime, 0.0f);  // the countdown keeps running below zero

    field.spawner->CreatPixelObjectList[0]->DeleteAllPixel();
    field.world.Step(1.0f / 60.0f);  // the object goes at the end of this frame
    EXPECT_EQ(field.spawner->CreatPixelObjectList.size(), 2u);
    // With the countdown already below zero, the free place is filled in the next frame instead of
    // after another interval.
    field.world.Step(1.0f / 60.0f);
    EXPECT_EQ(field.spawner->CreatPixelObjectList.size(), 3u);
}

TEST(SpawnerSequence, PicturesAndProductionPointsAreUsedInTurn) {
    SpawnerField field(1, 3, 4);
    field.AddHoleAndStart();
    // Full production from the start, since no object reaches the hole in this test and scouting
    // would stop after the first.
    field.spawner->StartProduct();
    field.Run(20);
    const auto& list = field.spawner->CreatPixelObjectList;
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < list.size(); ++i) {
        // Points 0, 1, 2, 0, 1, 2 at x = 100, 200, 300; pictures 0..3 then 0 again (3 x 3 cubes).
        EXPECT_FLOAT_EQ(list[i]->GetTransform().Position().x, 100.0f * static_cast<float>(i % 3 + 1)) << i;
        EXPECT_EQ(list[i]->pixelObject->PixelObjectPieces.size(), 9u);
        EXPECT_EQ(list[i]->mLevel, 1);
        EXPECT_EQ(list[i]->PixelsObjectCreat.Get(), field.spawner);
    }
    // CreatObjectSize is the place in the picture list for the next object: six objects over four
    // pictures leave it at 6 - 4 = 2.
    EXPECT_EQ(field.spawner->CreatObjectSize, 2);  // wrapped after four
    EXPECT_EQ(field.created, 6);
}

TEST(SpawnerSequence, WithoutLoopingTheSpawnerStopsAfterTheLastPictureGoldenFishIncluded) {
    SpawnerField field(1, 2, 2);
    field.spawner->isProductionLoop = false;
    field.AddHoleAndStart();
    field.spawner->StartProduct();
    field.Run(20);
    EXPECT_EQ(field.spawner->CreatPixelObjectList.size(), 2u);
    // A golden fish takes a turn in the picture sequence, so once the sequence is used up without
    // looping even a direct request makes nothing.
    field.spawner->CreatePixelObject(true);
    EXPECT_EQ(field.spawner->CreatPixelObjectList.size(), 2u);
}

TEST(SpawnerGoldenFish, CountsInBothSequencesAndIgnoresTheCap) {
    SpawnerField field(1, 3, 4);
    field.spawner->CountMaxPixelObject = 1;
    field.AddHoleAndStart();
    field.RunUntilMoreThan(0, 5);  // one ordinary object: the list is full

    // The direct call succeeds although the cap of one is reached; the cap holds back just the
    // ordinary production.
    field.spawner->CreatePixelObject(true);

    const auto& list = field.spawner->CreatPixelObjectList;
    ASSERT_EQ(list.size(), 2u);
    const auto& cubes = list[1]->pixelObject->PixelObjectPieces;
    ASSERT_EQ(cubes.size(), 4u);  // the golden picture, 2 x 2
    for (Pixel* cube : cubes) EXPECT_TRUE(cube->IsGoldenFishPixel);
    for (Pixel* cube : list[0]->pixelObject->PixelObjectPieces) EXPECT_FALSE(cube->IsGoldenFishPixel);
    // The golden fish came from the second point, so it moved the point sequence on, and the
    // picture sequence below stands at 2 for the same reason.
    EXPECT_FLOAT_EQ(list[1]->GetTransform().Position().x, 200.0f);
    EXPECT_EQ(field.spawner->CreatObjectSize, 2);
}

TEST(SpawnerMerge, FallsBackToScoutingAbovePathOne) {
    struct Case {
        int level;
        bool objectStillWaiting;
        bool interactingAfter;
        bool closeAfterCreation;
    };
    // What a merge does depends on the path and on whether an object is still on its way to a
    // hole. Above path 1 the spawner must end up scouting again, either at once or after one more
    // object.
    const Case cases[] = {
        {2, true, false, false},  // waits for the one on its way
        {2, false, true, true},   // one more object, then scouting
        {1, true, true, false},   // path 1 keeps producing
    };
    for (const Case& c : cases) {
        SpawnerField field(c.level);
        field.AddHoleAndStart();
        // The limit is 10 s because path 2 may take up to three seconds before its first object.
        field.RunUntilMoreThan(0, 10);
        PixelObjectMove* first = field.spawner->CreatPixelObjectList[0];
        field.spawner->StartProduct();
        if (!c.objectStillWaiting) first->CollisionWithHole(field.holes->CurrentHoles[0]);

        field.incremental->IncrementalUpgraded(IncrementalType::Merge);

        SCOPED_TRACE(::testing::Message() << "path " << c.level << " waiting " << c.objectStillWaiting);
        EXPECT_EQ(field.spawner->InteractingWithHole(), c.interactingAfter);
        EXPECT_EQ(field.spawner->CloseAfterCreation(), c.closeAfterCreation);
        // CloseAfterCreation is a pending request: the next object made clears it together with
        // InteractingWithHole, which puts the spawner back to scouting.
        if (c.closeAfterCreation) {
            field.RunUntilMoreThan(1, 20);
            EXPECT_FALSE(field.spawner->InteractingWithHole());
            EXPECT_FALSE(field.spawner->CloseAfterCreation());
        }
    }
}

TEST(SpawnerGalaxy, AGalaxyChangeStopsProductionUntilTheNextHole) {
    SpawnerField field;
    field.AddHoleAndStart();
    field.spawner->StartProduct();
    field.spawner->OnGalaxyChanged();
    EXPECT_FALSE(field.spawner->started);
    EXPECT_FALSE(field.spawner->InteractingWithHole());
    // The hole from AddHoleAndStart has not been taken off the list by this test, so ten seconds
    // without an object show that production depends on `started` and not just on a hole being
    // there.
    field.Run(10);
    EXPECT_TRUE(field.spawner->CreatPixelObjectList.empty());
    field.incremental->IncrementalUpgraded(IncrementalType::HoleAdd);
    EXPECT_TRUE(field.spawner->started);
}

TEST(SpawnerDisplay, ADisplaySpawnerNeverProduces) {
    SpawnerField field;
    field.spawner->isShowPath = true;
    field.AddHoleAndStart();
    field.Run(10);
    EXPECT_TRUE(field.spawner->CreatPixelObjectList.empty());
    // A producing spawner loses `started` on a galaxy change, as the test above shows, while a
    // display spawner has it set afterwards. So `started` alone does not mean that objects are
    // being made.
    field.spawner->OnGalaxyChanged();
    EXPECT_TRUE(field.spawner->started);
}

}  // namespace
}  // namespace pm::testing
