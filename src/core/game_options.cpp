/*
 * Applies the start-screen options to the scene. Start-up runs the custom options first,
 * deactivates the listed mechanics and then starts the selected one, so at most one is started
 * here. The name field made for the main menu is shared by GetName, which fills it from the player
 * manager, and SetName, which writes it back; both do nothing until that field exists.
 */
#include "core/game_options.h"

#include "core/game_manager.h"
#include "input/countdown_controller.h"
#include "input/game_mechanic.h"
#include "platform/base/log.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "ui/main_menu_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"

namespace pm {

void GameOptions::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
    for (class GameMechanic* mechanic : Mechanics) {
        if (mechanic) mechanic->Deactivate();
    }
    if (GameMechanic == GameMechanics::Other) return;
    const auto index = static_cast<size_t>(GameMechanic);
    // The cast to size_t turns a negative enum value into a huge index, so this single test
    // rejects both ends; Tap (1) picks Mechanics[1].
    if (index >= Mechanics.size() || !Mechanics[index]) {
        LogErrorF("GameOptions: no mechanic component for mechanic %d; none is started", static_cast<int>(index));
        return;
    }
    Mechanics[index]->Initialize(this);
}

void GameOptions::InitializeCustomOptions() {
    GameManager* hub = GetGameManager();
    if (UseCountdown) {
        if (CountdownController) {
            CountdownController->Initialize(hub);
        } else {
            LogError("GameOptions: UseCountdown is set but the scene has no countdown; the game starts without one");
        }
    }
    if (!UsePlayerName) return;
    UIPanel* menu = hub && hub->UIManager ? hub->UIManager->GetPanel(Panels::MainMenu) : nullptr;
    if (!InputFieldName || !menu) {
        LogError("GameOptions: UsePlayerName is set but there is no name field template or main menu");
        return;
    }
    mInputFieldName = &GetWorld().Instantiate(*InputFieldName, &menu->GetTransform());
    if (auto* mainMenu = dynamic_cast<MainMenuPanel*>(menu)) mainMenu->SetNameInputFieldTo(NameField());
}

TextLabel* GameOptions::NameField() const {
    if (!mInputFieldName) return nullptr;
    // The template may carry its label on the root or deeper, so the root is tried before the
    // children.
    if (auto* label = mInputFieldName->GetComponent<TextLabel>()) return label;
    return mInputFieldName->GetComponentInChildren<TextLabel>();
}

void GameOptions::GetName() {
    TextLabel* field = UsePlayerName ? NameField() : nullptr;
    GameManager* hub = GetGameManager();
    if (!field || !hub || !hub->PlayerManager) return;
    const std::string name = hub->PlayerManager->GetName();
    field->SetText(name == "Player" ? "" : name);
}

void GameOptions::SetName() {
    TextLabel* field = UsePlayerName ? NameField() : nullptr;
    GameManager* hub = GetGameManager();
    // An empty field keeps the stored name. GetName shows the default as empty, so leaving the
    // field untouched must not erase "Player".
    if (!field || field->Text().empty() || !hub || !hub->PlayerManager) return;
    hub->PlayerManager->UpdateNameData(field->Text());
}

}  // namespace pm
