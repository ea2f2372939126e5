/*
 * Ties two toggles and a close button to the sound and vibration managers, whose flags hold the
 * real settings. Showing the panel copies those flags into the toggles; a click then changes the
 * flag through its manager and redraws the background and state word from the toggle. Initialize
 * must run first, since it registers the click handlers and finds the background images that the
 * redraw uses.
 */
#include "ui/settings_panel.h"

#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"

namespace pm {

namespace {

// The first image among the toggle's children (not its own).
Image* ChildBackground(CustomToggle* toggle) {
    if (!toggle) return nullptr;
    // The search starts at each child because the toggle's own object may carry an image too,
    // which must not be switched off with the state.
    for (Transform* child : toggle->GetTransform().Children()) {
        if (Image* image = child->Object().GetComponentInChildren<Image>(true)) return image;
    }
    return nullptr;
}

// The background while off, and the state word, so a switch reads the same to every eye.
void ShowState(Image* background, TextLabel* state, const CustomToggle* toggle) {
    if (!toggle) return;
    if (background) background->Object().SetActive(!toggle->IsOn());
    if (state) state->SetText(toggle->IsOn() ? "ON" : "OFF");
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
    // Looked up once and kept. A missing toggle or image gives null, which ShowState accepts.
    mToggleSoundBg = ChildBackground(ToggleSound);
    mToggleVibrationBg = ChildBackground(ToggleVibration);
}

void SettingsPanel::ShowPanel() {
    // Refreshed before the canvas group opens, so the panel does not appear with the state of its
    // last visit.
    InitializeToggles();
    UIPanel::ShowPanel();
}

void SettingsPanel::InitializeToggles() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    // Set without notifying, because the click handler flips the stored flag: a notification here
    // would reverse the setting that is being displayed.
    if (ToggleSound && gm->SoundManager) ToggleSound->SetIsOnWithoutNotify(gm->SoundManager->IsSoundOn);
    if (ToggleVibration && gm->VibrationsManager) {
        ToggleVibration->SetIsOnWithoutNotify(gm->VibrationsManager->IsVibrationOn);
    }
    ShowState(mToggleSoundBg, ToggleSoundState, ToggleSound);
    ShowState(mToggleVibrationBg, ToggleVibrationState, ToggleVibration);
}

void SettingsPanel::OnButtonClickedClose() {
    GameManager* gm = GetGameManager();
    if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    HidePanel();
    // Without a game manager the panel still closes; only the sound and the resuming of play drop
    // out.
    if (gm) gm->UnpauseGame();
}

void SettingsPanel::OnToggleClickedSound() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm, &GameManager::SoundManager)) return;
    // Click first, so switching sound off is still heard.
    gm->SoundManager->PlayClickSound(ClickSounds::Click);
    // The flag is inverted, not copied from the toggle, so the two agree only if they agreed
    // before the click. InitializeToggles sets that up at each showing.
    gm->SoundManager->IsSoundOn = !gm->SoundManager->IsSoundOn;
    gm->SoundManager->SaveSoundChangeState();
    ShowState(mToggleSoundBg, ToggleSoundState, ToggleSound);
}

void SettingsPanel::OnToggleClickedVibration() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    if (gm->VibrationsManager) gm->VibrationsManager->ToggleVibration();
    ShowState(mToggleVibrationBg, ToggleVibrationState, ToggleVibration);
}

}  // namespace pm
