/*
 * Applies the step to a new galaxy and keeps the camera background and particles in line with
 * play. GalaxyChanged finishes the whole change before it raises the event, so listeners find the
 * upgrades reset and the holes cleared. Start-up, galaxy changes and boosters all reach the
 * background through AnimateColorTo, with the galaxy's colour looked up afresh from the player's
 * active index each time.
 */
#include "levels/galaxy_manager.h"

#include "ads/event_manager.h"
#include "boosters/booster_base.h"
#include "boosters/booster_handlers.h"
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

// Every booster, in type order: its colour while it runs, the galaxy colour when it ends.
constexpr BoosterHandlers<GalaxyManager> kBoosterHandlers[] = {
    {BoosterType::SpeedUp, &GalaxyManager::OnBoosterActive<BoosterType::SpeedUp>, &GalaxyManager::OnBoosterDeactive},
    {BoosterType::Income, &GalaxyManager::OnBoosterActive<BoosterType::Income>, &GalaxyManager::OnBoosterDeactive},
    {BoosterType::GoldenFish, &GalaxyManager::OnBoosterActive<BoosterType::GoldenFish>,
     &GalaxyManager::OnBoosterDeactive},
    {BoosterType::AllHole, &GalaxyManager::OnBoosterActive<BoosterType::AllHole>, &GalaxyManager::OnBoosterDeactive},
    {BoosterType::ExtraHole, &GalaxyManager::OnBoosterActive<BoosterType::ExtraHole>,
     &GalaxyManager::OnBoosterDeactive},
    {BoosterType::Power, &GalaxyManager::OnBoosterActive<BoosterType::Power>, &GalaxyManager::OnBoosterDeactive},
    {BoosterType::Fever, &GalaxyManager::OnBoosterActive<BoosterType::Fever>, &GalaxyManager::OnBoosterDeactive},
    {BoosterType::AutoTap, &GalaxyManager::OnBoosterActive<BoosterType::AutoTap>, &GalaxyManager::OnBoosterDeactive},
};

}  // namespace

void GalaxyManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    PM_ASSERT(!ColorOfGalaxies.empty());
    // OnBoosterActive indexes this list with at(), which throws when a booster has no entry; the
    // check brings a short list to light at start-up.
    PM_ASSERT(BoosterColors.size() >= static_cast<size_t>(BoosterType::MAX));
    // Comes before the null test, so the background is coloured even without a hub, as galaxy 0.
    UpdateColorGalaxy();
    if (!gameManager) return;
    if (PixelObjectManager* pixels = gameManager->PixelObjectManager) {
        pixels->OnPixelsSpeedUp.Subscribe(this, &GalaxyManager::OnPixelsSpeedUp);
        mPixels = pixels;
    }
    if (BoosterManager* boosters = gameManager->BoosterManager) {
        // The last argument chooses between subscribing and unsubscribing. OnDestroy passes the
        // same table with false, so the two cannot drift apart.
        SubscribeBoosterHandlers<GalaxyManager>(*boosters, this, kBoosterHandlers, true);
        mBoosters = boosters;
    }
}

void GalaxyManager::OnDestroy() {
    // The manager is reached through the weak reference, not the hub, and is skipped if it is
    // already gone.
    if (PixelObjectManager* pixels = mPixels.Get()) {
        pixels->OnPixelsSpeedUp.Unsubscribe(this, &GalaxyManager::OnPixelsSpeedUp);
    }
    if (BoosterManager* boosters = mBoosters.Get())
        SubscribeBoosterHandlers<GalaxyManager>(*boosters, this, kBoosterHandlers, false);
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
    // Each manager is tested on its own, so a missing one skips its step and the rest still run.
    if (gm->IncrementalManager) gm->IncrementalManager->ResetIncremental();
    if (gm->HoleManager) gm->HoleManager->Clear();
    // The colour follows the active index, which must already be that of the new galaxy when this
    // runs.
    UpdateColorGalaxy();
    if (gm->EventManager)
        gm->EventManager->SendNewAreaUnlockEvent(gm->PlayerManager ? gm->PlayerManager->GetActiveGalaxyIndex() : 0);
}

Color GalaxyManager::GetCurrentMapColor() const {
    if (ColorOfGalaxies.empty()) return Color::Black();  // black: the background stays as it is
    const GameManager* gm = GetGameManager();
    const int galaxy = gm && gm->PlayerManager ? gm->PlayerManager->GetActiveGalaxyIndex() : 0;
    const int count = static_cast<int>(ColorOfGalaxies.size());
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 colours, galaxy 7 uses entry 2 and galaxy -1 uses entry 4.
    return ColorOfGalaxies[static_cast<size_t>(((galaxy % count) + count) % count)];
}

void GalaxyManager::UpdateColorGalaxy() { AnimateColorTo(GetCurrentMapColor(), kFadeSeconds); }

void GalaxyManager::UpdateParticleSpeed(bool isSpeedUp) {
    if (!BackgroundParticle) return;
    // This is a copy, so the new speed takes effect only once SetMain hands it back.
    ParticleMain main = BackgroundParticle->Main();
    main.simulationSpeed = isSpeedUp ? kParticleSpeedFast : kParticleSpeedSlow;
    BackgroundParticle->SetMain(main);
}

Camera* GalaxyManager::TargetCamera() { return BackgroundCamera ? BackgroundCamera : CachedMainCamera(); }

void GalaxyManager::AnimateColorTo(Color target, float seconds) {
    // The test is exact and ignores alpha: a red of 0.01 still fades. Returning here leaves a fade
    // already under way to finish.
    if (IsTargetColorBlack(target)) return;
    // The background colour is read by drawing alone; with no picture there is nothing to fade.
    if (!GetWorld().GetServices().application.drawn) return;
    Camera* camera = TargetCamera();
    if (!camera) return;
    // The camera is chosen once, so changing BackgroundCamera during a fade does not redirect it.
    // Both lambdas hold the bare pointer for the whole fade, so the camera must last as long as
    // the tween.
    GetWorld().Tweens().To<Color>(
        camera->Id(), [camera] { return camera->BackgroundColor(); },
        [camera](Color c) { camera->SetBackgroundColor(c); }, target, seconds);
}

}  // namespace pm
