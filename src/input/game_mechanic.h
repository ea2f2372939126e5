// GameMechanic: one way the player starts and drives the game (swipe, tap, tap on time). The
// game options start the chosen one; the others stay deactivated.
//
//   mechanic.Deactivate();              // every entry of GameOptions::Mechanics
//   chosen.Initialize(gameOptions);     // the one in force
#pragma once

#include "core/custom_behaviour.h"

namespace pm {

class GameOptions;

class GameMechanic : public CustomBehaviour {
public:
    using CustomBehaviour::Initialize;

    // Stores the options and takes their game manager.
    virtual void Initialize(GameOptions* gameOptions);
    virtual void InitializeCustomOptions() {}
    virtual void Deactivate() {}

    class GameOptions* GetGameOptions() const {
        return mGameOptions;
    }

private:
    class GameOptions* mGameOptions = nullptr;
};

// The swipe and tap mechanics have no behaviour of their own: InputManager makes their tests.
class Swipe final : public GameMechanic {
    PM_COMPONENT(Swipe)
public:
    using GameMechanic::Initialize;
    void Initialize(GameOptions* gameOptions) override;
    void InitializeCustomOptions() override;
};

class Tap final : public GameMechanic {
    PM_COMPONENT(Tap)
public:
    using GameMechanic::Initialize;
    void Initialize(GameOptions* gameOptions) override;
    void InitializeCustomOptions() override;
};

}  // namespace pm
