// GameOptions: the designer's switchboard for the start screen: which input mechanic starts and
// drives the game, whether a countdown comes before play, whether the player types a name.
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"

namespace pm {

class GameMechanic;

enum class GameMechanics : int32_t { Swipe = 0, Tap = 1, TapOnTime = 2, Other = 3 };

class GameOptions final : public CustomBehaviour {
    PM_COMPONENT(GameOptions)
public:
    // Set in the scene.
    GameMechanics GameMechanic = GameMechanics::Tap;
    bool UseCountdown = false;
    bool UsePlayerName = false;
    // One mechanic component per GameMechanics value but Other, in enumeration order.
    std::vector<class GameMechanic*> Mechanics;

    // Base, custom options, then every mechanic is deactivated and the chosen one (none with
    // Other) is started with these options.
    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();

    // True when the mechanic in force is Tap.
    bool CanUseTap() const { return GameMechanic == GameMechanics::Tap; }
};

}  // namespace pm
