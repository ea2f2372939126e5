// Object pools: take, park, reuse, automatic return, destruction and the registry itself.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/base/log.h"
#include "platform/world/world.h"
#include "util/pool_object.h"
#include "util/pool_system.h"

using namespace pm;

namespace {

// Counts its resets, so a test can tell a reused object (reset) from a new copy (not reset).
class Popup : public PoolObject {
    PM_COMPONENT(Popup)
public:
    int resets = 0;
    void ResetObject() override { ++resets; }
};

// Another pooled component type, to share a name with a Popup template.
class Crate : public CustomBehaviour, public IPoolObject {
    PM_COMPONENT(Crate)
public:
    GameObject& PooledGameObject() const override { return Object(); }
    void ResetObject() override {}

protected:
    // Calls RemoveOnPool as the component dies, so that a parked Crate does not stay listed after
    // its destruction.
    void OnDestroy() override { PoolSystem::RemoveOnPool(this); }
};

// Collects error lines while it is alive.
class ErrorCapture : public LogSink {
public:
    // The log is handed a pointer to this object, so the destructor must take it back out;
    // otherwise the next log line would reach a dead sink.
    ErrorCapture() { AddLogSink(this); }
    ~ErrorCapture() override { RemoveLogSink(this); }
    void Write(LogLevel level, std::string_view message) override {
        // The message is only a view, so its text is copied into an owned string that stays valid
        // after the call returns.
        if (level == LogLevel::Error) lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

// A quaternion and its negation describe the same rotation, hence the absolute value. The dot
// product of unit quaternions is the cosine of half the angle between them, so this tolerance
// accepts a difference of about 1.6 degrees.
void ExpectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::fabs(Dot(a, b)), 1.0f, 1e-4); }

class PoolSystemTest : public ::testing::Test {
protected:
    // The pools are static and outlive a test, while the fixture and its world are rebuilt each
    // time. Clearing here keeps entries of an earlier test out of the counts and lookups below.
    void SetUp() override { PoolSystem::ClearPools(); }

    // Sets the timing fields on the template before any copy is made, since the copies are
    // expected to carry them. With the default arguments a copy stays out until a test parks it.
    Popup& MakeTemplate(const char* name, bool autoDestroy = false, float seconds = 1.0f) {
        Popup& popup = world.CreateTemplate(name).AddComponent<Popup>();
        popup.autoDestroyWithTime = autoDestroy;
        popup.time = seconds;
        return popup;
    }

    // Frames of a quarter second (below the world's cap on one frame's game time).
    void StepSeconds(float seconds) {
        // Rounds to the nearest whole number of steps, so 0.75 gives 3 frames. Pass multiples of
        // 0.25: a value such as 0.3 would run one frame and advance only 0.25.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / 0.25f)); ++i) world.Step(0.25f);
    }

    World world;
};

}  // namespace

TEST_F(PoolSystemTest, ParkedCopyIsHandedOutAgainResetPlacedAndActive) {
    Popup& templ = MakeTemplate("Cube");
    GameObject& holder = world.CreateObject("holder");
    // The holder is moved and turned so that local and world poses differ. A pose wrongly applied
    // as local would then miss the expected world values.
    holder.GetTransform().SetPositionAndRotation({10, 0, 0}, Quat::AngleAxis(90, Vec3::Up()));

    Popup* cube =
        PoolSystem::InstantiniatePool(&templ, {1, 2, 3}, Quat::AngleAxis(30, Vec3::Up()), &holder.GetTransform());
    // These are assertions, not expectations, because the rest of the test dereferences the
    // pointer.
    ASSERT_NE(cube, nullptr);
    ASSERT_NE(cube, &templ);
    GameObject& object = cube->Object();
    EXPECT_EQ(object.Name(), "Cube");
    EXPECT_FALSE(object.IsTemplate());
    EXPECT_TRUE(object.ActiveInHierarchy());
    EXPECT_EQ(object.GetTransform().Parent(), &holder.GetTransform());
    ExpectNear(object.GetTransform().Position(), {1, 2, 3});
    ExpectSameRotation(object.GetTransform().Rotation(), Quat::AngleAxis(30, Vec3::Up()));
    EXPECT_EQ(cube->resets, 0);
    // This refers to the live set, not a snapshot, so the later checks see each park and take
    // through it. Comparing addresses shows that lookup by copy and lookup by the name "Cube"
    // reach the same set.
    const PoolSet& parked = PoolSystem::GetAllPool(cube);
    EXPECT_EQ(&parked, &PoolSystem::FindPoolClass("Cube").Pools());
    EXPECT_TRUE(parked.Empty()) << "a copy in use is in no pool";

    PoolSystem::DestroyPool(cube);
    // Parking twice must change nothing. A second entry would let the same copy be handed to two
    // callers, so the count has to stay 1.
    PoolSystem::DestroyPool(cube);
    EXPECT_EQ(parked.Count(), 1);
    EXPECT_TRUE(parked.Contains(cube));
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(object.GetTransform().Parent(), nullptr);
    ExpectNear(object.GetTransform().Position(), {1, 2, 3});  // detached keeping its world pose

    GameObject& other = world.CreateObject("other");
    other.GetTransform().SetPosition({0, 5, 0});
    // Position, rotation and parent all differ from the first use, so anything left over from it
    // would show up below.
    Popup* again =
        PoolSystem::InstantiniatePool(&templ, {4, 5, 6}, Quat::AngleAxis(45, Vec3::Right()), &other.GetTransform());
    EXPECT_EQ(again, cube);
    EXPECT_EQ(cube->resets, 1);
    EXPECT_TRUE(object.ActiveInHierarchy());
    EXPECT_EQ(object.GetTransform().Parent(), &other.GetTransform());
    ExpectNear(object.GetTransform().Position(), {4, 5, 6});
    ExpectSameRotation(object.GetTransform().Rotation(), Quat::AngleAxis(45, Vec3::Right()));
    EXPECT_TRUE(parked.Empty());

    // The pool is empty again: the short forms build a new copy at the origin, at the root.
    Popup* second = PoolSystem::InstantiniatePool(&templ);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, cube);
    EXPECT_EQ(second->Object().Name(), "Cube");
    EXPECT_EQ(second->GetTransform().Parent(), nullptr);
    ExpectNear(second->GetTransform().Position(), Vec3::Zero());
}

// Follows one copy through a full wait, an early manual return and a pause. The 0.25 steps are
// exact in binary, so four of them add up to precisely the one second configured.
TEST_F(PoolSystemTest, AutoReturnCountsFromTheLatestActivationInGameTime) {
    Popup& templ = MakeTemplate("Coin", /*autoDestroy=*/true, /*seconds=*/1.0f);
    Popup* coin = PoolSystem::InstantiniatePool(&templ);
    ASSERT_NE(coin, nullptr);
    GameObject& object = coin->Object();
    const PoolSet& parked = PoolSystem::GetAllPool(coin);

    // A new copy's first activation counts.
    StepSeconds(0.75f);
    EXPECT_TRUE(object.ActiveSelf());
    StepSeconds(0.25f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_TRUE(parked.Contains(coin));

    // Taken, discarded early by hand, taken again: only the latest activation may count.
    ASSERT_EQ(PoolSystem::InstantiniatePool(&templ), coin);
    // Uses up half of this activation's wait. If parking by hand left that wait running, it would
    // fire after another 0.5 seconds of game time, in the middle of the next activation.
    StepSeconds(0.5f);
    PoolSystem::DestroyPool(coin);
    ASSERT_EQ(PoolSystem::InstantiniatePool(&templ), coin);

    // Eight frames pass at a time scale of 0, adding nothing to the wait although 2 seconds are
    // fed to the world.
    world.GetTime().timeScale = 0;
    StepSeconds(2.0f);
    EXPECT_TRUE(object.ActiveSelf()) << "the wait must stand still while the game is paused";
    world.GetTime().timeScale = 1;

    // The copy is now 0.75 seconds into its latest activation but 1.25 seconds past the one
    // before. It must still be active, and the next quarter second must return it.
    StepSeconds(0.75f);
    EXPECT_TRUE(object.ActiveSelf()) << "the return started by the earlier activation was not cancelled";
    StepSeconds(0.25f);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_EQ(parked.Count(), 1);
    EXPECT_TRUE(parked.Contains(coin));
}

TEST_F(PoolSystemTest, DestroyedParkedObjectLeavesItsSet) {
    struct Case {
        const char* name;
        bool immediate;
    };
    // Each case has its own name and therefore its own pool, so copies made in the first cannot
    // serve the second.
    for (const Case& c : {Case{"LeafAtFrameEnd", false}, Case{"LeafAtOnce", true}}) {
        SCOPED_TRACE(c.name);
        Popup& templ = MakeTemplate(c.name);
        Popup* leaf = PoolSystem::InstantiniatePool(&templ);
        ASSERT_NE(leaf, nullptr);
        PoolSystem::DestroyPool(leaf);
        // Fetched while the leaf is still alive, because the lookup goes through the leaf itself.
        // Afterwards only the set is read.
        const PoolSet& parked = PoolSystem::GetAllPool(leaf);
        ASSERT_EQ(parked.Count(), 1);

        if (c.immediate) {
            world.DestroyImmediate(leaf->Object());
        } else {
            world.Destroy(leaf->Object());
            // It lives until the frame ends, but must not be handed out meanwhile.
            Popup* meanwhile = PoolSystem::InstantiniatePool(&templ);
            EXPECT_NE(meanwhile, leaf);
            // Finishing the frame carries out the deferred destruction. The immediate case needs
            // no step before the set is checked.
            world.Step(0.25f);
        }
        EXPECT_TRUE(parked.Empty());
        Popup* next = PoolSystem::InstantiniatePool(&templ);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->resets, 0) << "a new copy, not a revived dead one";
    }
}

// Two worlds use the same template name, so their copies share one pool entry.
TEST_F(PoolSystemTest, ObjectsOfAnotherWorldAreNeitherHandedOutNorLeftBehind) {
    Popup& templ = MakeTemplate("Spark");
    {
        World other;
        Popup& otherTemplate = other.CreateTemplate("Spark").AddComponent<Popup>();
        // Takes a copy and parks it at once, leaving the shared "Spark" pool with a single object
        // that belongs to the other world.
        PoolSystem::DestroyPool(PoolSystem::InstantiniatePool(&otherTemplate));
        ASSERT_EQ(PoolSystem::FindPoolClass("Spark").Pools().Count(), 1);

        Popup* mine = PoolSystem::InstantiniatePool(&templ);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(&mine->GetWorld(), &world);
        EXPECT_EQ(mine->resets, 0);
        // The foreign copy was passed over, not dropped: it remains parked for its own world.
        EXPECT_EQ(PoolSystem::FindPoolClass("Spark").Pools().Count(), 1);
    }
    // The inner world has ended by now and its parked copy must have left the set with it. The
    // copy made in the fixture's world is in use, so it is not listed either.
    EXPECT_TRUE(PoolSystem::FindPoolClass("Spark").Pools().Empty());
}

TEST_F(PoolSystemTest, FindPoolClassAppendsAnEmptyPoolForANewKey) {
    ASSERT_EQ(PoolSystem::PoolClassCount(), 0);
    PoolClass& upper = PoolSystem::FindPoolClass("Cube");
    PoolClass& lower = PoolSystem::FindPoolClass("cube");  // keys are case-sensitive
    EXPECT_NE(&upper, &lower);
    ASSERT_EQ(PoolSystem::PoolClassCount(), 2);
    // The first reference was taken before the second entry was appended, so this also checks that
    // adding an entry leaves earlier ones at their address.
    EXPECT_EQ(&PoolSystem::PoolClassAt(0), &upper);
    EXPECT_EQ(&PoolSystem::PoolClassAt(1), &lower);
    EXPECT_EQ(upper.Type(), "Cube");
    EXPECT_EQ(upper.TypePool(), "Cube");
    EXPECT_TRUE(upper.Pools().Empty());

    // Looking up a known key must return the existing entry without appending, so the count stays
    // at 2.
    EXPECT_EQ(&PoolSystem::FindPoolClass("Cube"), &upper);
    EXPECT_EQ(PoolSystem::PoolClassCount(), 2);
}

TEST_F(PoolSystemTest, ClearPoolsForgetsParkedObjectsWithoutDestroyingThem) {
    Popup& templ = MakeTemplate("Gem");
    Popup* gem = PoolSystem::InstantiniatePool(&templ);
    ASSERT_NE(gem, nullptr);
    PoolSystem::DestroyPool(gem);

    // No PoolSet reference is kept across this call, because clearing removes the entries that own
    // the sets.
    PoolSystem::ClearPools();
    EXPECT_EQ(PoolSystem::PoolClassCount(), 0);
    EXPECT_FALSE(gem->Object().IsDestroyed());
    EXPECT_FALSE(gem->Object().ActiveSelf());
    // The parked object still exists, but the registry no longer knows it, so a new copy has to be
    // built.
    Popup* fresh = PoolSystem::InstantiniatePool(&templ);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, gem);

    PoolSystem::DestroyPool(gem);  // a forgotten object can be parked again
    EXPECT_TRUE(PoolSystem::GetAllPool(gem).Contains(gem));
}

// Pools are keyed by name alone, so two templates called "Thing" with different component types
// meet in one pool.
TEST_F(PoolSystemTest, ParkedObjectOfAnotherTypeUnderTheSameNameIsATypeError) {
    Popup& popupTemplate = MakeTemplate("Thing");
    Crate& crateTemplate = world.CreateTemplate("Thing").AddComponent<Crate>();
    Popup* popup = PoolSystem::InstantiniatePool(&popupTemplate);
    ASSERT_NE(popup, nullptr);
    PoolSystem::DestroyPool(popup);

    // Created just before the failing call, so that errors logged during the setup cannot disturb
    // the count of one.
    ErrorCapture errors;
    // The pool offers a Popup where a Crate is wanted. The take must give null and log one error,
    // neither returning the wrong type nor quietly building a Crate.
    EXPECT_EQ(PoolSystem::InstantiniatePool(&crateTemplate), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    const std::string& line = errors.lines[0];
    // The message must contain the quoted pool name and both type names, but its wording and order
    // are left free.
    EXPECT_NE(line.find("'Thing'"), std::string::npos) << line;
    EXPECT_NE(line.find("Popup"), std::string::npos) << line;
    EXPECT_NE(line.find("Crate"), std::string::npos) << line;

    // The parked popup was not lost: it still serves its own kind.
    EXPECT_TRUE(PoolSystem::GetAllPool(popup).Contains(popup));
    EXPECT_EQ(PoolSystem::InstantiniatePool(&popupTemplate), popup);
}
