/*
 * Runs the start menu, from showing the level and coins to launching the game. Initialize wires
 * the buttons and sets the play label up for swiping or tapping. ShowPanel subscribes to swipes
 * and refreshes the labels, and HidePanel drops the subscription, with mSwipeSubscribed keeping
 * the two in balance. A tap and a swipe meet in OnButtonClickedPlay, which saves the player's name
 * and then opens the picture book or starts the game.
 */
#include "ui/main_menu_panel.h"

#include <string>

#include "core/constants.h"
#include "core/game_manager.h"
#include "core/game_options.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "input/input_manager.h"
#include "levels/level_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/base/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "progress/player_manager.h"
#include "tutorials/tutorial_panel.h"
#include "ui/custom_button.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

namespace pm {

namespace {

void PlayClick(GameManager* gm) {
    if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
}

}  // namespace

void MainMenuPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonPlay)
        ButtonPlay->Initialize(
            manager, [this] { OnButtonClickedPlay(); }, true);
    if (ButtonSkins)
        ButtonSkins->Initialize(
            manager, [this] { OnButtonClickedSkins(); }, false);
    if (ButtonSettings)
        ButtonSettings->Initialize(
            manager, [this] { OnButtonClickedSettings(); }, true);
    if (ButtonRemoveAds)
        ButtonRemoveAds->Initialize(
            manager, [this] { OnButtonClickedRemoveAds(); }, false);
    if (ButtonPurchaseCoin)
        ButtonPurchaseCoin->Initialize(
            manager, [this] { OnButtonClickedPurchaseCoin(); }, true);

    GameManager* gm = GetGameManager();
    // Tap is the fallback when there are no game options.
    if (gm && gm->GameOptions && gm->GameOptions->GameMechanic == GameMechanics::Swipe) {
        SetPlayButtonToSwipe();
    } else {
        SetPlayButtonToTap();
    }
    if (gm) gm->OnResetToMainMenu.Subscribe(this, &MainMenuPanel::OnResetToMainMenu);
}

void MainMenuPanel::OnDestroy() {
    // The pulse loops without end, so it has to be stopped by hand.
    mPlayPulse.Kill();
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    gm->OnResetToMainMenu.Unsubscribe(this, &MainMenuPanel::OnResetToMainMenu);
    // Needed when the panel is destroyed while still shown; after HidePanel the flag is already
    // false.
    if (mSwipeSubscribed && gm->InputManager) gm->InputManager->OnSwiped.Unsubscribe(this, &MainMenuPanel::OnSwiped);
}

// Takes the label and the button out of pointer hits, so a press on them can reach what lies
// behind and become a swipe.
void MainMenuPanel::SetPlayButtonToSwipe() {
    if (TextPlayButton) {
        TextPlayButton->SetText(Constants::SWIPE_TO_PLAY);
        TextPlayButton->SetRaycastTarget(false);
    }
    if (ButtonPlay) {
        if (Image* image = ButtonPlay->Image()) image->SetRaycastTarget(false);
        ButtonPlay->SetInteractionWithoutColor(false);
    }
}

// Undoes each setting of the swipe mode. The old pulse is killed before a new one starts, so
// repeated calls don't leave two tweens scaling one label.
void MainMenuPanel::SetPlayButtonToTap() {
    if (ButtonPlay) {
        if (Image* image = ButtonPlay->Image()) image->SetRaycastTarget(true);
        ButtonPlay->SetInteractionWithoutColor(true);
    }
    if (!TextPlayButton) return;
    TextPlayButton->SetText(Constants::TAP_TO_PLAY);
    TextPlayButton->SetRaycastTarget(true);
    // The label breathes: 1 -> 1.05 in 0.2 s and back, endlessly. It runs on real time so the
    // menu still breathes behind a paused game.
    mPlayPulse.Kill();
    mPlayPulse = ScaleTo(TextPlayButton->GetTransform(), 1.05f, 0.2f).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
}

void MainMenuPanel::ShowPanel() {
    GameManager* gm = GetGameManager();
    // A reset can show the menu while it is already open. Without the flag, one swipe would then
    // call OnSwiped twice.
    if (gm && gm->InputManager && !mSwipeSubscribed) {
        gm->InputManager->OnSwiped.Subscribe(this, &MainMenuPanel::OnSwiped);
        mSwipeSubscribed = true;
    }
    // Filled in before the base shows the panel, so it doesn't open with old numbers.
    UpdateLabels();
    if (gm && gm->GameOptions) gm->GameOptions->GetName();  // the stored name in the name field
    UIPanel::ShowPanel();
}

void MainMenuPanel::HidePanel() {
    GameManager* gm = GetGameManager();
    if (gm && gm->InputManager && mSwipeSubscribed)
        gm->InputManager->OnSwiped.Unsubscribe(this, &MainMenuPanel::OnSwiped);
    // Cleared even if the input manager is missing, so the next ShowPanel subscribes afresh.
    mSwipeSubscribed = false;
    UIPanel::HidePanel();
}

// Each label depends on its own manager, so one missing manager leaves the other label working.
void MainMenuPanel::UpdateLabels() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (LevelNumber && gm->LevelManager) {
        LevelNumber->SetText("LEVEL " + std::to_string(gm->LevelManager->CurrentLevelNumber));
    }
    if (CoinCount && gm->PlayerManager) {
        CoinCount->SetText("$" + Utilities::ShortenNumber(gm->PlayerManager->GetTotalCoinCount()));
    }
}

void MainMenuPanel::OnButtonClickedPlay() {
    PlayClick(GetGameManager());
    // Done before the branch below, so the name is saved on both routes.
    UpdatePlayerName();
    // Before the second level the picture book comes first; its own play button starts the game.
    GameManager* gm = GetGameManager();
    UIPanel* book = UIManager ? UIManager->GetPanel(Panels::Tutorial) : nullptr;
    const bool firstLevels = gm && gm->LevelManager && gm->LevelManager->CurrentLevelNumber < kTutorialBeforeLevel;
    // Any other kind of panel in the tutorial slot is ignored and the game starts directly.
    if (book && firstLevels && dynamic_cast<TutorialPanel*>(book)) {
        // StartGame is not called on this route. Hiding the menu also ends its swipe listening, so
        // swipes in the book don't trigger play again.
        HidePanel();
        book->ShowPanel();
        return;
    }
    if (gm) gm->StartGame();
    HidePanel();
}

// An empty field leaves the stored name as it was.
void MainMenuPanel::UpdatePlayerName() {
    GameManager* gm = GetGameManager();
    if (mNameInputField && !mNameInputField->Text().empty() && gm && gm->PlayerManager)
        gm->PlayerManager->UpdateNameData(mNameInputField->Text());
}

void MainMenuPanel::OnButtonClickedSettings() {
    PlayClick(GetGameManager());
    if (UIManager) UIManager->GetPanel(Panels::Settings)->ShowPanel();
}

void MainMenuPanel::OnButtonClickedSkins() {
    PlayClick(GetGameManager());
    HidePanel();
}

void MainMenuPanel::OnButtonClickedRemoveAds() { LogDebug("Remove Ads"); }

// Presses that land on the menu are passed on to the input manager, and OnPointerUp passes on the
// matching release, so it sees the whole gesture.
void MainMenuPanel::OnPointerDown(PointerEventData& data) {
    GameManager* gm = GetGameManager();
    if (gm && gm->InputManager) gm->InputManager->Touched(data);
}

void MainMenuPanel::OnPointerUp(PointerEventData& data) {
    GameManager* gm = GetGameManager();
    if (gm && gm->InputManager) gm->InputManager->TouchEnd(data);
}

// Going through ShowPanel restores the swipe subscription that HidePanel dropped.
void MainMenuPanel::OnResetToMainMenu() { ShowPanel(); }

// A swipe takes the full play route, including the click sound, the name and the picture book.
void MainMenuPanel::OnSwiped() { OnButtonClickedPlay(); }

}  // namespace pm
