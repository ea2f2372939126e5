/*
 * Ties each animated state to one trigger on the player's Animator, set on Enter and cleared on
 * Exit; the concrete states differ only in the trigger they pass.
 */
#include "core/player_states.h"

#include "core/constants.h"
#include "core/player.h"
#include "platform/animation/animator.h"

namespace pm {

void AnimatedPlayerState::Enter() {
    // The animator is looked up on each call; without a player or an Animator the state change
    // still goes through.
    if (Animator* animator = Player ? Player->GetAnimator() : nullptr) animator->SetTrigger(mTrigger);
}

void AnimatedPlayerState::Exit() {
    if (Animator* animator = Player ? Player->GetAnimator() : nullptr) animator->ResetTrigger(mTrigger);
}

// The trigger is kept as a bare pointer, so the text must outlive the state.
IdleState::IdleState(class PlayerStateMachine* machine, class Player* player)
    : AnimatedPlayerState(machine, player, StateMachines::IDLE) {}
RunState::RunState(class PlayerStateMachine* machine, class Player* player)
    : AnimatedPlayerState(machine, player, StateMachines::RUN) {}
DieState::DieState(class PlayerStateMachine* machine, class Player* player)
    : AnimatedPlayerState(machine, player, StateMachines::DIE) {}
WinState::WinState(class PlayerStateMachine* machine, class Player* player)
    : AnimatedPlayerState(machine, player, StateMachines::WIN) {}
FailState::FailState(class PlayerStateMachine* machine, class Player* player)
    : AnimatedPlayerState(machine, player, StateMachines::FAIL) {}

}  // namespace pm
