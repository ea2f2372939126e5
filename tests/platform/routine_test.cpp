// Routines: game-time and real-time waits, frames, and stopping with their owner.
#include <gtest/gtest.h>

#include <vector>

#include "platform/world/routine_scheduler.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {
    PM_COMPONENT(Host)
};

// Each mark is id * 10 plus the step reached, so id 1 writes 10, 11, 12 and 13, and the list shows
// how far each routine got. The list is held by reference across the waits, so it must outlive the
// routine.
Routine Mark(std::vector<int>& out, int id, float gameWait, float realWait) {
    out.push_back(id * 10 + 0);
    co_await WaitForSeconds{gameWait};
    out.push_back(id * 10 + 1);
    co_await WaitForRealSeconds{realWait};
    out.push_back(id * 10 + 2);
    co_await NextFrame{};
    out.push_back(id * 10 + 3);
}

void StepSeconds(World& w, float seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, so 5 s becomes 300 steps.
    int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) w.Step(kFrame);
}

}  // namespace

TEST(Routine, GameTimeWaitsStandWhilePausedRealTimeWaitsGoOn) {
    World world;
    auto& host = world.CreateObject("host").AddComponent<Host>();
    std::vector<int> steps;
    host.StartRoutine(Mark(steps, 1, 1.0f, 1.0f));
    EXPECT_EQ(steps, (std::vector<int>{10})) << "runs up to its first wait at once";

    world.GetTime().timeScale = 0;
    StepSeconds(world, 5.0f);
    EXPECT_EQ(steps, (std::vector<int>{10})) << "game time stands still";

    world.GetTime().timeScale = 1;
    while (steps.size() < 2) world.Step(kFrame);
    // The loop ends on the very frame the wait does, so the clock measures the wait. Unscaled time
    // also counted the 5 paused seconds, and half a frame of tolerance accepts no other frame.
    EXPECT_NEAR(world.GetTime().unscaledTime, 5.0 + 1.0, 0.5 * kFrame) << "one second of play";

    world.GetTime().timeScale = 0;  // real-time wait goes on while paused
    while (steps.size() < 3) world.Step(kFrame);
    EXPECT_NEAR(world.GetTime().unscaledTime, 5.0 + 1.0 + 1.0, 0.5 * kFrame);
    world.Step(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{10, 11, 12, 13})) << "the frame wait is exactly one frame";
}

TEST(Routine, NextFrameResumesOncePerFrame) {
    World world;
    auto& host = world.CreateObject("host").AddComponent<Host>();
    int frames = 0;
    // The counter is passed as a parameter because a coroutine keeps its parameters in its own
    // frame, while lambda captures stay in the closure object.
    auto counter = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    host.StartRoutine(counter(frames));
    EXPECT_EQ(frames, 1);
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    // One count comes from the immediate start and one from each of the three steps.
    EXPECT_EQ(frames, 4);
}

TEST(Routine, StoppedWithOwner) {
    World world;
    std::vector<int> steps;
    GameObject& a = world.CreateObject("a");
    GameObject& b = world.CreateObject("b");
    GameObject& c = world.CreateObject("c");
    a.AddComponent<Host>().StartRoutine(Mark(steps, 1, 0.5f, 0.0f));
    b.AddComponent<Host>().StartRoutine(Mark(steps, 2, 0.5f, 0.0f));
    auto& ch = c.AddComponent<Host>();
    RoutineId id = ch.StartRoutine(Mark(steps, 3, 0.5f, 0.0f));
    // Three ways to end a routine: destroying the owner, deactivating it, and stopping by id.
    world.Destroy(a);
    b.SetActive(false);
    ch.StopRoutine(id);
    // Removes the marks 10, 20 and 30 written at the start, so anything found later comes from a
    // routine that kept running past its 0.5 s wait.
    steps.clear();
    StepSeconds(world, 1.0f);
    b.SetActive(true);  // re-activation does not bring a stopped routine back
    StepSeconds(world, 1.0f);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(world.Routines().RunningCount(), 0);

    // An inactive object starts nothing.
    b.SetActive(false);
    // A refused start returns a null id and does not run the body even up to its first wait, or 40
    // would be in the list.
    EXPECT_TRUE(b.GetComponent<Host>()->StartRoutine(Mark(steps, 4, 0, 0)).IsNull());
    EXPECT_TRUE(steps.empty());
}

TEST(Routine, MayStopItselfOrDestroyItsOwner) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& host = o.AddComponent<Host>();
    int after = 0;
    auto selfDestruct = [](World& w, GameObject& obj, int& n) -> Routine {
        co_await NextFrame{};
        // Destroys the owner from inside its own routine, so the scheduler must keep the coroutine
        // frame alive until this step suspends. After this, the test's references to the object
        // and host must not be used.
        w.DestroyImmediate(obj);
        ++n;  // the current step finishes; nothing after the next wait runs
        co_await NextFrame{};
        ++n;
    };
    host.StartRoutine(selfDestruct(world, o, after));
    // The first step resumes the routine and destroys the owner; the other two would raise the
    // count to 2 if it were still scheduled.
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}
