// Trigger volumes: enter once, exit, re-enter after re-enabling, tag filters, closing mid-pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"

using namespace pm;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts contacts seen by the trigger's object; can close its trigger after `cap` enters.
class Catcher : public Component {
    PM_COMPONENT(Catcher)
public:
    int enters = 0, exits = 0;
    int cap = -1;
    std::vector<std::string> names;

protected:
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        names.push_back(other.Object().Name());
        if (cap > 0 && enters == cap) GetComponent<SphereCollider>()->SetEnabled(false);
    }
    void OnTriggerExit(Collider&) override { ++exits; }
};

struct Scene {
    World world;
    GameObject* hole;
    Catcher* catcher;
    SphereCollider* trigger;

    Scene() {
        hole = &world.CreateObject("hole");
        trigger = &hole->AddComponent<SphereCollider>(2.0f);
        trigger->SetTrigger(true);
        trigger->AddTagFilter("Pixel");
        catcher = &hole->AddComponent<Catcher>();
    }
    GameObject& Cube(const std::string& name, Vec3 at, const char* tag = "Pixel") {
        GameObject& c = world.CreateObject(name);
        c.SetTag(tag);
        c.GetTransform().SetPosition(at);
        c.AddComponent<SphereCollider>(0.5f);
        return c;
    }
};

}  // namespace

TEST(Trigger, EnterOnceThenExit) {
    Scene s;
    GameObject& cube = s.Cube("a", {10, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 0);
    cube.GetTransform().SetPosition({2.4f, 0, 0});  // 2 + 0.5 reaches it
    for (int i = 0; i < 5; ++i) s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 1);
    cube.GetTransform().SetPosition({3, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->exits, 1);
}

TEST(Trigger, ScaleGrowsTheVolume) {
    Scene s;
    s.Cube("a", {4.2f, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 0);
    s.hole->GetTransform().SetLocalScale({2, 2, 2});  // radius 4 + 0.5
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 1);
}

TEST(Trigger, ReenablingReportsEveryOverlapAgain) {
    Scene s;
    s.Cube("a", {0, 0, 0});
    s.Cube("b", {1, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 2);
    s.trigger->SetEnabled(false);
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->exits, 0) << "disabling forgets contacts, it does not report exits";
    s.trigger->SetEnabled(true);
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 4);
}

TEST(Trigger, TagFilterIgnoresOthers) {
    Scene s;
    s.Cube("plain", {0, 0, 0}, "Untagged");
    s.Cube("pixel", {0, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->names, (std::vector<std::string>{"pixel"}));
}

TEST(Trigger, ClosingDuringThePassStopsTheRest) {
    Scene s;
    s.catcher->cap = 7;
    for (int i = 0; i < 10; ++i) s.Cube("c" + std::to_string(i), {0, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 7);
    s.trigger->SetEnabled(true);  // re-opened between passes
    s.catcher->cap = -1;
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 17) << "all ten still inside are reported as entered again";
}

TEST(Trigger, ParkedBodiesLeaveSilentlyAndComeBackAsNew) {
    Scene s;
    GameObject& cube = s.Cube("a", {0, 0, 0});
    s.world.Step(kFrame);
    cube.SetActive(false);
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->exits, 0);
    cube.SetActive(true);
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 2);
    s.world.Destroy(cube);
    s.world.Step(kFrame);
    s.world.Step(kFrame);
    EXPECT_EQ(s.world.Physics().BodyCount(), 0);
}
