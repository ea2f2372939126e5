/*
 * Connects a held button to the game's info view, and hub events to the panel's showing and
 * hiding. Press and release end in ActivateInfoView and ActivateGameView, where mIsActive drops
 * repeated calls, so the game manager hears only of changes.
 */
#include "ui/hole_info_panel.h"

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole_manager.h"
#include "platform/base/log.h"
#include "platform/world/clone_map.h"
#include "ui/custom_button.h"

namespace pm {

void HoleInfoPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonHoleInfo) {
        // The button keeps these callbacks, so they hold the panel weakly and do nothing once it
        // is gone.
        Weak<HoleInfoPanel> self(this);
        ButtonHoleInfo->Initialize(
            manager,
            [self](PointerEventData* data) {
                if (HoleInfoPanel* me = self.Get()) me->OnPointerClick(data);
            },
            [self](PointerEventData& data) {
                if (HoleInfoPanel* me = self.Get()) me->OnPointerDown(data);
            },
            [self](PointerEventData& data) {
                if (HoleInfoPanel* me = self.Get()) me->OnPointerUp(data);
            },
            true);
    }
    GameManager* gm = GetGameManager();
    bool switchedOn = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsLevelInfoButtonActive();
    // With the switch off nothing is subscribed, so no game start shows the panel. The hub check
    // keeps a second Initialize from doubling the handlers.
    if (!switchedOn || mSubscribedHub) return;
    gm->OnStartGame.Subscribe(this, &HoleInfoPanel::OnStartGame);
    gm->OnLevelFailed.Subscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnGameFinished.Subscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnLevelCompleted.Subscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnResetToMainMenu.Subscribe(this, &HoleInfoPanel::OnGameLeft);
    mSubscribedHub = gm;
}

void HoleInfoPanel::OnDestroy() {
    GameManager* gm = mSubscribedHub.Get();
    if (!gm) return;  // never subscribed, or the hub went first
    gm->OnStartGame.Unsubscribe(this, &HoleInfoPanel::OnStartGame);
    gm->OnLevelFailed.Unsubscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnGameFinished.Unsubscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnLevelCompleted.Unsubscribe(this, &HoleInfoPanel::OnGameLeft);
    gm->OnResetToMainMenu.Unsubscribe(this, &HoleInfoPanel::OnGameLeft);
}

void HoleInfoPanel::HidePanel() {
    // Safe to call from any state of the view: when the info view is not active this returns at
    // once, so several game-left events in a row do no harm.
    ActivateGameView();
    UIPanel::HidePanel();
}

void HoleInfoPanel::ActivateInfoView() {
    GameManager* gm = GetGameManager();
    // A refused press leaves mIsActive false, so the release that follows does nothing either.
    if (mIsActive || MissingManagers(gm, &GameManager::HoleManager) || gm->HoleManager->CurrentHoles.empty()) return;
    mIsActive = true;
    gm->InfoViewActive(true);
    LogInfo("Activate info view");
}

void HoleInfoPanel::ActivateGameView() {
    if (!mIsActive) return;
    // Cleared before the manager is told, so a HidePanel called in response does not come back
    // through here a second time.
    mIsActive = false;
    if (GameManager* gm = GetGameManager()) gm->InfoViewActive(false);
}

void HoleInfoPanel::RemapReferences(const CloneMap& map) {
    UIPanel::RemapReferences(map);
    map.Remap(ButtonHoleInfo);
}

}  // namespace pm
