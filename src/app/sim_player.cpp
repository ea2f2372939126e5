#include "app/sim_player.h"

#include <array>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/base/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "progress/player_manager.h"
#include "ui/custom_button.h"
#include "ui/custom_toggle.h"
#include "ui/hud_panel.h"
#include "ui/incremental_custom_button.h"
#include "ui/incremental_panel.h"
#include "ui/incremental_ui.h"
#include "ui/main_menu_panel.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"

namespace pm {

namespace {

template <class PanelT>
PanelT* PanelOf(GameApp& app, Panels panel) {
    GameManager* gm = app.Hub();
    if (!gm || !gm->UIManager) return nullptr;
    return static_cast<PanelT*>(gm->UIManager->GetPanel(panel));
}

std::optional<Vec2> ScreenCentre(const GameObject& element, const ScreenInfo& screen) {
    const auto* rect = element.GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect(screen).Center();
}

// True when `hit` is `element` or lies below it: a press there reaches the element's handlers.
bool IsWithin(const GameObject* hit, const GameObject& element) {
    if (!hit) return false;
    for (const Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        if (t == &element.GetTransform()) return true;
    }
    return false;
}

}  // namespace

void SimPlayer::BeforeFrame() {
    PointerInput& input = mApp.Input();
    if (mFingerDown) {
        input.OnPointerUp(0, mFingerAt);
        mFingerDown = false;
        return;  // the next press goes down on the following frame, as a lifted finger would
    }
    while (!mQueue.empty()) {
        Press press = mQueue.front();
        mQueue.pop_front();
        Vec2 at = press.pixels;
        if (!press.element.Id().IsNull()) {
            GameObject* element = press.element.Get();
            auto centre = element ? ScreenCentre(*element, mApp.Screen()) : std::nullopt;
            if (!centre) continue;  // gone meanwhile: that press is dropped
            at = *centre;
        }
        mFingerAt = at;
        input.OnPointerDown(0, mFingerAt);
        mFingerDown = true;
        return;
    }
}

void SimPlayer::Tap(Vec2 viewport) {
    mQueue.push_back({{}, mApp.Screen().ViewportToPixels(viewport)});
    ++mTaps;
}

bool SimPlayer::CanPress(const GameObject& control) const {
    if (!control.ActiveInHierarchy() || !CanvasGroup::InteractableAt(control)) return false;
    const EventSystem* events = EventSystem::Current(mApp.GetWorld());
    auto centre = ScreenCentre(control, mApp.Screen());
    return events && centre && IsWithin(events->Raycast(*centre), control);
}

bool SimPlayer::PressElement(GameObject* element) {
    if (!element || !CanPress(*element)) return false;
    mQueue.push_back({element, {}});
    return true;
}

bool SimPlayer::PressPlay() { return PressElement(PlayControl()); }

GameObject* SimPlayer::PlayControl() const {
    auto* menu = PanelOf<MainMenuPanel>(mApp, Panels::MainMenu);
    return menu && menu->ButtonPlay ? &menu->ButtonPlay->Object() : nullptr;
}

GameObject* SimPlayer::UpgradeControl(IncrementalType type) const {
    IncrementalUI* upgrade = UpgradeButton(type);
    return upgrade && upgrade->mIncrementalButton ? &upgrade->mIncrementalButton->Object() : nullptr;
}

GameObject* SimPlayer::MergeControl() const {
    auto* panel = PanelOf<IncrementalPanel>(mApp, Panels::Incremental);
    return panel && panel->ButtonMerge ? &panel->ButtonMerge->Object() : nullptr;
}

IncrementalUI* SimPlayer::UpgradeButton(IncrementalType type) const {
    auto* panel = PanelOf<IncrementalPanel>(mApp, Panels::Incremental);
    if (!panel) return nullptr;
    for (IncrementalUI* button : panel->IncrementalUIList) {
        if (button && button->mIncrementalType == type) return button;
    }
    return nullptr;
}

bool SimPlayer::Buy(IncrementalType type) {
    IncrementalUI* upgrade = UpgradeButton(type);
    if (!upgrade || !upgrade->IsButtonInteractable()) return false;
    return PressElement(UpgradeControl(type));
}

int SimPlayer::MergePrice() const {
    auto* panel = PanelOf<IncrementalPanel>(mApp, Panels::Incremental);
    if (!panel || !panel->ButtonMerge || !panel->IsMergeButtonShown()) return -1;
    const CustomButton& button = *panel->ButtonMerge;
    // Pressed only once it has slid in: a finger on a moving button misses it.
    const auto* rect = button.Object().GetComponent<RectTransform>();
    if (!rect || rect->AnchoredPosition().y != IncrementalPanel::kMergeShownY) return -1;
    if (!button.IsInteractable() || !CanPress(button.Object())) return -1;
    return panel->GetCost();
}

bool SimPlayer::Merge() {
    if (MergePrice() < 0) return false;
    return PressElement(MergeControl());
}

void SimPlayer::Settings(bool sound, bool vibration) {
    GameManager* gm = mApp.Hub();
    auto* settings = PanelOf<SettingsPanel>(mApp, Panels::Settings);
    if (!gm || !settings) return;
    // The settings button of whichever screen is up: the main menu before play, the HUD after.
    CustomButton* open = nullptr;
    if (auto* menu = PanelOf<MainMenuPanel>(mApp, Panels::MainMenu);
        menu && menu->ButtonSettings && CanPress(menu->ButtonSettings->Object())) {
        open = menu->ButtonSettings;
    } else if (auto* hud = PanelOf<HudPanel>(mApp, Panels::Hud); hud && hud->ButtonSettings) {
        open = hud->ButtonSettings;
    }
    if (!open || !PressElement(&open->Object())) {
        LogInfoF("sim: the settings button is not on screen; settings unchanged");
        return;
    }
    // The panel's controls are pressed once it is open; each press is checked when its turn comes.
    const bool soundOn = gm->SoundManager && gm->SoundManager->IsSoundOn;
    const bool vibrationOn = gm->VibrationsManager && gm->VibrationsManager->IsVibrationOn;
    if (settings->ToggleSound && soundOn != sound) mQueue.push_back({&settings->ToggleSound->Object(), {}});
    if (settings->ToggleVibration && vibrationOn != vibration) {
        mQueue.push_back({&settings->ToggleVibration->Object(), {}});
    }
    if (settings->ButtonClose) mQueue.push_back({&settings->ButtonClose->Object(), {}});
}

void SimPlayer::SetSound(bool on) {
    GameManager* gm = mApp.Hub();
    Settings(on, gm && gm->VibrationsManager ? gm->VibrationsManager->IsVibrationOn : true);
}

void SimPlayer::SetVibration(bool on) {
    GameManager* gm = mApp.Hub();
    Settings(gm && gm->SoundManager ? gm->SoundManager->IsSoundOn : true, on);
}

int SimPlayer::Coins() const {
    GameManager* gm = mApp.Hub();
    return gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
}

void GreedyBot::Think(double gameSeconds) {
    if (mPlayer.IsBusy()) return;  // the last presses have not landed yet
    // The upgrade row, cheapest coin purchase first; the merge button is one more choice.
    constexpr std::array<IncrementalType, 4> kChoices = {IncrementalType::HoleAdd, IncrementalType::Income,
                                                         IncrementalType::DropSpeed, IncrementalType::NewGalaxy};
    const int coins = mPlayer.Coins();
    int bestPrice = -1;
    IncrementalType best = IncrementalType::HoleAdd;
    IncrementalUI* video = nullptr;
    for (IncrementalType type : kChoices) {
        IncrementalUI* button = mPlayer.UpgradeButton(type);
        if (!button || !button->IsButtonInteractable()) continue;
        if (button->PurchaseType() == PurchaseTypes::Rewarded) {
            if (!video) video = button;
            continue;
        }
        const int price = button->GetNeededMoney();
        if (price > coins) continue;
        if (bestPrice < 0 || price < bestPrice) {
            bestPrice = price;
            best = type;
        }
    }
    const int merge = mPlayer.MergePrice();
    if (merge >= 0 && merge <= coins && (bestPrice < 0 || merge <= bestPrice)) {
        mPlayer.Merge();
    } else if (bestPrice >= 0) {
        mPlayer.Buy(best);
    } else if (video && gameSeconds - mLastVideoAt >= kSecondsBetweenVideos) {
        if (mPlayer.Buy(video->mIncrementalType)) mLastVideoAt = gameSeconds;
    }
}

}  // namespace pm
