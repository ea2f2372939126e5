// A component can ask to be skipped in LateUpdate (or in Update) for a while: it keeps its place
// in the order, wakes at once (also in the middle of the walk), and its other hooks go on as
// before. Trails use it while they are off and empty; look-only components where nothing draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/particle_effect.h"
#include "platform/render/trail.h"
#include "platform/world/world.h"
#include "scene/field_visuals.h"

using namespace pm;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Sleeper : public Component {
    PM_COMPONENT(Sleeper)
public:
    Sleeper(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(&log) {}
    void Quiet(bool quiet) { SetLateUpdateQuiet(quiet); }
    Sleeper* wakeInLate = nullptr;   // woken by this one's LateUpdate
    Sleeper* quietInLate = nullptr;  // sent to sleep by this one's LateUpdate
    bool quietAfterLate = false;     // goes quiet in its own LateUpdate

protected:
    void Update() override { mLog->push_back(mName + ".Update"); }
    void LateUpdate() override {
        mLog->push_back(mName + ".Late");
        if (wakeInLate) wakeInLate->Quiet(false);
        if (quietInLate) quietInLate->Quiet(true);
        if (quietAfterLate) Quiet(true);
    }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

}  // namespace

TEST(LateUpdateQuiet, SkipsOnlyLateUpdateKeepsTheOrderAndWakesMidWalk) {
    World world;
    std::vector<std::string> log;
    GameObject& o = world.CreateObject("o");
    auto& a = o.AddComponent<Sleeper>("a", log);
    auto& b = o.AddComponent<Sleeper>("b", log);
    auto& c = o.AddComponent<Sleeper>("c", log);
    world.Step(kFrame);  // starts

    log.clear();
    b.Quiet(true);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.Late", "c.Late"}));

    // Woken by a component before it in the walk: runs this same frame, in its own place.
    log.clear();
    a.wakeInLate = &b;
    b.quietAfterLate = true;
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));

    // Quiet from its own LateUpdate on; woken by a later one, it waits for the next frame.
    log.clear();
    a.wakeInLate = nullptr;
    c.wakeInLate = &b;
    b.quietAfterLate = false;
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.Late", "c.Late"}));
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));

    // Disabled while quiet and enabled again: still quiet, still in its place.
    log.clear();
    c.wakeInLate = nullptr;
    b.Quiet(true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    world.Step(kFrame);
    b.Quiet(false);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "a.Late", "c.Late",  //
                                             "a.Update", "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
}

// The walk passes many idle entries at a time; one switched on or off from a callback is still
// seen as it is when the walk gets to it, also past the callback's own stretch of the list.
TEST(LateUpdateQuiet, EntriesSwitchedFromACallbackFarAlongTheListAreSeenAsTheyAreThen) {
    World world;
    std::vector<std::string> log;
    std::vector<Sleeper*> s;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = world.CreateObject("o" + std::to_string(i));
        s.push_back(&o.AddComponent<Sleeper>(std::to_string(i), log));
    }
    world.Step(kFrame);  // starts
    for (Sleeper* each : s) each->Quiet(true);
    for (int i : {3, 70, 140}) s[static_cast<size_t>(i)]->Quiet(false);
    s[3]->wakeInLate = s[130];     // later, in another stretch: runs this frame
    s[3]->quietInLate = s[70];     // later: skipped this frame
    s[140]->wakeInLate = s[20];    // earlier: waits for the next frame
    s[140]->quietInLate = s[199];  // the last entry, already quiet
    auto lateOnly = [&log] {
        std::vector<std::string> late;
        for (const std::string& entry : log) {
            if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".Late") == 0) late.push_back(entry);
        }
        return late;
    };
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(lateOnly(), (std::vector<std::string>{"3.Late", "130.Late", "140.Late"}));
    s[3]->wakeInLate = s[3]->quietInLate = nullptr;
    s[140]->wakeInLate = s[140]->quietInLate = nullptr;
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(lateOnly(), (std::vector<std::string>{"3.Late", "20.Late", "130.Late", "140.Late"}));
    // Destroyed entries leave holes; once compacted, the walk still finds the rest in order.
    for (int i = 0; i < 150; ++i) {
        if (i != 3 && i != 20 && i != 130 && i != 140) world.Destroy(s[static_cast<size_t>(i)]->Object());
    }
    world.Step(kFrame);
    s[199]->Quiet(false);
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(lateOnly(), (std::vector<std::string>{"3.Late", "20.Late", "130.Late", "140.Late", "199.Late"}));
}

TEST(LateUpdateQuiet, TrailSleepsWhileOffAndEmptyAndRecordsAgainWhenSwitchedOn) {
    World world;
    GameObject& o = world.CreateObject("cube");
    Trail& trail = o.AddComponent<Trail>();
    trail.SetLifetime(0.05f);
    world.Step(kFrame);
    world.Step(kFrame);
    ASSERT_EQ(trail.PointCount(), 2);

    // With a ribbon, the trail is stepped by the ribbon list's own pass, not by the walk; its
    // points still fade once it is off.
    trail.SetEmitting(false);
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_EQ(trail.PointCount(), 0);
    EXPECT_TRUE(trail.IsLateUpdateQuiet());

    // A template's copy carries the state; switching on wakes it before the next LateUpdate.
    GameObject& original = world.CreateTemplate("cube");
    original.AddComponent<Trail>().SetEmitting(false);
    Trail& copy = *world.Instantiate(original).GetComponent<Trail>();
    world.Step(kFrame);
    EXPECT_TRUE(copy.IsLateUpdateQuiet());
    copy.SetEmitting(true);
    trail.SetEmitting(true);
    world.Step(kFrame);
    EXPECT_EQ(copy.PointCount(), 1);
    EXPECT_EQ(trail.PointCount(), 1);
    EXPECT_FALSE(trail.IsLateUpdateQuiet());
}

namespace {

class UpdateSleeper : public Component {
    PM_COMPONENT(UpdateSleeper)
public:
    UpdateSleeper(std::string name, std::vector<std::string>& log) : mName(std::move(name)), mLog(&log) {}
    void Quiet(bool quiet) { SetUpdateQuiet(quiet); }

protected:
    void Update() override { mLog->push_back(mName + ".Update"); }
    void LateUpdate() override { mLog->push_back(mName + ".Late"); }

private:
    std::string mName;
    std::vector<std::string>* mLog;
};

}  // namespace

TEST(UpdateQuiet, SkipsOnlyUpdateAndKeepsTheOrder) {
    World world;
    std::vector<std::string> log;
    GameObject& o = world.CreateObject("o");
    auto& a = o.AddComponent<UpdateSleeper>("a", log);
    auto& b = o.AddComponent<UpdateSleeper>("b", log);
    auto& c = o.AddComponent<UpdateSleeper>("c", log);
    b.Quiet(true);  // before its start: it never runs Update
    world.Step(kFrame);
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));

    // Waking puts it back in its own place; switching off and on keeps the state.
    log.clear();
    a.Quiet(true);
    b.Quiet(false);
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
    EXPECT_TRUE(a.IsUpdateQuiet());
    c.Quiet(true);
    b.SetEnabled(false);
    b.SetEnabled(true);
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "a.Late", "b.Late", "c.Late"}));
}

// Particles, the rings' tint and the popups' fade only feed the picture: in a world that is never
// drawn the walk passes them by, and in one that is drawn they run.
TEST(UpdateQuiet, PictureOnlyComponentsSleepOnlyWhereNothingDraws) {
    for (bool drawn : {true, false}) {
        SCOPED_TRACE(drawn ? "drawn" : "headless");
        World world;
        world.GetServices().application.drawn = drawn;
        GameObject& o = world.CreateObject("effects");
        auto& effect = o.AddComponent<ParticleEffect>();
        auto& tint = o.AddComponent<RingTint>();
        auto& fade = o.AddComponent<FadeOut>();
        for (int i = 0; i < 30; ++i) world.Step(kFrame);
        EXPECT_EQ(effect.IsUpdateQuiet(), !drawn);
        EXPECT_EQ(tint.IsLateUpdateQuiet(), !drawn);
        EXPECT_EQ(fade.IsUpdateQuiet(), !drawn);
        EXPECT_EQ(effect.AliveCount() > 0, drawn);
        // Taken out of play and back (a pooled popup or effect): the same again.
        o.SetActive(false);
        o.SetActive(true);
        EXPECT_EQ(effect.IsUpdateQuiet(), !drawn);
        EXPECT_EQ(fade.IsUpdateQuiet(), !drawn);
    }
}
