/*
 * Plays the game with one simulated finger. Requests such as Buy, Merge or Tap put a press into a
 * queue, and BeforeFrame, called before each game frame, turns the queue into pointer-down and
 * pointer-up events. Buttons are looked up afresh from the game's panels for each request and
 * usually must be visible and reachable before they are queued. GreedyBot sits on top: Think reads
 * prices and coins through SimPlayer and queues at most one press per call, so its purchases go
 * through the same buttons.
 */
#include "app/sim_player.h"

#include <array>

#include "app/game_app.h"
#include "boosters/booster_base.h"
#include "boosters/booster_button.h"
#include "boosters/booster_manager.h"
#include "boosters/booster_panel.h"
#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "platform/base/log.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "progress/player_manager.h"
#include "tutorials/tutorial_panel.h"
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

// The cast is unchecked, so PanelT must be the class registered under `panel`. Null when the hub
// or its UI manager is missing.
template <class PanelT>
PanelT* PanelOf(GameApp& app, Panels panel) {
    GameManager* gm = app.Hub();
    if (MissingManagers(gm, &GameManager::UIManager)) return nullptr;
    return static_cast<PanelT*>(gm->UIManager->GetPanel(panel));
}

// In screen pixels; empty for an element without a RectTransform.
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

// Makes at most one pointer change per call: down in one, up in the next. Three queued taps
// therefore take six calls, with presses in the first, third and fifth.
void SimPlayer::BeforeFrame() {
    PointerInput& input = mApp.Input();
    // Waits for an idle finger and an empty queue, so the book's Play never overtakes earlier
    // presses. If it is queued here, it goes down in this same call.
    if (mPlayThroughBook && !mFingerDown && mQueue.empty()) PressBookPlay();
    if (mFingerDown) {
        // Lifted where it went down, even if the button has moved since.
        input.OnPointerUp(0, mFingerAt);
        mFingerDown = false;
        return;  // the next press goes down on the following frame, as a lifted finger would
    }
    while (!mQueue.empty()) {
        Press press = mQueue.front();
        mQueue.pop_front();
        Vec2 at = press.pixels;
        // A null id marks a plain tap with its own pixels. Testing the id, not Get(), tells such a
        // tap from an element that has since gone, which would otherwise be pressed at pixel zero.
        if (!press.element.Id().IsNull()) {
            GameObject* element = press.element.Get();
            // The position is worked out now, not when the press was queued, because panels can
            // move in between.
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
    // The viewport fractions become pixels at once. Only these taps are counted in mTaps, not
    // presses on buttons.
    mQueue.push_back({{}, mApp.Screen().ViewportToPixels(viewport)});
    ++mTaps;
}

// The ray through the control's centre must hit the control or one of its children, so a button
// covered by another panel is refused even though it is active.
bool SimPlayer::CanPress(const GameObject& control) const {
    if (!control.ActiveInHierarchy() || !CanvasGroup::InteractableAt(control)) return false;
    const EventSystem* events = EventSystem::Current(mApp.GetWorld());
    auto centre = ScreenCentre(control, mApp.Screen());
    return events && centre && IsWithin(events->Raycast(*centre), control);
}

// True means the press was queued. CanPress is not asked again when its turn comes; BeforeFrame
// only needs the element to still have a centre.
bool SimPlayer::PressElement(GameObject* element) {
    if (!element || !CanPress(*element)) return false;
    mQueue.push_back({element, {}});
    return true;
}

bool SimPlayer::PressPlay() {
    if (!PressElement(PlayControl())) return false;
    // The main menu may open the tutorial book instead of starting the game, so BeforeFrame keeps
    // looking for the book's own Play button until this is cleared.
    mPlayThroughBook = true;
    return true;
}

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

GameObject* SimPlayer::BookPlayControl() const {
    GameManager* gm = mApp.Hub();
    // dynamic_cast gives null if the panel is of another class, which counts as no book.
    auto* book =
        dynamic_cast<TutorialPanel*>(gm && gm->UIManager ? gm->UIManager->GetPanel(Panels::Tutorial) : nullptr);
    return book && book->IsWaitingForPlay() && book->ButtonPlay ? &book->ButtonPlay->Object() : nullptr;
}

void SimPlayer::PressBookPlay() {
    GameManager* gm = mApp.Hub();
    if (!gm || gm->isGameStarted) {
        mPlayThroughBook = false;  // the menu started the game itself, or the book already did
        return;
    }
    auto* book = dynamic_cast<TutorialPanel*>(gm->UIManager ? gm->UIManager->GetPanel(Panels::Tutorial) : nullptr);
    // The flag stays set, so BeforeFrame tries again on a later call.
    if (!book || !book->IsWaitingForPlay() || !book->ButtonPlay) return;  // still sliding in
    if (PressElement(&book->ButtonPlay->Object())) mPlayThroughBook = false;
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
    // The button's own state is asked first; PressElement then checks that a finger can reach it.
    if (!upgrade || !upgrade->IsButtonInteractable()) return false;
    return PressElement(UpgradeControl(type));
}

// The price of a merge that can be pressed now, or -1. Zero would be a real price, so callers test
// for a negative value. Coins on hand are not compared here.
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

// Takes the wanted state of both settings and queues a whole visit to the panel: open, the toggles
// that differ, close. With both on, Settings(false, true) queues open, ToggleSound, close.
void SimPlayer::Settings(bool sound, bool vibration) {
    GameManager* gm = mApp.Hub();
    auto* settings = PanelOf<SettingsPanel>(mApp, Panels::Settings);
    if (MissingManagers(gm) || !settings) return;
    // The settings button of whichever screen is up: the main menu before play, the HUD after.
    CustomButton* open = nullptr;
    // The menu's button is taken only if it can be pressed; otherwise the HUD's is tried, and
    // PressElement decides whether that one is reachable.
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
    // Queued directly, because PressElement would refuse controls of a panel that has not opened
    // yet. The toggle flips the setting, so it is pressed only when the state differs.
    if (settings->ToggleSound && soundOn != sound) mQueue.push_back({&settings->ToggleSound->Object(), {}});
    if (settings->ToggleVibration && vibrationOn != vibration) {
        mQueue.push_back({&settings->ToggleVibration->Object(), {}});
    }
    if (settings->ButtonClose) mQueue.push_back({&settings->ButtonClose->Object(), {}});
}

void SimPlayer::SetSound(bool on) {
    GameManager* gm = mApp.Hub();
    // Passes the current vibration state along so that its toggle is not pressed.
    Settings(on, gm && gm->VibrationsManager ? gm->VibrationsManager->IsVibrationOn : true);
}

void SimPlayer::SetVibration(bool on) {
    GameManager* gm = mApp.Hub();
    Settings(gm && gm->SoundManager ? gm->SoundManager->IsSoundOn : true, on);
}

BoosterPanel* SimPlayer::OpenOffer(BoosterType type) const {
    // Relies on the booster panels following SpeedUpBooster in the same order as BoosterType: type
    // 2 is the panel two places after it. Reordering either enum breaks this.
    const auto panel = static_cast<Panels>(static_cast<int>(Panels::SpeedUpBooster) + static_cast<int>(type));
    auto* offer = PanelOf<BoosterPanel>(mApp, panel);
    return offer && offer->IsShown() ? offer : nullptr;
}

BoosterButtonHelper* SimPlayer::ShownBoosterButton(BoosterType type) const {
    auto* hud = PanelOf<HudPanel>(mApp, Panels::Hud);
    // The HUD's list is indexed by the enum's value, so its order must match BoosterType as well.
    const auto index = static_cast<size_t>(type);
    if (!hud || index >= hud->BoosterButtons.size() || !hud->BoosterButtons[index]) return nullptr;
    BoosterButton& button = *hud->BoosterButtons[index];
    return CanPress(button.Object()) ? button.BoosterButtonHelper() : nullptr;
}

// An offer's claim button and the HUD's booster button are separate controls; fromPanel picks one,
// with no fallback to the other.
bool SimPlayer::ClaimBooster(BoosterType type, bool fromPanel) {
    if (fromPanel) {
        BoosterPanel* offer = OpenOffer(type);
        return offer && offer->ClaimButton && PressElement(&offer->ClaimButton->Object());
    }
    BoosterButtonHelper* helper = ShownBoosterButton(type);
    return helper && PressElement(&helper->Object());
}

bool SimPlayer::NoThanks(BoosterType type) {
    // False can also mean "not yet": the offer is open but its button is still growing, and a
    // later call may succeed.
    BoosterPanel* offer = OpenOffer(type);
    if (!offer || !offer->NoThanksButton) return false;
    // Pressed only once it has grown in: a finger misses a button that is still growing.
    if (offer->NoThanksButton->GetTransform().LocalScale().x < 1.0f) return false;
    return PressElement(&offer->NoThanksButton->Object());
}

int SimPlayer::RunningTimedBoosters() const {
    GameManager* gm = mApp.Hub();
    if (!gm || !gm->BoosterManager) return 0;
    int running = 0;
    for (const BoosterBase* booster : gm->BoosterManager->Boosters) {
        if (booster && booster->HasTimer && booster->IsRunning()) ++running;
    }
    return running;
}

// The cheapest coin price among the pressable purchases, or -1 if there are none. With a merge at
// 300 and Income at 120 it gives 120. GreedyBot uses it to avoid spending on boosters what the
// next upgrade needs.
int SimPlayer::NextUpgradePrice() const {
    int best = MergePrice();
    for (IncrementalType type :
         {IncrementalType::HoleAdd, IncrementalType::Income, IncrementalType::DropSpeed, IncrementalType::NewGalaxy}) {
        IncrementalUI* button = UpgradeButton(type);
        // Rewarded purchases are paid with a video, so their price says nothing about coins.
        if (!button || !button->IsButtonInteractable() || button->PurchaseType() == PurchaseTypes::Rewarded) continue;
        const int price = button->GetNeededMoney();
        if (best < 0 || price < best) best = price;
    }
    return best;
}

GameManager* SimPlayer::Hub() const { return mApp.Hub(); }

int SimPlayer::Coins() const {
    GameManager* gm = mApp.Hub();
    return gm && gm->PlayerManager ? gm->PlayerManager->GetTotalCoinCount() : 0;
}

// The offer on top (the last opened is drawn last) is the one a finger reaches.
bool GreedyBot::HandleOffer() {
    // Only the first open offer found, counting down, is handled. True is returned for it whatever
    // comes of the press, which ends this Think.
    for (int i = static_cast<int>(BoosterType::MAX) - 1; i >= 0; --i) {
        const auto type = static_cast<BoosterType>(i);
        BoosterPanel* offer = mPlayer.OpenOffer(type);
        if (!offer) continue;
        const int price = offer->Price();
        const int left = mPlayer.Coins() - price;
        const int next = mPlayer.NextUpgradePrice();
        // A paid offer must leave enough for the next upgrade. With 500 coins, a price of 100 and
        // an upgrade at 450, the 400 left are too few, so it is declined; with an upgrade at 300
        // it is claimed. A negative `next` means there is nothing to save for.
        const bool worth = price <= 0 || (left >= 0 && (next < 0 || left >= next));
        // A claim that left the offer open was refused (two timed boosters run, or no video).
        if (worth && mClaimedOffer != type && mPlayer.ClaimBooster(type, true)) {
            // If this offer is still open at the next Think, the match with its type skips the
            // claim and leads to NoThanks.
            mClaimedOffer = type;
            return true;
        }
        mClaimedOffer = BoosterType::MAX;
        // The result is ignored: an offer that stays open is met again at the next Think.
        mPlayer.NoThanks(type);
        return true;  // nothing else can be pressed under an open offer
    }
    mClaimedOffer = BoosterType::MAX;
    return false;
}

// Presses the first suitable HUD booster in enum order and reports whether a press was queued.
bool GreedyBot::UseBoosterButton(double gameSeconds) {
    for (int i = 0; i < static_cast<int>(BoosterType::MAX); ++i) {
        const auto type = static_cast<BoosterType>(i);
        BoosterButtonHelper* button = mPlayer.ShownBoosterButton(type);
        if (!button) continue;
        GameManager* gm = mPlayer.Hub();
        const BoosterBase* booster = gm && gm->BoosterManager ? gm->BoosterManager->GetBooster(type) : nullptr;
        if (booster && booster->HasTimer && mPlayer.RunningTimedBoosters() >= 2) continue;  // it would be refused
        const int price = button->Price();
        // With 200 coins, prices of -1 and 250 mean a video, 150 means coins, and 0 is free and
        // skips both checks below.
        const bool video = price < 0 || price > mPlayer.Coins();
        if (video && gameSeconds - mLastVideoAt < kSecondsBetweenVideos) continue;
        if (!video && price > 0) {
            const int next = mPlayer.NextUpgradePrice();
            // The same saving rule as for offers: the purchase must not put the next upgrade out
            // of reach.
            if (next >= 0 && mPlayer.Coins() - price < next) continue;
        }
        if (!mPlayer.ClaimBooster(type, false)) continue;
        // The wait between videos starts only once a press has been queued.
        if (video) mLastVideoAt = gameSeconds;
        return true;
    }
    return false;
}

// Takes the first choice that applies: an open offer, the next galaxy, the cheaper of merge and
// upgrade, a HUD booster, and last an upgrade paid by video. RunHeadless calls it once per game
// second.
void GreedyBot::Think(double gameSeconds) {
    if (mPlayer.IsBusy()) return;  // the last presses have not landed yet
    if (HandleOffer()) return;
    // The upgrade row, cheapest coin purchase first; the merge button is one more choice.
    const int coins = mPlayer.Coins();
    // -1 means nothing affordable found yet; until that changes, `best` is only a filler and must
    // not be bought.
    int bestPrice = -1;
    IncrementalType best = IncrementalType::HoleAdd;
    IncrementalUI* video = nullptr;
    for (const IncrementalKind& kind : IncrementalKinds()) {
        if (!kind.soldInRow) continue;
        const IncrementalType type = kind.type;
        IncrementalUI* button = mPlayer.UpgradeButton(type);
        if (!button || !button->IsButtonInteractable()) continue;
        if (button->PurchaseType() == PurchaseTypes::Rewarded) {
            // The first video upgrade is kept as a last resort, used only if no coins can be spent
            // and no booster is pressed.
            if (!video) video = button;
            continue;
        }
        const int price = button->GetNeededMoney();
        if (price > coins) continue;
        // The strict comparison leaves a tie with the kind listed first.
        if (bestPrice < 0 || price < bestPrice) {
            bestPrice = price;
            best = type;
        }
    }
    // The next galaxy is the goal of the whole field: bought the moment it can be.
    if (IncrementalUI* galaxy = mPlayer.UpgradeButton(IncrementalType::NewGalaxy);
        galaxy && galaxy->IsButtonInteractable() && galaxy->GetNeededMoney() <= coins) {
        // Comes before the price comparison, so an affordable galaxy wins even over cheaper
        // upgrades.
        mPlayer.Buy(IncrementalType::NewGalaxy);
        return;
    }
    const int merge = mPlayer.MergePrice();
    // A tie goes to the merge: at 200 each, the merge is pressed and the upgrade waits for a later
    // Think.
    if (merge >= 0 && merge <= coins && (bestPrice < 0 || merge <= bestPrice)) {
        mPlayer.Merge();
    } else if (bestPrice >= 0) {
        mPlayer.Buy(best);
    } else if (UseBoosterButton(gameSeconds)) {
    } else if (video && gameSeconds - mLastVideoAt >= kSecondsBetweenVideos) {
        // UseBoosterButton has already pressed its button when its condition is true, hence the
        // empty branch above. Both places share mLastVideoAt, so a booster's video also delays
        // this one.
        if (mPlayer.Buy(video->mIncrementalType)) mLastVideoAt = gameSeconds;
    }
}

}  // namespace pm
