#include "levels/galaxy_manager.h"

#include <utility>

#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/base/assert.h"
#include "platform/render/camera.h"
#include "platform/render/particle_effect.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

// A list of booster types as template arguments (std::integer_sequence takes integers only).
template <BoosterType... Types>
struct BoosterTypeList {};

template <BoosterType... Types>
void ForEachBooster(BoosterTypeList<Types...>, BoosterManager& boosters, GalaxyManager& galaxy, bool subscribe) {
    auto one = [&](BoosterBase* booster, void (GalaxyManager::*active)(float)) {
        if (!booster) return;
        if (subscribe) {
            booster->OnActive.Subscribe(&galaxy, active);
            booster->OnDeactive.Subscribe(&galaxy, &GalaxyManager::OnBoosterDeactive);
        } else {
            booster->OnActive.Unsubscribe(&galaxy, active);
            booster->OnDeactive.Unsubscribe(&galaxy, &GalaxyManager::OnBoosterDeactive);
        }
    };
    (one(boosters.GetBooster(Types), &GalaxyManager::OnBoosterActive<Types>), ...);
}

using AllBoosters =
    BoosterTypeList<BoosterType::SpeedUp, BoosterType::Income, BoosterType::GoldenFish, BoosterType::AllHole,
                    BoosterType::ExtraHole, BoosterType::Power, BoosterType::Fever, BoosterType::AutoTap>;

}  // namespace

void GalaxyManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    PM_ASSERT(!ColorOfGalaxies.empty());
    PM_ASSERT(BoosterColors.size() >= static_cast<size_t>(BoosterType::MAX));
    UpdateColorGalaxy();
    if (!gameManager) return;
    if (PixelObjectManager* pixels = gameManager->PixelObjectManager) {
        pixels->OnPixelsSpeedUp.Subscribe(this, &GalaxyManager::OnPixelsSpeedUp);
        mPixels = pixels;
    }
    if (BoosterManager* boosters = gameManager->BoosterManager) {
        ForEachBooster(AllBoosters{}, *boosters, *this, true);
        mBoosters = boosters;
    }
}

void GalaxyManager::OnDestroy() {
    if (PixelObjectManager* pixels = mPixels.Get()) {
        pixels->OnPixelsSpeedUp.Unsubscribe(this, &GalaxyManager::OnPixelsSpeedUp);
    }
    if (BoosterManager* boosters = mBoosters.Get()) ForEachBooster(AllBoosters{}, *boosters, *this, false);
}

void GalaxyManager::GalaxyChanged() {
    UpgradeGalaxy();
    OnGalaxyChanged.Raise();
}

void GalaxyManager::UpgradeGalaxy() {
    GameManager* gm = GetGameManager();
    if (!gm) return;
    // The new galaxy's own progress step is already counted, so its unique count starts at 0.
    if (gm->PlayerManager && gm->LevelManager) {
        gm->PlayerManager->UpdateNewMapHoleDataNumber(gm->LevelManager->CurrentHoleDataNumber);
    }
    if (gm->IncrementalManager) gm->IncrementalManager->ResetIncremental();
    if (gm->HoleManager) gm->HoleManager->Clear();
    UpdateColorGalaxy();
    if (gm->EventManager)
        gm->EventManager->SendNewAreaUnlockEvent(gm->PlayerManager ? gm->PlayerManager->GetActiveGalaxyIndex() : 0);
}

Color GalaxyManager::GetCurrentMapColor() const {
    if (ColorOfGalaxies.empty()) return Color::Black();  // black: the background stays as it is
    const GameManager* gm = GetGameManager();
    const int galaxy = gm && gm->PlayerManager ? gm->PlayerManager->GetActiveGalaxyIndex() : 0;
    const int count = static_cast<int>(ColorOfGalaxies.size());
    return ColorOfGalaxies[static_cast<size_t>(((galaxy % count) + count) % count)];
}

void GalaxyManager::UpdateColorGalaxy() { AnimateColorTo(GetCurrentMapColor(), kFadeSeconds); }

void GalaxyManager::UpdateParticleSpeed(bool isSpeedUp) {
    if (!BackgroundParticle) return;
    ParticleMain main = BackgroundParticle->Main();
    main.simulationSpeed = isSpeedUp ? kParticleSpeedFast : kParticleSpeedSlow;
    BackgroundParticle->SetMain(main);
}

Camera* GalaxyManager::TargetCamera() { return BackgroundCamera ? BackgroundCamera : CachedMainCamera(); }

void GalaxyManager::AnimateColorTo(Color target, float seconds) {
    if (IsTargetColorBlack(target)) return;
    Camera* camera = TargetCamera();
    if (!camera) return;
    GetWorld().Tweens().To<Color>(
        camera->Id(), [camera] { return camera->BackgroundColor(); },
        [camera](Color c) { camera->SetBackgroundColor(c); }, target, seconds);
}

}  // namespace pm
