/*
 * Checks how the manager turns taps and boosters into object speeds, and how it spaces objects on
 * a ring. A press goes through the pointer input, ControlTap picks it up, and the manager then
 * raises its events and sends the objects' followers toward a new speed. Speeds ease toward their
 * target, so tests let frames pass before comparing a settled value. A tap's effect runs out after
 * 0.2 s, while the boosters are switched on and off by direct calls. The last two tests cover
 * content lookups and spacing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ads/event_manager.h"
#include "movement_scene.h"

namespace pm::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Rings for levels 1 and 2, a started manager, and counters on everything it tells others.
struct TapScene : MovementScene {
    std::vector<std::string> events;  // "up", "down", "pixels:1", "pixels:0" in order
    int pulses = 0;
    bool pointerOverInterface = false;

    TapScene() {
        for (int level = 1; level <= 2; ++level) {
            PathData data;
            data.ObjectLevel = level;
            PathHoleInfoData shape;
            shape.HoleLevel = 1;
            shape.Path = &MakeRing("Ring" + std::to_string(level));
            data.pathHoleInfoDatas.push_back(shape);
            paths->PathDatas.push_back(data);
        }
        pixels->Initialize(gm);
        pixels->OnHoleSpeedUp.Subscribe(ObjectId{}, [this] { events.push_back("up"); });
        pixels->OnHoleSpeedDown.Subscribe(ObjectId{}, [this] { events.push_back("down"); });
        pixels->OnPixelsSpeedUp.Subscribe(ObjectId{},
                                          [this](bool on) { events.push_back(on ? "pixels:1" : "pixels:0"); });
        pixels->AnimateShallowSpeedText = [this] { ++pulses; };
        gm->EventManager = &gm->Object().AddComponent<EventManager>();
        pixels->PointerOverInterface = [this] { return pointerOverInterface; };
    }

    // One frame; `press` puts the primary pointer down in it (and lifts it in the next frame).
    void Frame(bool press = false) {
        // The order matters: the pointer event is fed in, the world moves on, and then ControlTap
        // reads the press. A speed change it starts therefore shows on the followers after the
        // next Frame at the earliest.
        input.BeginFrame();
        if (press) {
            // The next plain Frame lifts this press, so two separate taps need at least one plain
            // Frame between them.
            input.OnPointerDown(0, {540, 900});
        } else if (input.IsPrimaryHeld()) {
            input.OnPointerUp(0, {540, 900});
        }
        world.Step(kFrame);
        pixels->ControlTap();  // the hub object stays inactive in tests, so the manager is driven here
    }
    void Frames(float seconds) {
        // The small margin keeps float rounding from adding a frame: 0.15 s is 9 frames, not 10.
        for (float t = 0; t < seconds - 1e-6f; t += kFrame) Frame();
    }
    float Now() const { return static_cast<float>(world.GetTime().time); }
};

TEST(PixelObjectManager, TapsKeepTheSpeedUpOnUntilTheFirstFrameMoreThan0_2sAfterTheLast) {
    TapScene scene;
    PixelObjectMove& move = scene.StartObject(1, 90, 5);
    // Set after the start, so the sped-up target is a known 10, twice the base speed.
    move.mSpeedUpSpeed = 10;

    scene.Frame(true);
    EXPECT_TRUE(scene.pixels->speedUp);
    scene.Frames(0.15f);
    scene.Frame(true);  // a second tap 0.15 s later: pulses and counts, starts nothing
    EXPECT_EQ(scene.events, (std::vector<std::string>{"up", "pixels:1"}));
    EXPECT_EQ(scene.pulses, 2);
    EXPECT_EQ(scene.gm->EventManager->ClickerCount(), 2);
    const float lastTap = scene.pixels->mLastTapTime;

    // Runs until the manager reports the end; the 1 s assertion stops the loop if it never does.
    while (scene.events.size() == 2) {
        ASSERT_LT(scene.Now() - lastTap, 1.0f) << "the speed-up never ended";
        EXPECT_TRUE(scene.pixels->speedUp);
        scene.Frame();
    }
    const float endedAt = scene.Now() - lastTap;
    // Twelve frames make 0.2 s and the limit has to be exceeded, so the end is due on frame 13,
    // about 0.217 s after the tap. The extra 1e-4 absorbs float error.
    EXPECT_GT(endedAt, 0.2f);
    EXPECT_LE(endedAt, 0.2f + kFrame + 1e-4f);
    EXPECT_EQ(scene.events, (std::vector<std::string>{"up", "pixels:1", "down", "pixels:0"}));
    EXPECT_FALSE(scene.pixels->speedUp);
    EXPECT_FALSE(move.mIsScaleUpping);
    // The events come before the speed has eased back, so it needs this time to reach 5.
    scene.Frames(0.35f);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5);
}

TEST(PixelObjectManager, PressOverTheInterfaceDoesNotSpeedUp) {
    TapScene scene;
    PixelObjectMove& move = scene.StartObject(1, 90, 5);
    scene.pointerOverInterface = true;
    scene.Frame(true);
    // 0.1 s is shorter than the 0.2 s a tap holds, so a speed-up started by mistake would still be
    // on here.
    scene.Frames(0.1f);
    EXPECT_FALSE(scene.pixels->speedUp);
    EXPECT_TRUE(scene.events.empty());
    EXPECT_EQ(scene.pulses + scene.gm->EventManager->ClickerCount(), 0);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5);
}

TEST(PixelObjectManager, AutoTapHoldsTheSpeedUpAndItsEndSlowsAtOnce) {
    TapScene scene;
    PixelObjectMove& move = scene.StartObject(1, 90, 5);
    move.mSpeedUpSpeed = 10;
    scene.pixels->OnBoosterAutoTapActive(30);
    EXPECT_TRUE(scene.pixels->speedUp);
    EXPECT_EQ(scene.events, (std::vector<std::string>{"up", "pixels:1"}));
    // Taken after activation, so a pulse from the activation itself would not upset the
    // comparison.
    const int pulses = scene.pulses;
    scene.Frame(true);
    // Five times the hold of a tap, so the tap alone could not keep the speed up this long.
    scene.Frames(1.0f);
    EXPECT_EQ(scene.pulses, pulses) << "taps change nothing while auto-tap runs";
    EXPECT_TRUE(scene.pixels->speedUp);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 10);

    PixelObjectMove& late = scene.StartObject(2, 90, 5);  // a new object joins sped up
    late.mSpeedUpSpeed = 10;
    scene.pixels->OnBoosterAutoTapDeactive();
    EXPECT_FALSE(scene.pixels->speedUp);
    EXPECT_EQ(scene.events.back(), "pixels:0");
    // One frame is enough to leave 10, so there is no 0.2 s wait as after a tap. A value between 5
    // and 10 shows the speed easing instead of jumping.
    scene.Frame();
    EXPECT_LT(move.PathFollower->speed, 10);
    EXPECT_GT(move.PathFollower->speed, 5);
    scene.Frames(0.3f);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5);
    EXPECT_FLOAT_EQ(late.PathFollower->speed, 5);
}

TEST(PixelObjectManager, SpeedUpBoosterFactorWaitsForTheNextTapOrNewObject) {
    TapScene scene;
    PixelObjectMove& move = scene.StartObject(1, 90, 5);
    move.mSpeedUpSpeed = 10;
    scene.pixels->OnBoosterSpeedUpActive(30);
    EXPECT_FLOAT_EQ(scene.pixels->mBoosterSpeedUpMp, 1.2f);
    scene.Frames(0.4f);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5) << "activation alone changes no speed";

    PixelObjectMove& late = scene.StartObject(2, 90, 5);  // forced at once under the factor
    scene.Frames(0.35f);
    // Never tapped, so it settles at 1.2 x its default 5 = 6.
    EXPECT_FLOAT_EQ(late.PathFollower->speed, 6);

    scene.Frame(true);  // the next tap: 1.2 x the current 5, toward 1.2 x 10
    scene.Frames(0.15f);
    // The tap starts a climb from 6 to 12 that takes about 0.3 s, so 0.15 s in it is halfway, at
    // 9.
    EXPECT_NEAR(move.PathFollower->speed, 9, 0.05f);
    scene.Frame(true);  // held on: rising toward 12, never past it
    scene.Frames(0.15f);
    EXPECT_GT(move.PathFollower->speed, 10);
    EXPECT_LE(move.PathFollower->speed, 12);
    EXPECT_GT(late.PathFollower->speed, 10);
    EXPECT_LE(late.PathFollower->speed, 12);

    scene.pixels->OnBoosterSpeedUpDeactive();  // forced back under factor 1 toward the tap target
    EXPECT_FLOAT_EQ(scene.pixels->mBoosterSpeedUpMp, 1);
    // Covers what is left of the 0.2 s hold plus the return to 5 of about 0.3 s.
    scene.Frames(0.6f);  // the tap runs out meanwhile
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5);
}

TEST(PixelObjectManager, FeverMultipliesEverySpeedAndStartsNewObjectsSpedUp) {
    TapScene scene;
    // Has to be set before activation, since the factor is already in mBoosterFeverSpeedMp when
    // that call returns.
    scene.pixels->FeverEffectValue = [] { return 2.0f; };
    PixelObjectMove& move = scene.StartObject(1, 90, 5);
    move.mSpeedUpSpeed = 10;
    scene.pixels->OnBoosterFeverActive(30);
    EXPECT_FLOAT_EQ(scene.pixels->mBoosterFeverSpeedMp, 2);
    // Unlike the speed-up booster, fever moves a running object without a tap: 2 x 5 = 10.
    scene.Frames(0.35f);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 10) << "not sped up: settles at 2 x default";

    PixelObjectMove& late = scene.StartObject(2, 90, 5);
    late.mSpeedUpSpeed = 10;
    EXPECT_TRUE(late.mIsScaleUpping) << "joins sped up without a tap";
    scene.Frame(true);  // a tap: from 2 x the present 10 toward 2 x 10
    scene.Frames(0.15f);
    // Start and target are both 20 here, so the speed is flat and has no halfway value.
    EXPECT_NEAR(move.PathFollower->speed, 20, 0.05f);
    scene.Frames(0.5f);  // no tap for 0.2 s: back to 2 x default
    EXPECT_FLOAT_EQ(late.PathFollower->speed, 10);

    scene.pixels->OnBoosterFeverDeactive();
    EXPECT_FLOAT_EQ(scene.pixels->mBoosterFeverSpeedMp, 1);
    scene.Frames(0.35f);
    EXPECT_FLOAT_EQ(move.PathFollower->speed, 5);
    EXPECT_FLOAT_EQ(late.PathFollower->speed, 5);
}

TEST(PixelObjectManager, ContentLookupsAndTheCreatedEvent) {
    TapScene scene;
    // One entry per hole level, starting at level 1: level 2 reads 1.3, and level 5 is held at
    // 1.6.
    scene.pixels->PixelObjectSizeOfHole = {1, 1.3f, 1.6f};
    EXPECT_FLOAT_EQ(scene.pixels->GetScaleOfPixelMaxHoleLevel(), 1) << "no hole: level 1";
    scene.AddHole(2);
    scene.AddHole(1);
    EXPECT_FLOAT_EQ(scene.pixels->GetScaleOfPixelMaxHoleLevel(), 1.3f);
    EXPECT_FLOAT_EQ(scene.pixels->GetScaleOfPixelWithHoleLevel(5), 1.6f) << "past the list: its last entry";

    scene.pixels->PixelObjectTexture2DList.resize(2);
    // The width marks which entry comes back; index 2 is one past the end and gives null.
    scene.pixels->PixelObjectTexture2DList[1].width = 7;
    EXPECT_EQ(scene.pixels->CountPixelTextures(), 2);
    ASSERT_NE(scene.pixels->GetPixelTexture(1), nullptr);
    EXPECT_EQ(scene.pixels->GetPixelTexture(1)->width, 7);
    EXPECT_EQ(scene.pixels->GetPixelTexture(2), nullptr);
    EXPECT_EQ(scene.pixels->GetFakePixelObject(0), nullptr);

    std::vector<int> created;
    scene.pixels->OnPixelCreated.Subscribe(ObjectId{}, [&](int path) { created.push_back(path); });
    scene.pixels->PixelCreated(1);
    EXPECT_EQ(created, std::vector<int>{1});
}

TEST(PixelObjectManager, SpacingPushesTheObjectFurtherBackAlongTheLap) {
    struct Case {
        float a, b, c;  // distances of three objects, in registration order
        float expectA, expectB, expectC;
    };
    // Two objects too close together are parted by taking 10 off the one behind: 100 and 105
    // become 90 and 105. The step comes off the unwrapped distance, so 300 becomes 290. C is far
    // enough from both to stay put.
    const Case cases[] = {
        {100, 105, 200, 90, 105, 200},   // B ahead of A: A steps back
        {105, 100, 200, 105, 90, 200},   // B behind A: B steps back
        {0, 300, 50, 0, 290, 50},        // compared within the lap: 300 is 0 again; level, so B steps back
        {100, 115, 200, 100, 115, 200},  // 15 apart: left alone
    };
    for (const Case& c : cases) {
        TapScene scene;
        PixelObjectMove* objects[3];
        for (PixelObjectMove*& o : objects) o = &scene.StartObject(1);
        // An exact 300 makes the wrap to 0 exact too. Distances are set once all three have
        // started, which overwrites anything starting did to them.
        for (PixelObjectMove* o : objects) o->PathFollower->mPathLenght = 300;
        objects[0]->SetDistanceOnPath(c.a);
        objects[1]->SetDistanceOnPath(c.b);
        objects[2]->SetDistanceOnPath(c.c);
        // Called with no frame stepped since the distances were set, so the walk itself adds
        // nothing to the results.
        scene.pixels->SolveTheDistanceOfPixelObjects();
        SCOPED_TRACE(::testing::Message() << c.a << ", " << c.b << ", " << c.c);
        EXPECT_FLOAT_EQ(objects[0]->DistanceOnPath(), c.expectA);
        EXPECT_FLOAT_EQ(objects[1]->DistanceOnPath(), c.expectB);
        EXPECT_FLOAT_EQ(objects[2]->DistanceOnPath(), c.expectC);
    }
}

}  // namespace
}  // namespace pm::testing
