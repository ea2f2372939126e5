#include "ui/settings_panel.h"

#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/ui/image.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"

namespace pm {

namespace {

// The first image among the toggle's children (not its own).
Image* ChildBackground(CustomToggle* toggle) {
    if (!toggle) return nullptr;
    for (Transform* child : toggle->GetTransform().Children()) {
        if (Image* image = child->Object().GetComponentInChildren<Image>(true)) return image;
    }
    return nullptr;
}

void ShowWhenOff(Image* background, const CustomToggle* toggle) {
    if (background && toggle) background->Object().SetActive(!toggle->IsOn());
}

}  // namespace

void SettingsPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonClose)
        ButtonClose->Initialize(
            manager, [this] { OnButtonClickedClose(); }, true);
    if (ToggleSound)
        ToggleSound->Initialize(
            manager, [this] { OnToggleClickedSound(); }, true);
    if (ToggleVibration)
        ToggleVibration->Initialize(
            manager, [this] { OnToggleClickedVibration(); }, true);
    mToggleSoundBg = ChildBackground(ToggleSound);
    mToggleVibrationBg = ChildBackground(ToggleVibration);
}

void SettingsPanel::ShowPanel() {
    InitializeToggles();
    UIPanel::ShowPanel();
}

void SettingsPanel::InitializeToggles() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (ToggleSound && gm->SoundManager) ToggleSound->SetIsOnWithoutNotify(gm->SoundManager->IsSoundOn);
    if (ToggleVibration && gm->VibrationsManager) {
        ToggleVibration->SetIsOnWithoutNotify(gm->VibrationsManager->IsVibrationOn);
    }
    ShowWhenOff(mToggleSoundBg, ToggleSound);
    ShowWhenOff(mToggleVibrationBg, ToggleVibration);
}

void SettingsPanel::OnButtonClickedClose() {
    GameManager* gm = GetGameManager();
    if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    HidePanel();
    if (gm) gm->UnpauseGame();
}

void SettingsPanel::OnToggleClickedSound() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::SoundManager)) return;
    // Click first, so switching sound off is still heard.
    gm->SoundManager->PlayClickSound(ClickSounds::Click);
    gm->SoundManager->IsSoundOn = !gm->SoundManager->IsSoundOn;
    gm->SoundManager->SaveSoundChangeState();
    ShowWhenOff(mToggleSoundBg, ToggleSound);
}

void SettingsPanel::OnToggleClickedVibration() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    if (gm->VibrationsManager) gm->VibrationsManager->ToggleVibration();
    ShowWhenOff(mToggleVibrationBg, ToggleVibration);
}

}  // namespace pm
