/*
 * Builds one tap target by cloning a template and forwards touches to it. Start-up makes the
 * device first and subscribes to OnTouched after it. Each touch looks the device up afresh from
 * its weak reference, chosen by Type at that moment, and a missing device is ignored.
 */
#include "input/tap_on_time.h"

#include "core/game_manager.h"
#include "core/game_options.h"
#include "input/input_manager.h"
#include "platform/base/log.h"
#include "platform/world/world.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace pm {

void TapOnTime::Initialize(GameOptions* gameOptions) {
    GameMechanic::Initialize(gameOptions);
    InitializeCustomOptions();
    GameManager* hub = GetGameManager();
    if (hub && hub->InputManager) {
        // Kept so that OnDestroy can unsubscribe from this same manager without asking the hub
        // again.
        mInputManager = hub->InputManager;
        hub->InputManager->OnTouched.Subscribe(this, &TapOnTime::OnTouched);
    }
}

void TapOnTime::InitializeCustomOptions() {
    GameMechanic::InitializeCustomOptions();
    Deactivate();
    World& world = GetWorld();
    if (Type == TapOnTimeTypes::Type2D) {
        const GameObject* bar = GetTapOnTime();
        GameManager* hub = GetGameManager();
        UIPanel* hud = hub && hub->UIManager ? hub->UIManager->GetPanel(Panels::Hud) : nullptr;
        if (!bar || !hud) {
            LogWarning("TapOnTime: no bar template for the chosen alignment, or no HUD panel; no bar is made");
            return;
        }
        // Made as a child of the HUD panel, which is why both the template and the panel must
        // exist by now.
        mCurrentTapOnTimeController = &world.Instantiate(*bar, &hud->GetTransform());
        StartDevice(mCurrentTapOnTimeController.Get());
    } else {
        if (!Target3D) {
            LogWarning("TapOnTime: no target template; no target is made");
            return;
        }
        mCurrentTarget = &world.Instantiate(*Target3D, TargetPosition, Quat::Identity());
        StartDevice(mCurrentTarget.Get());
    }
}

void TapOnTime::StartDevice(GameObject* device) {
    // A connected device is started like any component the game makes; unconnected it stays
    // as made, with nothing to react to.
    GameOptions* options = GetGameOptions();
    if (!options || !options->ConnectTapOnTimeTouches || !device) return;
    for (const auto& component : device->Components()) {
        // Components that are not a CustomBehaviour are passed over.
        if (auto* behaviour = dynamic_cast<CustomBehaviour*>(component.get())) behaviour->Initialize(GetGameManager());
    }
}

const GameObject* TapOnTime::GetTapOnTime() const {
    // The cast turns a negative value into a huge index, so the one bounds test covers both ends.
    // With two templates, Horizontal (1) picks the second and a value of 2 gives null.
    const auto index = static_cast<size_t>(Alignment);
    return index < TapOnTimeControllerList.size() ? TapOnTimeControllerList[index] : nullptr;
}

ITapOnTimeDevice* TapOnTime::FindDevice(GameObject* device) {
    if (!device) return nullptr;
    // ITapOnTimeDevice is not a component type, so each component is cast across to it. The first
    // that implements it gets the tap.
    for (const auto& component : device->Components()) {
        if (auto* found = dynamic_cast<ITapOnTimeDevice*>(component.get())) return found;
    }
    return nullptr;
}

void TapOnTime::OnTouched() {
    GameObject* device = Type == TapOnTimeTypes::Type2D ? mCurrentTapOnTimeController.Get() : mCurrentTarget.Get();
    if (ITapOnTimeDevice* target = FindDevice(device)) target->Clicked();
}

void TapOnTime::OnDestroy() {
    if (InputManager* input = mInputManager.Get()) input->OnTouched.Unsubscribe(this, &TapOnTime::OnTouched);
}

}  // namespace pm
