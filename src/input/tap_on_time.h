// TapOnTime: the tap-on-time mechanic. It makes one device, either a bar with a sweeping pointer
// on the HUD (Type2D) or a target in the 3D scene (Type3D), and passes every touch the input
// manager reports on to it; the device turns a well-timed tap into a multiplier.
//
// The devices are components of their own templates; each implements ITapOnTimeDevice so the
// mechanic can hand it a tap without knowing which one it made.
#pragma once

#include <cstdint>
#include <vector>

#include "input/game_mechanic.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"

namespace pm {

class InputManager;

enum class TapOnTimeTypes : int32_t { Type3D = 0, Type2D = 1 };
enum class TapOnTime2DAlignments : int32_t { Vertical = 0, Horizontal = 1 };

// A tap-on-time device: the HUD bar or the 3D target.
class ITapOnTimeDevice {
public:
    virtual ~ITapOnTimeDevice() = default;
    virtual void Clicked() = 0;
};

class TapOnTime final : public GameMechanic {
    PM_COMPONENT(TapOnTime)
public:
    // Set in the scene.
    TapOnTimeTypes Type = TapOnTimeTypes::Type2D;
    const GameObject* Target3D = nullptr;  // template of the 3D target
    Vec3 TargetPosition;
    TapOnTime2DAlignments Alignment = TapOnTime2DAlignments::Horizontal;
    std::vector<const GameObject*> TapOnTimeControllerList;  // bar templates, by Alignment

    using GameMechanic::Initialize;
    // Makes the device, then listens to InputManager::OnTouched.
    void Initialize(GameOptions* gameOptions) override;
    void InitializeCustomOptions() override;

    // The bar template of the chosen alignment, or null.
    const GameObject* GetTapOnTime() const;
    // Passes a touch on to the device: the bar with Type2D, else the target.
    void OnTouched();

    GameObject* CurrentTarget() const { return mCurrentTarget.Get(); }
    GameObject* CurrentTapOnTimeController() const { return mCurrentTapOnTimeController.Get(); }

protected:
    void OnDestroy() override;

private:
    static ITapOnTimeDevice* FindDevice(GameObject* device);
    void StartDevice(GameObject* device);

    Weak<GameObject> mCurrentTarget;
    Weak<GameObject> mCurrentTapOnTimeController;
    Weak<InputManager> mInputManager;  // the one subscribed to
};

}  // namespace pm
