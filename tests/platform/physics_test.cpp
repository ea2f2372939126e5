// Trigger volumes: enter once, exit, re-enter after re-enabling, tag filters, closing mid-pass,
// and culling by picture against a plain test of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/physics/physics.h"
#include "platform/world/world.h"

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

TEST(Trigger, ContactsFarDownTheBodyListEnterAndExit) {
    // The report looks only at the stretches of bodies where something is or was inside: a body
    // past the first few thousand must still be heard coming and going.
    Scene s;
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 5000; ++i) cubes.push_back(&s.Cube("c" + std::to_string(i), {100.0f + i, 0, 0}));
    s.world.Step(kFrame);
    ASSERT_EQ(s.catcher->enters, 0);
    for (int i : {4500, 4097, 30}) cubes[static_cast<size_t>(i)]->GetTransform().SetPosition({0, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 3);
    EXPECT_EQ(s.catcher->names, (std::vector<std::string>{"c30", "c4097", "c4500"})) << "reported in body order";
    cubes[4500]->GetTransform().SetPosition({50, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->exits, 1);
    cubes[4097]->SetActive(false);  // forgotten without an exit
    cubes[4500]->GetTransform().SetPosition({0, 0, 0});
    s.world.Step(kFrame);
    EXPECT_EQ(s.catcher->enters, 4);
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

// A handler that parks bodies not reported yet (in its own block of slots and in later ones)
// keeps them from being reported; parked ones come back as new the pass after they return.
TEST(Trigger, BodiesParkedByAHandlerAreNotReportedInThatPass) {
    class Parker : public Component {
        PM_COMPONENT(Parker)
    public:
        std::vector<GameObject*> parkOnFirst;
        int enters = 0;

    protected:
        void OnTriggerEnter(Collider&) override {
            if (++enters == 1) {
                for (GameObject* o : parkOnFirst) o->SetActive(false);
            }
        }
    };
    Scene s;
    Parker& parker = s.hole->AddComponent<Parker>();
    std::vector<GameObject*> cubes;
    for (int i = 0; i < 150; ++i) cubes.push_back(&s.Cube("c" + std::to_string(i), {0, 0, 0}));
    parker.parkOnFirst = {cubes[5], cubes[63], cubes[64], cubes[149]};
    s.world.Step(kFrame);
    EXPECT_EQ(parker.enters, 146);
    for (GameObject* parked : parker.parkOnFirst) {
        EXPECT_EQ(std::count(s.catcher->names.begin(), s.catcher->names.end(), parked->Name()), 0) << parked->Name();
        parked->SetActive(true);
    }
    s.world.Step(kFrame);
    EXPECT_EQ(parker.enters, 150);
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

// A body's own components hear its contacts only while one that listens is on it, and a
// collider's remembered sibling follows every change to its object's component list.
TEST(Trigger, BodyListenersAndSiblingsFollowTheComponentList) {
    class Echo final : public Component {
        PM_COMPONENT(Echo)
    public:
        int enters = 0;

    protected:
        void OnTriggerEnter(Collider&) override { ++enters; }
    };
    Scene s;
    GameObject& cube = s.Cube("a", {0, 0, 0});
    const auto* body = cube.GetComponent<SphereCollider>();
    EXPECT_EQ(body->CachedSibling<Echo>(), nullptr);
    s.world.Step(kFrame);  // no listener on the body: only the hole hears it

    Echo& first = cube.AddComponent<Echo>();
    EXPECT_EQ(body->CachedSibling<Echo>(), &first);
    s.trigger->SetEnabled(false);
    s.trigger->SetEnabled(true);
    s.world.Step(kFrame);
    EXPECT_EQ(first.enters, 1);

    Echo& second = cube.AddComponent<Echo>();
    s.world.Destroy(first);
    s.world.Step(kFrame);
    EXPECT_EQ(body->CachedSibling<Echo>(), &second);
    s.world.Destroy(second);
    s.world.Step(kFrame);
    EXPECT_EQ(body->CachedSibling<Echo>(), nullptr);
    s.trigger->SetEnabled(false);
    s.trigger->SetEnabled(true);
    s.world.Step(kFrame);  // nobody on the body listens any more
    EXPECT_EQ(s.catcher->enters, 3);
}

namespace {

// Tracks which bodies are inside its trigger, from the enter and exit reports alone.
class InsideSet : public Component {
    PM_COMPONENT(InsideSet)
public:
    std::vector<const Collider*> inside;

protected:
    void OnTriggerEnter(Collider& other) override { inside.push_back(&other); }
    void OnTriggerExit(Collider& other) override { std::erase(inside, &other); }
};

// Switches off every body it hears entering, as a hole parks what it swallows, in the middle of
// the pass; the other triggers forget the body without an exit report.
class Eater : public Component {
    PM_COMPONENT(Eater)
public:
    std::vector<InsideSet*> others;
    int eaten = 0;

protected:
    void OnTriggerEnter(Collider& other) override {
        for (InsideSet* set : others) std::erase(set->inside, &other);
        other.Object().SetActive(false);
        ++eaten;
    }
};

bool Touches(const Collider& trigger, const SphereCollider& body) {
    return trigger.Overlaps(body.GetTransform().TransformPoint(body.Center()), body.WorldBoundingRadius());
}

}  // namespace

// Bodies riding in moving, turning, scaled pictures; bodies moving between pictures, to the
// root and back; off-centre bodies; sphere and box triggers here and there. Every step the reported contacts
// must be exactly the bodies a plain test of every pair finds.
TEST(Trigger, TestingOnlyNearbyPicturesNeverMissesAContact) {
    // Small pictures are tested cube by cube; large ones in runs of nearby cubes, which the first
    // hole leaves gaps in during the pass by switching off what it swallows.
    // Pictures of one cube size take a shortcut for the radius.
    struct Field {
        int cubesPerPicture;
        bool oneSize;
    };
    for (const Field field : {Field{24, false}, Field{90, false}, Field{90, true}}) {
        const int cubesPerPicture = field.cubesPerPicture;
        SCOPED_TRACE(testing::Message() << cubesPerPicture << " cubes a picture, one size: " << field.oneSize);
        World world;
        Random random(7);
        std::vector<GameObject*> pictures;
        for (int i = 0; i < 5; ++i) {
            GameObject& p = world.CreateObject("picture");
            p.GetTransform().SetLocalScale(Vec3::One() * random.Range(0.5f, 2.0f));
            pictures.push_back(&p);
        }
        std::vector<SphereCollider*> bodies;
        for (int i = 0; i < 5 * cubesPerPicture; ++i) {
            GameObject& cube = world.CreateObject("cube", &pictures[static_cast<size_t>(i % 5)]->GetTransform());
            cube.GetTransform().SetLocalPosition(
                {random.Range(-3.0f, 3.0f), random.Range(-1.0f, 1.0f), random.Range(-3.0f, 3.0f)});
            const float radius = random.Range(0.2f, 0.6f);
            auto& body = cube.AddComponent<SphereCollider>(field.oneSize ? 0.4f : radius);
            if (i % 17 == 0) body.SetCenter({0.3f, 0, 0});  // no cached pose for these
            bodies.push_back(&body);
        }
        // A box among the spheres: it works out every position of the step, and the sphere after
        // it reads those, while the ones before it work them out as they test.
        std::vector<std::pair<Collider*, InsideSet*>> triggers;
        Eater* eater = nullptr;
        for (int i = 0; i < 4; ++i) {
            GameObject& hole = world.CreateObject("hole");
            hole.GetTransform().SetPosition({random.Range(-10.0f, 10.0f), 0, random.Range(-10.0f, 10.0f)});
            Collider* trigger = nullptr;
            if (i == 2) {
                trigger = &hole.AddComponent<BoxCollider>(Vec3{random.Range(2.0f, 5.0f), 2, random.Range(2.0f, 5.0f)});
            } else {
                trigger = &hole.AddComponent<SphereCollider>(random.Range(1.0f, 3.0f));
            }
            trigger->SetTrigger(true);
            if (i == 0 && cubesPerPicture > 24) {
                eater = &hole.AddComponent<Eater>();
            } else {
                triggers.push_back({trigger, &hole.AddComponent<InsideSet>()});
                if (eater) eater->others.push_back(triggers.back().second);
            }
        }

        int contactsSeen = 0;
        for (int step = 0; step < 240; ++step) {
            // Pictures sweep across the field, turning.
            for (size_t i = 0; i < pictures.size(); ++i) {
                const float phase = static_cast<float>(step) * 0.05f + static_cast<float>(i);
                Transform& t = pictures[i]->GetTransform();
                t.SetPosition({12 * std::cos(phase), 0, 12 * std::sin(phase)});
                t.SetLocalRotation(Quat::AngleAxis(static_cast<float>(step) * 3.0f, Vec3::Up()));
            }
            // A few bodies change picture, fly free or switch off and on.
            for (int k = 0; k < 4; ++k) {
                SphereCollider& body = *bodies[static_cast<size_t>(random.Range(0, static_cast<int>(bodies.size())))];
                const int what = random.Range(0, 4);
                Transform& t = body.GetTransform();
                if (what == 0) t.SetParent(&pictures[static_cast<size_t>(random.Range(0, 5))]->GetTransform());
                if (what == 1) t.SetParent(nullptr);
                if (what == 2) {
                    // Switching off forgets the contacts without exit reports.
                    const bool on = !body.Object().ActiveSelf();
                    body.Object().SetActive(on);
                    if (!on) {
                        for (auto& entry : triggers) std::erase(entry.second->inside, &body);
                    }
                }
                if (what == 3 && !t.Parent()) {
                    t.SetPosition({random.Range(-12.0f, 12.0f), 0, random.Range(-12.0f, 12.0f)});
                }
            }
            world.Step(kFrame);

            for (auto [trigger, set] : triggers) {
                std::vector<const Collider*> expected;
                for (SphereCollider* body : bodies) {
                    if (body->Object().ActiveInHierarchy() && Touches(*trigger, *body)) expected.push_back(body);
                }
                std::vector<const Collider*> reported = set->inside;
                std::sort(expected.begin(), expected.end());
                std::sort(reported.begin(), reported.end());
                ASSERT_EQ(reported, expected) << "step " << step;
                contactsSeen += static_cast<int>(expected.size());
            }
        }
        EXPECT_GT(contactsSeen, 500) << "the pictures should pass through the holes";
        if (eater) { EXPECT_GT(eater->eaten, 50) << "the first hole should swallow cubes mid-pass"; }
    }
}

// A picture's cubes made while it is hidden, with the physics told how many bodies skipped
// their switch on and off, must come out in the same slots (so their contacts in the same
// order) as cubes made under the shown picture that is then hidden.
namespace {

struct BatchCase {
    const char* name;
    int existing;          // bodies in the scene before the batch
    int freed;             // of those, switched off again (every other one, oldest first)
    int batch;             // cubes made under the picture
    bool stepBeforeBatch;  // false: the loose group still has a member when the batch comes
};

std::vector<std::string> EnterOrder(const BatchCase& c, bool madeHidden, bool replaySlots) {
    Scene s;
    std::vector<GameObject*> existing;
    for (int i = 0; i < c.existing; ++i) existing.push_back(&s.Cube("e" + std::to_string(i), {10, 0, 0}));
    s.world.Step(kFrame);
    for (int i = 0, off = 0; i < c.existing && off < c.freed; i += 2, ++off) {
        existing[static_cast<size_t>(i)]->GetComponent<SphereCollider>()->SetEnabled(false);
    }
    existing.push_back(&s.Cube("fresh", {10, 0, 0}));  // in the loose group until a step
    if (c.stepBeforeBatch) s.world.Step(kFrame);
    GameObject& picture = s.world.CreateObject("picture");
    picture.SetTag("Pixel");
    picture.GetTransform().SetPosition({20, 0, 0});
    if (madeHidden) picture.SetActive(false);
    for (int i = 0; i < c.batch; ++i) {
        GameObject& cube = s.world.CreateObject("c" + std::to_string(i), &picture.GetTransform());
        cube.SetTag("Pixel");
        cube.AddComponent<SphereCollider>(0.5f);
    }
    if (madeHidden && replaySlots) s.world.Physics().CycleSlots(c.batch);
    picture.SetActive(false);  // the old order: hidden only now
    s.world.Step(kFrame);
    picture.SetActive(true);
    for (int i = 0; i < 3; ++i) existing.push_back(&s.Cube("late" + std::to_string(i), {10, 0, 0}));
    for (GameObject* e : existing) e->GetTransform().SetPosition({0, 0, 0});
    picture.GetTransform().SetPosition({0, 0, 0});
    s.world.Step(kFrame);
    return s.catcher->names;
}

}  // namespace

TEST(Trigger, CubesMadeUnderAHiddenPictureKeepTheSlotsOfASwitchOnAndOff) {
    const BatchCase cases[] = {
        {"no free slots", 4, 0, 5, true},
        {"fewer free slots than cubes", 8, 3, 6, true},
        {"more free slots than cubes", 12, 6, 4, true},
        {"loose group still in use", 8, 3, 6, false},
        {"empty batch", 6, 2, 0, true},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> shownThenHidden = EnterOrder(c, false, false);
        EXPECT_EQ(EnterOrder(c, true, true), shownThenHidden);
        EXPECT_EQ(static_cast<int>(shownThenHidden.size()), c.existing - c.freed + c.batch + 4);
    }
    // Without the replay the free slots come out in another order: the fixture sees it.
    EXPECT_NE(EnterOrder(cases[2], true, false), EnterOrder(cases[2], false, false));
}
