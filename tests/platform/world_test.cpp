// The scene model: hierarchy, lifecycle, templates, destruction safety, events and the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/world/clone_map.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::vector<std::string>* gLog = nullptr;

// Writes every hook it receives into gLog as "<name>.<hook>".
class Recorder : public Component {
    PM_COMPONENT(Recorder)
public:
    explicit Recorder(std::string name = "r") : mName(std::move(name)) {}
    std::string mName;
    Recorder* buddy = nullptr;  // a reference into the same template tree

    void Hear() { Say("hear"); }
    void HearInt(int v) { Say("int" + std::to_string(v)); }
    void RemapReferences(const CloneMap& map) override { map.Remap(buddy); }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

private:
    void Say(const std::string& what) {
        if (gLog) gLog->push_back(mName + "." + what);
    }
};

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
    World world;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

TEST_F(WorldTest, WorldPoseComposesAndReparentingKeepsIt) {
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(Quat::AngleAxis(90, Vec3::Up()));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // (0,0,1) scaled by 2 and turned 90 degrees about y is (2,0,0), plus the parent's offset.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});

    // Moving the parent moves the child (cached world pose must be refreshed).
    parent.GetTransform().SetLocalPosition({0, 5, 0});
    ExpectNear(child.GetTransform().Position(), {2, 5, 0});

    GameObject& other = world.CreateObject("other");
    other.GetTransform().SetLocalPosition({-3, 0, 0});
    child.GetTransform().SetParent(&other.GetTransform());
    ExpectNear(child.GetTransform().Position(), {2, 5, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(child.GetTransform().LocalPosition(), {5, 5, 0});

    // Without keeping the pose the local values stay.
    child.GetTransform().SetParent(nullptr, false);
    ExpectNear(child.GetTransform().Position(), {5, 5, 0});

    // A parent cannot become its own descendant's child.
    EXPECT_FALSE(parent.GetTransform().SetParent(&parent.GetTransform()));
}

// Children leave a long list from anywhere (pooled cubes leave the level object in about the order
// they joined), come back, and move between parents: the list must keep its attach order, as a
// plain ordered erase would, through every shift and every reuse of its freed front.
TEST_F(WorldTest, ChildListsKeepAttachOrderThroughLeavesAndReturns) {
    Transform& level = world.CreateObject("level").GetTransform();
    Transform& other = world.CreateObject("other").GetTransform();
    std::vector<Transform*> cubes;
    for (int i = 0; i < 64; ++i) cubes.push_back(&world.CreateObject("cube", &level).GetTransform());
    std::vector<Transform*> expected = cubes;  // level's children, as an ordered erase leaves them
    std::vector<Transform*> expectedOther;
    auto expectOrder = [&](const char* when) {
        const auto children = level.Children();
        ASSERT_EQ(std::vector<Transform*>(children.begin(), children.end()), expected) << when;
        const auto others = other.Children();
        ASSERT_EQ(std::vector<Transform*>(others.begin(), others.end()), expectedOther) << when;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(expected[i]->SiblingIndex(), static_cast<int>(i)) << when;
            ASSERT_EQ(&level.Child(static_cast<int>(i)), expected[i]) << when;
        }
    };
    auto move = [&](Transform* cube, Transform* to) {
        if (cube->Parent() == to) return;  // no change, no move to the back
        auto leave = [cube](std::vector<Transform*>& list) { std::erase(list, cube); };
        leave(expected);
        leave(expectedOther);
        cube->SetParent(to);
        if (to == &level) expected.push_back(cube);
        if (to == &other) expectedOther.push_back(cube);
    };
    // Front, back and middle leaves; the front ones free room that later joins reuse.
    for (int i = 0; i < 20; ++i) move(expected.front(), nullptr);
    expectOrder("after leaves from the front");
    move(expected.back(), nullptr);
    move(expected[expected.size() / 2], &other);
    move(expected[3], &other);
    expectOrder("after leaves from the back and the middle");
    for (int i = 0; i < 40; ++i) move(cubes[static_cast<size_t>(i)], &level);  // some were there all along
    expectOrder("after rejoining");
    // A churn of leave-near-the-front, join-at-the-back, as a long late game does.
    uint32_t state = 12345;
    for (int round = 0; round < 2000; ++round) {
        state = state * 1664525u + 1013904223u;
        if (!expected.empty()) {
            const size_t pick = (state >> 16) % std::min<size_t>(expected.size(), 8);
            Transform* cube = (state & 1) ? expected[pick] : expected[expected.size() - 1 - pick];
            move(cube, (state & 2) ? nullptr : &other);
        }
        Transform* back = expectedOther.empty() || (state & 4) ? cubes[(state >> 8) % cubes.size()] : expectedOther[0];
        move(back, &level);
        if (round % 97 == 0) expectOrder("during churn");
    }
    expectOrder("after churn");
    // Emptied and filled again.
    while (!expected.empty()) move(expected.back(), nullptr);
    expectOrder("emptied");
    move(cubes[5], &level);
    move(cubes[2], &level);
    expectOrder("refilled");
}

// Scaling a transform whose world pose is fresh refreshes it in place; what hangs below must still
// follow the new scale.
TEST_F(WorldTest, ScalingAFreshTransformKeepsItsSubtreeRight) {
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& grandchild = world.CreateObject("grandchild", &child.GetTransform());
    grandchild.GetTransform().SetLocalPosition({0, 1, 0});
    ExpectNear(grandchild.GetTransform().Position(), {2, 2, 0});  // everything fresh now

    child.GetTransform().SetLocalScale({3, 3, 3});
    ExpectNear(child.GetTransform().LossyScale(), {6, 6, 6});
    ExpectNear(child.GetTransform().Position(), {2, 0, 0});
    ExpectNear(grandchild.GetTransform().Position(), {2, 6, 0});
    ExpectNear(grandchild.GetTransform().LossyScale(), {6, 6, 6});
    world.Validate();
}

// A cube in flight turns and moves in one step. Under a parent at the identity it keeps its world
// pose without a round trip through the parent; the result must equal the general path's (as
// values: only the sign of a zero may differ), and the parent moving later must still move it.
TEST_F(WorldTest, TurnAndMoveToMatchesTheGeneralPathUnderAnyParent) {
    const Quat turn = Quat::AngleAxis(7.5f, Vec3::Up());
    const Vec3 to{1.25f, -0.5f, 3.0f};
    struct Case {
        const char* name;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const Case cases[] = {
        {"identity", Vec3::Zero(), Quat::Identity(), Vec3::One()},
        {"moved", {4, 0, -2}, Quat::AngleAxis(30, Vec3::Up()), {2, 2, 2}},
        {"scaled only", Vec3::Zero(), Quat::Identity(), {1, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = world.CreateObject("parent");
        parent.GetTransform().SetLocalPosition(c.position);
        parent.GetTransform().SetLocalRotation(c.rotation);
        parent.GetTransform().SetLocalScale(c.scale);
        Transform& fast = world.CreateObject("fast", &parent.GetTransform()).GetTransform();
        Transform& general = world.CreateObject("general", &parent.GetTransform()).GetTransform();
        for (Transform* t : {&fast, &general}) {
            t->SetLocalPosition({0.5f, 0, -1});
            t->SetLocalRotation(Quat::AngleAxis(40, Vec3::Up()));
        }
        for (int step = 0; step < 3; ++step) {
            fast.TurnAndMoveTo(to * static_cast<float>(step), turn);
            general.SetPositionAndRotation(to * static_cast<float>(step), (turn * general.Rotation()).Normalized());
            EXPECT_EQ(fast.Position(), general.Position());
            EXPECT_EQ(fast.Rotation(), general.Rotation());
            EXPECT_EQ(fast.LocalPosition(), general.LocalPosition());
            EXPECT_EQ(fast.LocalRotation(), general.LocalRotation());
            world.Validate();  // the tree's dirty marks still hold
        }
        // The parent moves afterwards: the cube's kept world pose must not go stale.
        parent.GetTransform().SetLocalPosition({0, 3, 0});
        EXPECT_EQ(fast.Position(), general.Position());
        world.DestroyImmediate(parent);
    }
}

// Bit for bit, so the sign of a zero counts.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A picture riding its path under the level object (at the identity) keeps its world pose fresh
// as it moves; it must hold exactly what a recompute from the local pose gives, zeros' signs too,
// and what hangs below must follow.
TEST_F(WorldTest, SetPositionUnderAnIdentityParentMatchesARecomputeBitForBit) {
    GameObject& level = world.CreateObject("level");
    Transform& fast = world.CreateObject("fast", &level.GetTransform()).GetTransform();
    Transform& general = world.CreateObject("general", &level.GetTransform()).GetTransform();
    Transform& fastCube = world.CreateObject("fast cube", &fast).GetTransform();
    Transform& generalCube = world.CreateObject("general cube", &general).GetTransform();
    const Quat turn = Quat::AngleAxis(35, Vec3::Up());
    for (Transform* t : {&fast, &general}) t->SetLocalRotation(turn);
    for (Transform* t : {&fastCube, &generalCube}) t->SetLocalPosition({0.5f, -0.0f, 1});
    const float tiny = 1e-40f;  // subnormal
    const Vec3 positions[] = {{1.25f, -0.5f, 3}, {-0.0f, 0, -0.0f}, {0, -2, -0.0f}, {tiny, -tiny, 0}, {-7, 0, 0.1f}};
    for (const Vec3& p : positions) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        fast.Position();                                    // fresh: takes the short way
        general.SetLocalPosition(general.LocalPosition());  // stale: recomputes on the next read
        fast.SetPosition(p);
        general.SetPosition(p);
        EXPECT_TRUE(SameBits(fast.LocalPosition(), general.LocalPosition()));
        EXPECT_TRUE(SameBits(fast.Position(), general.Position()));
        EXPECT_TRUE(SameBits(fast.Rotation(), general.Rotation()));
        EXPECT_TRUE(SameBits(fastCube.Position(), generalCube.Position()));
        world.Validate();
    }
    // The level moves afterwards: nothing may keep a stale pose.
    level.GetTransform().SetLocalPosition({0, 3, 0});
    EXPECT_TRUE(SameBits(fast.Position(), general.Position()));
    EXPECT_TRUE(SameBits(fastCube.Position(), generalCube.Position()));
    fast.SetPosition({1, 1, 1});  // no longer at the identity
    general.SetPosition({1, 1, 1});
    EXPECT_TRUE(SameBits(fastCube.Position(), generalCube.Position()));
    world.Validate();
}

// Taking a pooled object places it and then re-parents it keeping that pose; PlaceUnder does both
// in one go from the root and must leave exactly what the two calls leave, wherever it starts.
TEST_F(WorldTest, PlaceUnderEndsWhereSetPoseThenSetParentEnds) {
    GameObject& moved = world.CreateObject("moved");
    moved.GetTransform().SetLocalPosition({4, -0.0f, -2});
    moved.GetTransform().SetLocalRotation(Quat::AngleAxis(30, Vec3::Up()));
    moved.GetTransform().SetLocalScale({2, 0.5f, 0});  // a flat axis divides to 0
    GameObject& identity = world.CreateObject("identity");
    const Vec3 position{1.25f, -0.5f, 3};
    const Quat rotation{0.1f, 0.7f, -0.2f, 0.69f};  // not quite unit
    struct Case {
        const char* name;
        Transform* from;  // where the object hangs before
        Transform* to;
        bool toOwnChild;  // `to` is replaced by the object's own child: refused
    };
    const Case cases[] = {
        {"root to moved", nullptr, &moved.GetTransform(), false},
        {"root to identity", nullptr, &identity.GetTransform(), false},
        {"root to root", nullptr, nullptr, false},
        {"root to own child", nullptr, nullptr, true},
        {"moved to identity", &moved.GetTransform(), &identity.GetTransform(), false},
        {"identity to root", &identity.GetTransform(), nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* made[2];
        bool accepted[2];
        for (int way = 0; way < 2; ++way) {
            Transform& t = world.CreateObject("object", c.from).GetTransform();
            Transform& child = world.CreateObject("child", &t).GetTransform();
            t.SetLocalScale({1.5f, 1.5f, 3});
            child.SetLocalPosition({0, 1, 0});
            Transform* to = c.toOwnChild ? &child : c.to;
            if (way == 0) {
                t.SetPositionAndRotation(position, rotation);
                accepted[way] = t.SetParent(to, true);
            } else {
                accepted[way] = t.PlaceUnder(to, position, rotation);
            }
            made[way] = &t;
        }
        const Transform& a = *made[0];
        const Transform& b = *made[1];
        EXPECT_EQ(accepted[0], accepted[1]);
        EXPECT_EQ(a.Parent(), b.Parent());
        EXPECT_TRUE(SameBits(a.LocalPosition(), b.LocalPosition()));
        EXPECT_TRUE(SameBits(a.LocalRotation(), b.LocalRotation()));
        EXPECT_TRUE(SameBits(a.LocalScale(), b.LocalScale()));
        EXPECT_TRUE(SameBits(a.Position(), b.Position()));
        EXPECT_TRUE(SameBits(a.Rotation(), b.Rotation()));
        EXPECT_TRUE(SameBits(a.Child(0).Position(), b.Child(0).Position()));
        if (a.Parent()) {
            EXPECT_EQ(b.SiblingIndex(), a.SiblingIndex() + 1);  // joined in turn, at the back
        }
        world.Validate();
        for (Transform* t : made) world.DestroyImmediate(t->Object());
    }
}

TEST_F(WorldTest, FrameRunsHooksInOrder) {
    GameObject& o = world.CreateObject("o");
    o.AddComponent<Recorder>();
    EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    log.clear();
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"r.Start", "r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    log.clear();
    world.Destroy(o);
    world.Step(kFrame);  // still runs this frame, goes at its end
    EXPECT_EQ(log,
              (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0);
}

TEST_F(WorldTest, ActiveInHierarchyFollowsAncestors) {
    GameObject& root = world.CreateObject("root");
    GameObject& child = world.CreateObject("child", &root.GetTransform());
    child.AddComponent<Recorder>("c");
    log.clear();
    root.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    world.Step(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnDisable"}));  // no updates while off
    log.clear();
    root.SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c.OnEnable"}));
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), child.GetComponent<Recorder>());
}

TEST_F(WorldTest, SwitchingReachesEveryComponentInOrderAfterSomeAreRemoved) {
    // Nine components: past the ones an object keeps at hand and past its mirrored flags.
    GameObject& o = world.CreateObject("o");
    std::vector<Recorder*> parts;
    for (int i = 0; i < 9; ++i) parts.push_back(&o.AddComponent<Recorder>(std::to_string(i)));
    world.DestroyImmediate(*parts[1]);
    world.DestroyImmediate(*parts[7]);
    parts[4]->SetEnabled(false);
    GameObject& copy = world.Instantiate(o);
    for (GameObject* object : {&o, &copy}) {
        log.clear();
        object->SetActive(false);
        object->SetActive(true);
        EXPECT_EQ(log, (std::vector<std::string>{"0.OnDisable", "2.OnDisable", "3.OnDisable", "5.OnDisable",
                                                 "6.OnDisable", "8.OnDisable", "0.OnEnable", "2.OnEnable", "3.OnEnable",
                                                 "5.OnEnable", "6.OnEnable", "8.OnEnable"}))
            << object->Name();
    }
}

TEST_F(WorldTest, TemplateCopiesCarryNameAndOwnReferences) {
    GameObject& tpl = world.CreateTemplate("Cube");
    auto& a = tpl.AddComponent<Recorder>("a");
    GameObject& part = world.CreateObject("part", &tpl.GetTransform());
    auto& b = part.AddComponent<Recorder>("b");
    a.buddy = &b;
    tpl.SetTag("Pixel");
    world.Step(kFrame);
    EXPECT_TRUE(log.empty()) << "templates are never woken or updated";

    GameObject& holder = world.CreateObject("holder");
    holder.GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& copy = world.Instantiate(tpl, {5, 0, 0}, Quat::Identity(), &holder.GetTransform());
    EXPECT_EQ(copy.Name(), "Cube");
    EXPECT_EQ(copy.Tag(), "Pixel");
    EXPECT_EQ(copy.GetTransform().Parent(), &holder.GetTransform());
    ExpectNear(copy.GetTransform().Position(), {5, 0, 0});
    auto* ca = copy.GetComponent<Recorder>();
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(ca->buddy, nullptr);
    EXPECT_NE(ca->buddy, &b) << "the copy must point into its own tree";
    EXPECT_EQ(&ca->buddy->Object().GetTransform().Parent()->Object(), &copy);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(WorldTest, WeakReferencesEmptyOnDestruction) {
    GameObject& o = world.CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    Weak<GameObject> wo(&o);
    Weak<Recorder> wr(&r);
    world.Destroy(o);
    EXPECT_TRUE(wo) << "deferred destruction keeps the object until the frame ends";
    world.Step(kFrame);
    EXPECT_FALSE(wo);
    EXPECT_FALSE(wr);
    EXPECT_TRUE(wr.WasDestroyed());
    EXPECT_FALSE(Weak<Recorder>().WasDestroyed());

    GameObject& p = world.CreateObject("p");
    auto& q = p.AddComponent<Recorder>();
    Weak<Recorder> wq(&q);
    world.DestroyImmediate(q);
    EXPECT_FALSE(wq);
    EXPECT_EQ(p.GetComponent<Recorder>(), nullptr);
}

TEST_F(WorldTest, EventsRunInOrderOnSnapshotsAndSkipTheDead) {
    Event<> event;
    GameObject& o = world.CreateObject("o");
    auto& a = o.AddComponent<Recorder>("a");
    auto& b = o.AddComponent<Recorder>("b");
    log.clear();

    event.Subscribe(&a, &Recorder::Hear);
    event.Subscribe(&b, &Recorder::Hear);
    event.Subscribe(&a, &Recorder::Hear);  // twice: runs twice
    event.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a.hear", "b.hear", "a.hear"}));

    // Unsubscribing removes the latest matching entry only.
    log.clear();
    event.Unsubscribe(&a, &Recorder::Hear);
    event.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a.hear", "b.hear"}));

    // A handler that subscribes and unsubscribes during a raise changes the next raise only.
    log.clear();
    Event<> live;
    live.Subscribe(ObjectId{}, [&] {
        live.Unsubscribe(&b, &Recorder::Hear);
        live.Subscribe(&a, &Recorder::Hear);
    });
    live.Subscribe(&b, &Recorder::Hear);
    live.Raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b.hear"}));

    // Handlers of destroyed components are never called, even within the same raise.
    log.clear();
    Event<int> coins;
    coins.Subscribe(ObjectId{}, [&](int) { world.DestroyImmediate(b); });
    coins.Subscribe(&b, &Recorder::HearInt);
    coins.Subscribe(&a, &Recorder::HearInt);
    coins.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy", "a.int7"}));
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeAndAreCapped) {
    struct Counter : Component {
        PM_COMPONENT(Counter)
    public:
        int fixed = 0;

    protected:
        void FixedUpdate() override { ++fixed; }
    };
    auto& c = world.CreateObject("o").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) world.Step(kFrame);
    EXPECT_EQ(c.fixed, 60) << "one fixed step per 60 Hz frame";

    world.GetTime().timeScale = 0;
    world.Step(kFrame);
    EXPECT_EQ(c.fixed, 60) << "paused: no physics";

    world.GetTime().timeScale = 1;
    world.Step(10.0f);  // a ten second hitch
    EXPECT_LE(c.fixed, 60 + 21) << "a slow frame must not spiral";
    EXPECT_NEAR(world.GetTime().unscaledTime, 1.0 + 2 * kFrame + 10.0 - kFrame, 1e-3);
}

TEST(CloneMap, FindsEveryCopyAndLeavesOutsidersAlone) {
    // Entries arrive in tree order, not address order; lookups come after, and a key added
    // twice answers with its last copy.
    int originals[40] = {}, copies[40] = {}, outsider = 0, second = 0;
    CloneMap map;
    for (int i = 0; i < 40; ++i) map.Add(&originals[(i * 17) % 40], &copies[(i * 17) % 40]);
    map.Add(&originals[5], &second);
    for (int i = 0; i < 40; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(map.Find(&originals[i]), &copies[i]) << i;
    }
    EXPECT_EQ(map.Find(&originals[5]), &second);
    EXPECT_EQ(map.Find(&outsider), &outsider);
    int* none = nullptr;
    map.Remap(none);
    EXPECT_EQ(none, nullptr);
    // Adding after a lookup is seen by the next one.
    map.Add(&outsider, &copies[0]);
    EXPECT_EQ(map.Find(&outsider), &copies[0]);
}
