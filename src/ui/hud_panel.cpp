/*
 * Keeps the in-play labels, spawn bar, first-touch guide and booster buttons in step with the game
 * by listening to manager events. Initialize subscribes the handlers, and OnDestroy must undo the
 * same set. Apart from the info-view flag, the manager events' arguments are ignored and the
 * managers are read again, so a label is rebuilt from current values rather than adjusted. Game
 * start and the end of the info view lead to ShowPanel, while finishing, resetting and opening the
 * info view lead to HidePanel. Presses pass to the input manager, and an accepted press also
 * closes the guide.
 */
#include "ui/hud_panel.h"

#include <string>

#include "boosters/booster_base.h"
#include "boosters/booster_button.h"
#include "boosters/booster_manager.h"
#include "boosters/booster_timer.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "holes/hole_manager.h"
#include "input/input_manager.h"
#include "levels/galaxy_manager.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "ui/custom_button.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"
#include "util/utilities.h"

namespace pm {

void HudPanel::Initialize(class UIManager* manager) {
    UIPanel::Initialize(manager);
    if (ButtonSettings)
        ButtonSettings->Initialize(
            manager, [this] { OnButtonClickedSettings(); }, true);
    for (BoosterButton* button : BoosterButtons) {
        // Booster buttons start hidden; their boosters show them.
        if (!button) continue;
        // The click handler holds a weak handle, so a click that arrives after the button is gone
        // finds null, and so no helper, and does nothing.
        Weak<BoosterButton> weak(button);
        button->Initialize(
            manager,
            [weak] {
                BoosterButton* b = weak.Get();
                if (BoosterButtonHelper* helper = b ? b->BoosterButtonHelper() : nullptr) helper->OnButtonClicked();
            },
            false);
    }
    GameManager* gm = GetGameManager();
    for (BoosterTimer* timer : BoosterTimers) {
        if (timer) timer->Initialize(gm);
    }
    // Fills the rate label once at start-up. UpdateLabels leaves this label alone, so later
    // changes come from the event handlers subscribed below.
    UpdateShallowSpeedText();

    if (MissingManagers(gm)) return;
    gm->OnStartGame.Subscribe(this, &HudPanel::OnStartGame);
    gm->OnGameFinished.Subscribe(this, &HudPanel::OnGameFinished);
    gm->OnResetToMainMenu.Subscribe(this, &HudPanel::OnResetToMainMenu);
    gm->OnInfoViewActive.Subscribe(this, &HudPanel::OnInfoViewActive);
    if (gm->PlayerManager) gm->PlayerManager->OnCoinCountChanged.Subscribe(this, &HudPanel::OnCoinCountChanged);
    if (gm->IncrementalManager)
        gm->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &HudPanel::OnIncrementalUpgraded);
    if (gm->PixelObjectManager) {
        gm->PixelObjectManager->OnPixelsSpeedUp.Subscribe(this, &HudPanel::OnPixelsSpeedUp);
        gm->PixelObjectManager->OnPixelCreated.Subscribe(this, &HudPanel::OnPixelCreated);
    }
    if (gm->GalaxyManager) {
        gm->GalaxyManager->OnGalaxyChanged.Subscribe(this, &HudPanel::OnGalaxyChanged);
        // Held weakly so that OnDestroy can unsubscribe from the very manager used here, or skip
        // it if it has been destroyed first.
        mGalaxy = gm->GalaxyManager;
    }
    // Before the booster manager starts: its list answers GetBooster already.
    if (gm->BoosterManager) {
        SubscribeBoosters(*gm->BoosterManager, true);
        mBoosters = gm->BoosterManager;
    }
}

// One list of types serves both directions, so whatever Initialize subscribes, OnDestroy also
// unsubscribes; a type added here is covered in both. A type for which the manager returns no
// booster is skipped.
void HudPanel::SubscribeBoosters(BoosterManager& boosters, bool subscribe) {
    for (BoosterType type : {BoosterType::Power, BoosterType::Fever, BoosterType::Income, BoosterType::AutoTap,
                             BoosterType::SpeedUp, BoosterType::GoldenFish}) {
        BoosterBase* booster = boosters.GetBooster(type);
        if (!booster) continue;
        if (subscribe) {
            booster->OnActive.Subscribe(this, &HudPanel::OnBoosterActive);
            booster->OnDeactive.Subscribe(this, &HudPanel::OnBoosterDeactive);
        } else {
            booster->OnActive.Unsubscribe(this, &HudPanel::OnBoosterActive);
            booster->OnDeactive.Unsubscribe(this, &HudPanel::OnBoosterDeactive);
        }
    }
}

void HudPanel::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    gm->OnStartGame.Unsubscribe(this, &HudPanel::OnStartGame);
    gm->OnGameFinished.Unsubscribe(this, &HudPanel::OnGameFinished);
    gm->OnResetToMainMenu.Unsubscribe(this, &HudPanel::OnResetToMainMenu);
    gm->OnInfoViewActive.Unsubscribe(this, &HudPanel::OnInfoViewActive);
    if (gm->PlayerManager) gm->PlayerManager->OnCoinCountChanged.Unsubscribe(this, &HudPanel::OnCoinCountChanged);
    if (gm->IncrementalManager)
        gm->IncrementalManager->OnIncrementalUpgraded.Unsubscribe(this, &HudPanel::OnIncrementalUpgraded);
    if (gm->PixelObjectManager) {
        gm->PixelObjectManager->OnPixelsSpeedUp.Unsubscribe(this, &HudPanel::OnPixelsSpeedUp);
        gm->PixelObjectManager->OnPixelCreated.Unsubscribe(this, &HudPanel::OnPixelCreated);
    }
    if (GalaxyManager* galaxy = mGalaxy.Get()) galaxy->OnGalaxyChanged.Unsubscribe(this, &HudPanel::OnGalaxyChanged);
    if (BoosterManager* boosters = mBoosters.Get()) SubscribeBoosters(*boosters, false);
}

// Labels and guide are set before the base shows the panel. Since this also runs when the info
// view closes, a guide dismissed by an earlier press comes back then and stays until the next
// accepted press.
void HudPanel::ShowPanel() {
    UpdateLabels();
    ActivateGuide();
    UIPanel::ShowPanel();
}

void HudPanel::HidePanel() { UIPanel::HidePanel(); }

void HudPanel::UpdateLabels() {
    GameManager* gm = GetGameManager();
    if (MissingManagers(gm)) return;
    if (CoinCount && gm->PlayerManager) OnCoinCountChanged(0);
    if (LevelNumber && gm->LevelManager) {
        LevelNumber->SetText("LEVEL " + std::to_string(gm->LevelManager->CurrentLevelNumber));
    }
}

void HudPanel::UpdateShallowSpeedText() {
    GameManager* gm = GetGameManager();
    if (!TextShallowSpeed || MissingManagers(gm, &GameManager::HoleManager)) return;
    TextShallowSpeed->SetText("$" + Utilities::ShortenNumber(gm->HoleManager->ShownSpeedPerSecond()) + "/sec");
}

void HudPanel::AnimateShallowSpeedText() {
    if (!TextShallowSpeed) return;
    Transform& label = TextShallowSpeed->GetTransform();
    Transform* at = &label;
    ScaleTo(label, kPulseScale, kPulseSeconds).OnComplete([at] { ScaleTo(*at, 1.0f, kPulseSeconds); });
}

void HudPanel::PulseCoinCount() {
    if (!CoinCount) return;
    Transform& label = CoinCount->GetTransform();
    Transform* at = &label;
    // Stops a pulse in either half, including the return started by OnComplete, so that an old
    // shrink does not pull against the new growth. The new pulse begins from whatever scale the
    // label had reached.
    KillTweens(label);
    // Real-time updates let the pulse finish while OnButtonClickedSettings holds the time scale at
    // 0.
    ScaleTo(label, kCoinPulseScale, kCoinPulseUpSeconds).SetUpdate(true).OnComplete([at] {
        ScaleTo(*at, 1.0f, kCoinPulseDownSeconds).SetUpdate(true);
    });
}

// Turns the guides off first, so at most one is on afterwards. The lookup is checked: even with
// GuideType None, index 2, SwipeGuides needs three entries or at() throws, though the third may be
// null.
void HudPanel::ActivateGuide() {
    for (GameObject* guide : SwipeGuides) {
        if (guide) guide->SetActive(false);
    }
    if (GameObject* guide = SwipeGuides.at(static_cast<size_t>(GuideType))) guide->SetActive(true);
}

void HudPanel::CloseGuide() {
    GameObject* guide = SwipeGuides.at(static_cast<size_t>(GuideType));
    if (guide && guide->ActiveSelf()) guide->SetActive(false);
}

// The enum value is the index, so BoosterButtons must keep the order of BoosterType. A null entry
// or a button without a helper is passed over without an error.
void HudPanel::ShowBoosterButton(BoosterType type) {
    BoosterButton* button = BoosterButtons.at(static_cast<size_t>(type));
    if (BoosterButtonHelper* helper = button ? button->BoosterButtonHelper() : nullptr) helper->Show();
}

void HudPanel::HideBoosterButton(BoosterType type) {
    BoosterButton* button = BoosterButtons.at(static_cast<size_t>(type));
    if (BoosterButtonHelper* helper = button ? button->BoosterButtonHelper() : nullptr) helper->Hide();
}

void HudPanel::OnPointerDown(PointerEventData& data) {
    GameManager* gm = GetGameManager();
    // While input is not interactable the press is dropped before CloseGuide, so the guide stays
    // up.
    if (MissingManagers(gm, &GameManager::InputManager) || !gm->InputManager->Interactable) return;
    gm->InputManager->Touched(data);
    CloseGuide();
}

void HudPanel::OnPointerUp(PointerEventData& data) {
    GameManager* gm = GetGameManager();
    // There is no Interactable test here: a touch that began while input was allowed must still be
    // ended after it is switched off.
    if (gm && gm->InputManager) gm->InputManager->TouchEnd(data);
}

void HudPanel::OnStartGame() { ShowPanel(); }
void HudPanel::OnGameFinished() { HidePanel(); }
void HudPanel::OnResetToMainMenu() { HidePanel(); }

void HudPanel::OnInfoViewActive(bool isActive) {
    if (isActive) {
        HidePanel();
    } else {
        ShowPanel();
    }
}

void HudPanel::OnCoinCountChanged(int /*coins*/) {
    GameManager* gm = GetGameManager();
    if (!CoinCount || MissingManagers(gm, &GameManager::PlayerManager)) return;
    CoinCount->SetText("$" + Utilities::ShortenNumber(gm->PlayerManager->GetTotalCoinCount()));
}

void HudPanel::OnIncrementalUpgraded(IncrementalType /*type*/) { UpdateShallowSpeedText(); }

void HudPanel::OnPixelsSpeedUp(bool /*isSpeedUp*/) {
    UpdateShallowSpeedText();  // the PixelObjectManager holds the state the rate reads
}

void HudPanel::OnPixelCreated(int /*path*/) {
    // The fill only feeds the picture: a run nothing draws leaves the bar still.
    if (!GetWorld().GetServices().application.drawn) return;
    GameManager* gm = GetGameManager();
    if (!ProgressSpawnBar || MissingManagers(gm, &GameManager::IncrementalManager)) return;
    // The DropSpeed value is used as a duration: a value of 2 fills the bar from 0 to 1 in 2
    // seconds, at an even rate because the easing is linear.
    float seconds = gm->IncrementalManager->GetIncrementalValue(IncrementalType::DropSpeed);
    Image* bar = ProgressSpawnBar;
    // Each new object starts a fresh fill from 0; a fill still running is left to finish.
    GetWorld()
        .Tweens()
        .To<float>(
            bar->Id(), [] { return 0.0f; }, [bar](float fill) { bar->SetFillAmount(fill); }, 1.0f, seconds)
        .SetEase(Ease::Linear);
}

void HudPanel::OnGalaxyChanged() { UpdateShallowSpeedText(); }
void HudPanel::OnBoosterActive(float /*time*/) { UpdateShallowSpeedText(); }
void HudPanel::OnBoosterDeactive() { UpdateShallowSpeedText(); }

void HudPanel::OnButtonClickedSettings() {
    GameManager* gm = GetGameManager();
    if (gm && gm->SoundManager) gm->SoundManager->PlayClickSound(ClickSounds::Click);
    if (UIManager) UIManager->GetPanel(Panels::Settings)->ShowPanel();
    // Play stands still until the settings panel's close button unpauses.
    GetWorld().GetTime().timeScale = 0.0f;
}

}  // namespace pm
