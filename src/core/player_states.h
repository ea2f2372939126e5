// The states of the player figure's machine. Each animated state sets its animation trigger
// when entered and clears it when left; the general state runs beside the current one and
// does nothing of its own yet.
#pragma once

#include <cstdint>

namespace pm {

class Player;
class PlayerStateMachine;

// Also the index of each state in the machine's list.
enum class CharacterStates : int32_t { Idle = 0, Run = 1, Die = 2, Win = 3, Fail = 4, General = 5 };

class IState {
public:
    virtual ~IState() = default;
    virtual void Enter() = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
    virtual void OnEvent() = 0;
};

class IPlayerState : public IState {};

// A state that shows one animation: sets `trigger` on Enter, clears it on Exit.
class AnimatedPlayerState : public IPlayerState {
public:
    class PlayerStateMachine* PlayerStateMachine = nullptr;
    class Player* Player = nullptr;

    void Enter() override;
    void Execute() override {}
    void Exit() override;
    void OnEvent() override {}

    const char* Trigger() const { return mTrigger; }

protected:
    AnimatedPlayerState(class PlayerStateMachine* machine, class Player* player, const char* trigger)
        : PlayerStateMachine(machine), Player(player), mTrigger(trigger) {}

private:
    const char* mTrigger;  // a StateMachines name
};

class IdleState final : public AnimatedPlayerState {
public:
    IdleState(class PlayerStateMachine* machine, class Player* player);
};

class RunState final : public AnimatedPlayerState {
public:
    RunState(class PlayerStateMachine* machine, class Player* player);
};

class DieState final : public AnimatedPlayerState {
public:
    DieState(class PlayerStateMachine* machine, class Player* player);
};

class WinState final : public AnimatedPlayerState {
public:
    WinState(class PlayerStateMachine* machine, class Player* player);
};

class FailState final : public AnimatedPlayerState {
public:
    FailState(class PlayerStateMachine* machine, class Player* player);
};

class GeneralState final : public IPlayerState {
public:
    class PlayerStateMachine* PlayerStateMachine = nullptr;

    explicit GeneralState(class PlayerStateMachine* machine) : PlayerStateMachine(machine) {}
    void Enter() override {}
    void Execute() override {}
    void Exit() override {}
    void OnEvent() override {}
};

}  // namespace pm
