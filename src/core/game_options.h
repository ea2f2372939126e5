// GameOptions: the designer's switchboard for the start screen: which input mechanic starts and
// drives the game, whether a countdown comes before play, whether the player types a name.
#pragma once

#include <cstdint>
#include <vector>

#include "core/custom_behaviour.h"

namespace pm {

class GameMechanic;
class CountdownController;
class TextLabel;

enum class GameMechanics : int32_t { Swipe = 0, Tap = 1, TapOnTime = 2, Other = 3 };

class GameOptions final : public CustomBehaviour {
    PM_COMPONENT(GameOptions)
public:
    // Set in the scene.
    GameMechanics GameMechanic = GameMechanics::Tap;
    bool UseCountdown = false;
    class CountdownController* CountdownController = nullptr;  // started when UseCountdown is set
    bool UsePlayerName = false;
    const GameObject* InputFieldName = nullptr;  // template of the name field (a text element)
    // Presses on the field reach the tap-on-time bar or target (InputManager::OnTouched), and the
    // devices are started. Off, a tap-on-time device is made but nothing taps it.
    bool ConnectTapOnTimeTouches = false;
    // One mechanic component per GameMechanics value but Other, in enumeration order.
    std::vector<class GameMechanic*> Mechanics;

    // Base, custom options, then every mechanic is deactivated and the chosen one (none with
    // Other) is started with these options.
    void Initialize(GameManager* gameManager) override;
    // Starts the countdown (UseCountdown) and puts a name field on the main menu (UsePlayerName).
    void InitializeCustomOptions();
    // Shows the stored name in the name field ("Player", the default, shows as empty).
    void GetName();
    // Stores the name field's text as the player's name unless it is empty.
    void SetName();
    TextLabel* NameField() const;

    // True when the mechanic in force is Tap.
    bool CanUseTap() const { return GameMechanic == GameMechanics::Tap; }

private:
    GameObject* mInputFieldName = nullptr;
};

}  // namespace pm
