// GalaxyManager: the change from one galaxy to the next, and the scene's background.
//
// The camera's background shows the galaxy's colour (ColorOfGalaxies, repeating by index), turns
// to a booster's colour while that booster runs and back to the galaxy's colour when any booster
// ends. A black entry in either list leaves the background as it is. The background particles
// run at full speed while the pixel objects are sped up and at half speed otherwise.
//
//   hub->GalaxyManager->OnGalaxyChanged.Subscribe(this, &HudPanel::OnGalaxyChanged);
//   hub->GalaxyManager->GalaxyChanged();   // the new-galaxy button, once the upgrade is bought
//
// The hub starts this manager twice (before and after the field is up), and each start
// subscribes again: every booster and speed-up notification reaches it twice, which lands on
// the same colour and speed.
#pragma once

#include <vector>

#include "boosters/booster_type.h"
#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

class Camera;
class ParticleEffect;
class PixelObjectManager;
class BoosterManager;

class GalaxyManager final : public CustomBehaviour {
    PM_COMPONENT(GalaxyManager)
public:
    static constexpr float kFadeSeconds = 2;
    static constexpr float kParticleSpeedFast = 1;
    static constexpr float kParticleSpeedSlow = 0.5f;

    // --- Set in the scene ---
    ParticleEffect* BackgroundParticle = nullptr;  // optional
    Camera* BackgroundCamera = nullptr;            // whose background shows the galaxy; else the main camera
    std::vector<Color> ColorOfGalaxies;            // galaxy g uses entry g mod count; not empty
    std::vector<Color> BoosterColors;              // by BoosterType; one per booster

    Event<> OnGalaxyChanged;

    // Base, the fade to the galaxy's colour, and the speed-up and booster subscriptions.
    void Initialize(GameManager* gameManager) override;
    void InitializeCustomOptions() { UpdateColorGalaxy(); }

    // The new galaxy (UpgradeGalaxy), then OnGalaxyChanged.
    void GalaxyChanged();
    // Records where the galaxy starts, resets the upgrades, clears the holes, fades to the new
    // colour and reports the new area.
    void UpgradeGalaxy();

    Color GetCurrentMapColor() const;
    void UpdateColorGalaxy();
    void UpdateParticleSpeed(bool isSpeedUp);
    // Fades the background to `target` over `seconds` with the default easing; a black target
    // does nothing and a fade already running goes on beside the new one.
    void AnimateColorTo(Color target, float seconds);
    static bool IsTargetColorBlack(Color target) { return target.r == 0 && target.g == 0 && target.b == 0; }

    void OnPixelsSpeedUp(bool isSpeedUp) { UpdateParticleSpeed(isSpeedUp); }
    template <BoosterType T>
    void OnBoosterActive(float /*time*/) {
        AnimateColorTo(BoosterColors.at(static_cast<size_t>(T)), kFadeSeconds);
    }
    void OnBoosterDeactive() { AnimateColorTo(GetCurrentMapColor(), kFadeSeconds); }

protected:
    void OnDestroy() override;

private:
    Camera* TargetCamera();
    Weak<PixelObjectManager> mPixels;
    Weak<BoosterManager> mBoosters;
};

}  // namespace pm
