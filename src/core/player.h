// Player: a figure with a small animation state machine. Nothing in the game drives it; a scene
// component may call Initialize and the transitions (StartGame, Win, ...). Its states set
// triggers on the object's Animator.
#pragma once

#include <array>
#include <memory>

#include "core/custom_behaviour.h"
#include "core/player_states.h"

namespace pm {

class Animator;

class PlayerStateMachine {
public:
    static constexpr int kStateCount = 6;

    // Builds the six states bound to this machine and `player`; Idle is current, not entered.
    explicit PlayerStateMachine(Player* player);
    PlayerStateMachine(const PlayerStateMachine&) = delete;
    PlayerStateMachine& operator=(const PlayerStateMachine&) = delete;

    // (Re)builds the states, as the constructor does.
    void Initialize();

    // Leaves the current state and enters `state`; nothing happens when `state` is already
    // current, unless `force`.
    void ChangeStateTo(CharacterStates state, bool force = false);

    // The same call on the current state, then on the general state.
    void Enter();
    void Execute();
    void Exit();

    IPlayerState* GetState(CharacterStates state) const;
    IPlayerState* GetCurrentState() const { return mCurrentState; }
    IPlayerState* GetPrevState() const { return mPrevState; }  // left by the last change; null before
    IPlayerState* GetGeneralState() const { return mGeneralState; }
    Player* GetPlayer() const { return mPlayer; }

private:
    Player* mPlayer;
    std::array<std::unique_ptr<IPlayerState>, kStateCount> mStates;  // CharacterStates order
    IPlayerState* mCurrentState = nullptr;
    IPlayerState* mGeneralState = nullptr;
    IPlayerState* mPrevState = nullptr;
};

class Player final : public CustomBehaviour {
    PM_COMPONENT(Player)
public:
    // Made by Initialize; null before. A copy of a template starts without one.
    std::unique_ptr<class PlayerStateMachine> PlayerStateMachine;

    Player() = default;
    Player(const Player& other) : CustomBehaviour(other) {}

    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();

    // Transitions, none forced.
    void StartGame();  // Run
    void Idle();
    void Fail();
    void Win();
    void Die();

    // The figure's animation-state player on this object, or null.
    Animator* GetAnimator() { return CachedAnimator(); }

private:
    void ChangeTo(CharacterStates state);
};

}  // namespace pm
