// Boot: the loading bar's pace, when the game scene may come in, the scene service underneath,
// and the loading dots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/loading_dots.h"
#include "core/scene_loader.h"
#include "platform/base/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/scene_service.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

constexpr float kFrame = 0.01f;  // divides the bar's 0.03 s step into three frames

// One entry per distinct bar value, stamped with the frame and time at which it was first seen.
struct FillChange {
    int64_t frame;
    double time;
    float fill;
};

// A boot scene (bar + loader) and a game scene that notes when it was built.
class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.GetServices().scenes = &scenes;
        scenes.RegisterScene("boot", [this](World& w) {
            GameObject& boot = w.CreateObject("Boot");
            bar = &boot.AddComponent<Image>();
            boot.AddComponent<SceneLoader>().LoadingBar = bar;
            // Adding Boot to the active scene is what makes it go away when scnGame comes in. An
            // object that is merely created in the world stays, like "Singleton" further down.
            scenes.AddToActiveScene(boot);
        });
        scenes.RegisterScene("scnGame", [this](World& w) {
            // The builder runs at activation, so it records the moment the scene arrives. A
            // builtFrame of zero or more also ends the loop in RunBoot.
            builtFrame = w.GetTime().frameCount;
            builtTime = w.GetTime().time;
            // Checked inside the builder because a look afterwards could not tell whether Boot was
            // removed before or after the new scene was built.
            bootGoneWhenBuilt = w.Find("Boot") == nullptr;
            scenes.AddToActiveScene(w.CreateObject("Game"));
        });
    }

    // Frames until the game scene is up (or `maxFrames`), noting every change of the bar.
    void RunBoot(int maxFrames = 2000) {
        // In a helper, ASSERT leaves only the helper; the test goes on, and its own check of
        // builtFrame has to stop it.
        ASSERT_TRUE(scenes.LoadScene("boot", world));
        // Boot and its bar are destroyed during the run, so the bar is followed through a weak
        // reference. It is taken after LoadScene because the boot builder is what sets `bar`.
        Weak<Image> watched = bar;
        for (int i = 0; i < maxFrames && builtFrame < 0; ++i) {
            world.Step(kFrame);
            if (Image* b = watched.Get()) {
                if (changes.empty() || changes.back().fill != b->FillAmount()) {
                    changes.push_back({world.GetTime().frameCount, world.GetTime().time, b->FillAmount()});
                }
                lastFill = b->FillAmount();
            }
            // The update follows the step, so a scene built here carries the frame number of the
            // step just taken, and the bar has been sampled before the change of scene can destroy
            // it.
            scenes.Update(world);
        }
    }

    World world;
    SceneService scenes;
    Image* bar = nullptr;
    std::vector<FillChange> changes;
    float lastFill = -1;
    int64_t builtFrame = -1;
    double builtTime = -1;
    bool bootGoneWhenBuilt = false;
};

struct LoadCase {
    const char* name;
    int loadFrames;  // Update calls until the game scene is loaded
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SceneLoaderPace : public SceneLoaderTest, public ::testing::WithParamInterface<LoadCase> {};

}  // namespace

// The bar runs the same course whether the scene loads at once or long after the bar is full.
TEST_P(SceneLoaderPace, BarFillsAtFixedPaceAndGameSceneWaitsForIt) {
    scenes.SetLoadFrames(GetParam().loadFrames);
    RunBoot();
    ASSERT_GE(builtFrame, 0) << "the game scene never came in";

    // The starting 0 plus one hundred steps of 0.01, which at 0.03 s a step take 3 s, or 300
    // frames.
    ASSERT_EQ(changes.size(), 101u);
    EXPECT_EQ(changes.front().fill, 0.0f);
    for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_NEAR(changes[i].fill - changes[i - 1].fill, 0.01f, 1e-5f) << "value " << i;
        EXPECT_NEAR(changes[i].time - changes[i - 1].time, 0.03, 1e-4) << "value " << i;
    }
    // Adding 0.01f a hundred times in float arithmetic ends slightly below 1, so the full bar must
    // not be tested for equality with 1.
    EXPECT_NEAR(changes.back().fill, 0.9999993f, 1e-6f);
    EXPECT_LT(changes.back().fill, 1.0f);
    EXPECT_EQ(lastFill, changes.back().fill) << "the bar was set again after its loop";

    // The loop ends one step after its last value; only then may the scene come in, and it
    // comes in as soon as it is both allowed and loaded.
    const int64_t loopEndFrame = changes.back().frame + 3;
    EXPECT_GE(builtTime, changes.back().time + 0.03 - 1e-4);
    // If the first value appears in frame 1, the last one comes in frame 301 and the loop ends in
    // frame 304. Load times of 0 and 150 then both give 304, while 600 gives 600.
    EXPECT_EQ(builtFrame, std::max<int64_t>(loopEndFrame, GetParam().loadFrames));

    EXPECT_TRUE(bootGoneWhenBuilt);
    EXPECT_EQ(world.Find("Boot"), nullptr);
    EXPECT_NE(world.Find("Game"), nullptr);
    EXPECT_EQ(scenes.ActiveSceneName(), "scnGame");
}

// The 304 case puts the end of the load on the frame where the bar's loop ends, the boundary
// between waiting for the bar and waiting for the load. The names become part of the test names,
// so they must be unique and contain no spaces.
INSTANTIATE_TEST_SUITE_P(SceneLoader, SceneLoaderPace,
                         ::testing::Values(LoadCase{"LoadedAtOnce", 0}, LoadCase{"LoadedMidway", 150},
                                           LoadCase{"LoadedAsBarEnds", 304}, LoadCase{"LoadedLongAfter", 600}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SceneLoaderTest, SceneLoaderKeepsWaitingForALoadThatNeverEnds) {
    scenes.SetLoadFrames(1'000'000);
    // The bar is full after roughly 300 frames, so the remaining 700 or so show the loader waiting
    // without touching it.
    RunBoot(1000);
    EXPECT_LT(builtFrame, 0);
    // This has to hold before `bar` is read below, since that raw pointer is valid only while Boot
    // exists.
    ASSERT_NE(world.Find("Boot"), nullptr);
    EXPECT_NEAR(bar->FillAmount(), 0.9999993f, 1e-6f);
    EXPECT_EQ(scenes.PendingLoads(), 1);
}

namespace {

class SceneServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.RegisterScene("boot", [this](World& w) {
            GameObject& root = w.CreateObject("BootRoot");
            // The child is not added to the active scene itself; it is expected to go with its
            // root.
            w.CreateObject("BootChild", &root.GetTransform());
            scenes.AddToActiveScene(root);
        });
        scenes.RegisterScene("next", [this](World& w) {
            ++builds;
            sawBootWhenBuilt = w.Find("BootRoot") || w.Find("BootChild");
            w.CreateObject("NextRoot");
        });
        scenes.LoadScene("boot", world);
        world.CreateObject("Singleton");  // not scene content: outlives scene changes
    }
    // The same order as a running game loop: step the world, then let the service advance its
    // loads and perhaps activate one.
    void Frame() {
        world.Step(1.0f / 60.0f);
        scenes.Update(world);
    }

    World world;
    SceneService scenes;
    int builds = 0;
    // Starts as true so that the check for false passes only if the "next" builder really ran and
    // found the old scene gone.
    bool sawBootWhenBuilt = true;
};

}  // namespace

TEST_F(SceneServiceTest, HeldLoadActivatesAtTheFirstUpdateWhereItIsAllowedAndReady) {
    scenes.SetLoadFrames(3);
    auto load = scenes.LoadSceneAsync("next");
    // Has to be set before the first update that finds the load ready, because loads are allowed
    // to activate by default.
    load->allowSceneActivation = false;
    EXPECT_FALSE(load->IsReady());
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);

    Frame();
    // Progress counts updates: one of three gives 1/3, and the third gives 1.
    EXPECT_NEAR(load->Progress(), 1.0f / 3.0f, 1e-6f);
    Frame();
    Frame();
    EXPECT_TRUE(load->IsReady());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    // Ten frames beyond readiness show that it is the flag, not the load time, that holds the
    // scene back.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(builds, 0) << "activated while held back";
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(world.Find("BootRoot"), nullptr);

    load->allowSceneActivation = true;
    EXPECT_EQ(builds, 0) << "activation waits for the next frame";
    Frame();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(sawBootWhenBuilt) << "the old scene must be gone before the new one is built";
    EXPECT_EQ(world.Find("BootChild"), nullptr);
    EXPECT_NE(world.Find("Singleton"), nullptr);
    EXPECT_NE(world.Find("NextRoot"), nullptr);
    EXPECT_EQ(scenes.ActiveSceneName(), "next");

    for (int i = 0; i < 5; ++i) Frame();
    // A finished load leaves the queue, so later updates do not build the scene a second time.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(scenes.PendingLoads(), 0);
}

TEST_F(SceneServiceTest, AllowedLoadWaitsUntilReady) {
    scenes.SetLoadFrames(4);
    auto load = scenes.LoadSceneAsync("next");  // allowed by default
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(builds, 0);
    // The fourth update makes the load ready and activates it in the same call, with no extra
    // frame between.
    Frame();
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(load->IsDone());
}

TEST_F(SceneServiceTest, UnknownSceneIsLoggedAndNeverLoads) {
    struct Capture : LogSink {
        std::vector<std::string> errors;
        void Write(LogLevel level, std::string_view m) override {
            // The message arrives as a view, so its text is copied to outlast the call.
            if (level == LogLevel::Error) errors.emplace_back(m);
        }
    } capture;
    AddLogSink(&capture);
    // No load time at all, so the load cannot be unfinished merely because it needs more frames.
    scenes.SetLoadFrames(0);
    auto load = scenes.LoadSceneAsync("nowhere");
    for (int i = 0; i < 5; ++i) Frame();
    // The sink is a local registered by address, so it must be removed before it goes out of
    // scope. That happens ahead of the ASSERT below, which could leave the test early.
    RemoveLogSink(&capture);

    // One error after five frames: the failure is reported once, not on each update.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("nowhere"), std::string::npos);
    EXPECT_FALSE(load->IsReady());
    EXPECT_FALSE(load->IsDone());
    EXPECT_NE(world.Find("BootRoot"), nullptr);
    // The immediate form reports the failure through its result and leaves the active scene as it
    // was.
    EXPECT_FALSE(scenes.LoadScene("nowhere", world));
    EXPECT_EQ(scenes.ActiveSceneName(), "boot");
}

namespace {

class LoadingDotsTest : public ::testing::Test {
protected:
    World world;
    // Initialised from `world`, so it must stay declared after it: members are set up in the order
    // of their declaration.
    TextLabel& label = world.CreateObject("LoadingText").AddComponent<TextLabel>("Loading");
};

}  // namespace

TEST_F(LoadingDotsTest, CyclesNoDotToThreeDotsEverySecond) {
    TweenHandle dots = StartLoadingDots(label);
    // The label's "Loading" is replaced at once, before any step.
    EXPECT_EQ(label.Text(), "");
    // Sampled in the middle of each quarter second, over three cycles.
    const char* expected[] = {"", ".", "..", "..."};
    constexpr float kStep = 0.05f;
    int frame = 0;
    for (int cycle = 0; cycle < 3; ++cycle) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            // Steps of 0.05 s make 20 to a cycle and 5 to a quarter. Cycle 1, quarter 2 gives 20 +
            // 10 + 2 = 32 steps, or 1.6 s, where ".." is due. The 2 keeps the sample away from the
            // quarter's edges, where rounding could decide the text.
            const int target = cycle * 20 + quarter * 5 + 2;  // 0.1 s into the quarter
            while (frame < target) {
                world.Step(kStep);
                ++frame;
            }
            EXPECT_EQ(label.Text(), expected[quarter]) << "cycle " << cycle << " quarter " << quarter;
        }
    }
    // Still active after three full cycles, because the animation repeats until it is stopped.
    EXPECT_TRUE(dots.IsActive());
}

TEST_F(LoadingDotsTest, StopsWithItsLabelOrWhenKilled) {
    TweenHandle dots = StartLoadingDots(label);
    world.Step(0.6f);
    dots.Kill();
    const std::string shown = label.Text();
    // From 0.6 s to 0.9 s a running animation would go from two dots to three, so unchanged text
    // shows that the kill took effect.
    world.Step(0.3f);
    EXPECT_EQ(label.Text(), shown);

    TweenHandle again = StartLoadingDots(label);
    world.Step(0.1f);
    world.Destroy(label.Object());
    world.Step(0.1f);
    world.Step(0.5f);  // would write into a dead label if it were still running
    EXPECT_FALSE(again.IsActive());
}
