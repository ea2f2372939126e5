// SettingsPanel: the sound and vibration switches and a close button that resumes play.
// Each switch shows its background image while it is off, and reads "ON" or "OFF".
#pragma once

#include "ui/ui_panel.h"

namespace pm {

class CustomButton;
class CustomToggle;
class Image;
class TextLabel;

class SettingsPanel final : public UIPanel {
    PM_COMPONENT(SettingsPanel)
public:
    using UIPanel::Initialize;

    // --- Set in the scene ---
    CustomButton* ButtonClose = nullptr;
    CustomToggle* ToggleSound = nullptr;
    CustomToggle* ToggleVibration = nullptr;
    // The switches' state words, "ON" / "OFF" (optional).
    TextLabel* ToggleSoundState = nullptr;
    TextLabel* ToggleVibrationState = nullptr;

    void Initialize(class UIManager* manager) override;
    void ShowPanel() override;

    // Each switch from the stored setting; each background shown exactly while its switch is
    // off, each state word saying which.
    void InitializeToggles();

    void OnButtonClickedClose();
    void OnToggleClickedSound();
    void OnToggleClickedVibration();

private:
    Image* mToggleSoundBg = nullptr;
    Image* mToggleVibrationBg = nullptr;
};

}  // namespace pm
