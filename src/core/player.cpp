/*
 * Runs the figure's states: the player's named transitions pass through ChangeTo into its machine,
 * which swaps the current state by leaving the old one and entering the new. The general state
 * stays fixed beside it and receives the machine-wide calls second. Initialize has to come first,
 * since it creates the machine.
 */
#include "core/player.h"

#include "platform/animation/animator.h"
#include "platform/base/log.h"
#include "platform/world/game_object.h"

namespace pm {

PlayerStateMachine::PlayerStateMachine(Player* player) : mPlayer(player) { Initialize(); }

void PlayerStateMachine::Initialize() {
    // Slots follow the CharacterStates values, because GetState uses the enum as the index.
    // Rebuilding destroys the previous state objects, so pointers obtained earlier must not be
    // kept.
    mStates[0] = std::make_unique<IdleState>(this, mPlayer);
    mStates[1] = std::make_unique<RunState>(this, mPlayer);
    mStates[2] = std::make_unique<DieState>(this, mPlayer);
    mStates[3] = std::make_unique<WinState>(this, mPlayer);
    mStates[4] = std::make_unique<FailState>(this, mPlayer);
    mStates[5] = std::make_unique<GeneralState>(this);
    mCurrentState = mStates.front().get();
    mGeneralState = mStates.back().get();
    mPrevState = nullptr;
}

IPlayerState* PlayerStateMachine::GetState(CharacterStates state) const {
    const int index = static_cast<int>(state);
    if (index < 0 || index >= kStateCount) return nullptr;
    return mStates[static_cast<size_t>(index)].get();
}

void PlayerStateMachine::ChangeStateTo(CharacterStates state, bool force) {
    IPlayerState* target = GetState(state);
    if (!target) return;
    if (target == mCurrentState && !force) return;
    mPrevState = mCurrentState;
    mCurrentState->Exit();
    // The new state is made current before its Enter runs, so code reached from Enter already sees
    // it. A first change to Run calls Exit on Idle even if Idle was never entered.
    mCurrentState = target;
    mCurrentState->Enter();
}

void PlayerStateMachine::Enter() {
    mCurrentState->Enter();
    mGeneralState->Enter();
}

void PlayerStateMachine::Execute() {
    mCurrentState->Execute();
    mGeneralState->Execute();
}

void PlayerStateMachine::Exit() {
    mCurrentState->Exit();
    mGeneralState->Exit();
}

void Player::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
}

void Player::InitializeCustomOptions() {
    PlayerStateMachine = std::make_unique<class PlayerStateMachine>(this);
    PlayerStateMachine->ChangeStateTo(CharacterStates::Idle, false);  // already current: no-op
}

void Player::StartGame() { ChangeTo(CharacterStates::Run); }
void Player::Idle() { ChangeTo(CharacterStates::Idle); }
void Player::Fail() { ChangeTo(CharacterStates::Fail); }
void Player::Win() { ChangeTo(CharacterStates::Win); }
void Player::Die() { ChangeTo(CharacterStates::Die); }

void Player::ChangeTo(CharacterStates state) {
    // Covers a copied player, whose copy constructor leaves the machine null until Initialize.
    if (!PlayerStateMachine) {
        LogWarningF("Player '%s': transition before Initialize ignored", Object().Name().c_str());
        return;
    }
    PlayerStateMachine->ChangeStateTo(state, false);
}

// Fetched on every use until CustomBehaviour caches the Animator.

}  // namespace pm
