// The player figure's state machine and the triggers it leaves on the Animator.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/player.h"
#include "platform/animation/animator.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

using Call = Animator::TriggerCall;
// Set and Reset build expected log entries, so a transition reads in the tests as it happens:
// Reset of the old state's trigger, then Set of the new one's.
Call Set(const char* name) { return {Call::Kind::Set, name}; }
Call Reset(const char* name) { return {Call::Kind::Reset, name}; }

class PlayerTest : public ::testing::Test {
protected:
    // One test also calls this by hand. Each call adds another figure to the same world and
    // repoints all three members, so a pointer saved from an earlier call refers to the old
    // figure.
    void SetUp() override {
        GameObject& figure = world.CreateObject("Figure");
        animator = &figure.AddComponent<Animator>();
        player = &figure.AddComponent<Player>();
        player->Initialize(nullptr);
        // A borrowed pointer: the Player owns the machine, which must not be used after that
        // Player is gone.
        machine = player->PlayerStateMachine.get();
    }
    // States are compared by address, so the expected state has to come from the same machine as
    // the actual one. Looking it up through the member keeps that true after SetUp runs again.
    IPlayerState* State(CharacterStates s) const { return machine->GetState(s); }

    World world;
    Animator* animator = nullptr;
    Player* player = nullptr;
    PlayerStateMachine* machine = nullptr;
};

}  // namespace

TEST_F(PlayerTest, StartsIdleWithoutEnteringIt) {
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetCurrentState(), State(CharacterStates::Idle));
    EXPECT_EQ(machine->GetGeneralState(), State(CharacterStates::General));
    EXPECT_EQ(machine->GetPrevState(), nullptr);
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
    EXPECT_TRUE(animator->TriggerLog().empty());
}

TEST_F(PlayerTest, EachTransitionLeavesIdleThenEntersItsState) {
    struct Case {
        const char* name;
        // Pointers to member functions convert to this type, with the Player passed as the first
        // argument.
        std::function<void(Player&)> call;
        CharacterStates state;
        const char* trigger;
    };
    const Case cases[] = {
        {"StartGame", &Player::StartGame, CharacterStates::Run, "Run"},
        {"Die", &Player::Die, CharacterStates::Die, "Die"},
        {"Win", &Player::Win, CharacterStates::Win, "Win"},
        {"Fail", &Player::Fail, CharacterStates::Fail, "Fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh figure per case
        c.call(*player);
        // The figure is new, so the whole log can be compared: exactly one exit from Idle and one
        // entry, in that order.
        EXPECT_EQ(animator->TriggerLog(), (std::vector<Call>{Reset("Idle"), Set(c.trigger)}));
        EXPECT_TRUE(animator->IsTriggerSet(c.trigger));
        EXPECT_EQ(machine->GetCurrentState(), State(c.state));
        EXPECT_EQ(machine->GetPrevState(), State(CharacterStates::Idle));
    }
}

TEST_F(PlayerTest, RepeatedTransitionDoesNothingUnlessForced) {
    player->Idle();  // already current
    EXPECT_TRUE(animator->TriggerLog().empty());
    EXPECT_EQ(machine->GetPrevState(), nullptr);

    player->StartGame();
    player->Win();
    // Four entries at this point: Reset Idle, Set Run, Reset Run, Set Win.
    const std::vector<Call> afterWin = animator->TriggerLog();
    player->Win();
    EXPECT_EQ(animator->TriggerLog(), afterWin);
    // Still Run: the ignored call must not overwrite the previous state with Win.
    EXPECT_EQ(machine->GetPrevState(), State(CharacterStates::Run));

    // The second argument forces the change, so Win is left and entered again. The log grows from
    // four entries to six, and the previous state becomes Win itself.
    machine->ChangeStateTo(CharacterStates::Win, true);
    std::vector<Call> expected = afterWin;
    expected.push_back(Reset("Win"));
    expected.push_back(Set("Win"));
    EXPECT_EQ(animator->TriggerLog(), expected);
    // The trigger stays set only because the exit comes before the entry; the opposite order would
    // clear it.
    EXPECT_TRUE(animator->IsTriggerSet("Win"));
    EXPECT_EQ(machine->GetCurrentState(), State(CharacterStates::Win));
    EXPECT_EQ(machine->GetPrevState(), State(CharacterStates::Win));
}

TEST_F(PlayerTest, MachineCallsReachTheCurrentState) {
    player->StartGame();
    animator->ClearTriggerLog();
    machine->Exit();
    // Execute adds nothing to the log, so just the exit and the entry appear below.
    machine->Execute();
    machine->Enter();
    EXPECT_EQ(animator->TriggerLog(), (std::vector<Call>{Reset("Run"), Set("Run")}));
}

TEST(PlayerWithoutAnimator, TransitionsAreHarmless) {
    World world;
    Player& player = world.CreateObject("Figure").AddComponent<Player>();
    // Called before a machine exists, it must neither crash nor create one.
    player.Win();  // before Initialize: ignored
    EXPECT_EQ(player.PlayerStateMachine, nullptr);
    player.Initialize(nullptr);
    player.StartGame();
    player.Die();
    // The state still advances without an Animator; only the triggers are lost.
    EXPECT_EQ(player.PlayerStateMachine->GetCurrentState(), player.PlayerStateMachine->GetState(CharacterStates::Die));
}

TEST(Animator, TriggersSetAndClearByNameAndTheLogKeepsTheNewest) {
    World world;
    Animator& animator = world.CreateObject("Figure").AddComponent<Animator>();
    animator.SetTrigger("Run");
    // Setting a trigger twice leaves one entry among the set triggers but two in the log.
    animator.SetTrigger("Run");
    animator.SetTrigger("Win");
    EXPECT_EQ(animator.SetTriggers(), (std::vector<std::string>{"Run", "Win"}));
    animator.ResetTrigger("Run");
    animator.ResetTrigger("Die");  // never set
    EXPECT_FALSE(animator.IsTriggerSet("Run"));
    EXPECT_TRUE(animator.IsTriggerSet("Win"));
    // Three sets and two resets: the reset of "Die" is logged although it had nothing to clear.
    EXPECT_EQ(animator.TriggerLog().size(), 5u);

    // For a capacity of N, the log receives 5 + N + 1 entries in all, so the oldest six drop out:
    // the five from above and the first "Idle". What remains starts with "Idle" and ends with the
    // reset.
    for (size_t i = 0; i < Animator::kTriggerLogCapacity; ++i) animator.SetTrigger("Idle");
    animator.ResetTrigger("Idle");
    ASSERT_EQ(animator.TriggerLog().size(), Animator::kTriggerLogCapacity);
    EXPECT_EQ(animator.TriggerLog().back(), (Animator::TriggerCall{Animator::TriggerCall::Kind::Reset, "Idle"}));
    EXPECT_EQ(animator.TriggerLog().front().name, "Idle");
}
