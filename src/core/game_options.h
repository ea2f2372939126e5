// GameOptions: the designer's switchboard for the start screen: which input mechanic starts and
// drives the game, whether a countdown comes before play, whether the player types a name.
#pragma once

#include <cstdint>

#include "core/custom_behaviour.h"

namespace pm {

enum class GameMechanics : int32_t { Swipe = 0, Tap = 1, TapOnTime = 2, Other = 3 };

class GameOptions final : public CustomBehaviour {
    PM_COMPONENT(GameOptions)
public:
    // Set in the scene.
    GameMechanics GameMechanic = GameMechanics::Tap;
    bool UseCountdown = false;
    bool UsePlayerName = false;

    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions();

    // True when the mechanic in force is Tap.
    bool CanUseTap() const { return GameMechanic == GameMechanics::Tap; }
};

}  // namespace pm
