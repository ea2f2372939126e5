/*
 * Turns pointer input into the touch, touch-end and swipe events, according to the mechanic chosen
 * in the game options. Presses arrive by two paths: pointer events carrying positions, which
 * measure swipes, and the per-frame poll in Update, which raises touches for connected tap-on-time
 * devices. The game manager's events switch Interactable, which gates OnTouched. Whether a press
 * lies over the interface is worked out at most once per Update, on the first query.
 */
#include "input/input_manager.h"

#include "core/game_manager.h"
#include "core/game_options.h"
#include "core/manager_guard.h"
#include "platform/services/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/pointer_event.h"
#include "platform/world/world.h"

namespace pm {

void InputManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Kept separately so that OnDestroy can reach the same hub to unsubscribe.
    mHub = gameManager;
    if (MissingManagers(gameManager)) return;
    gameManager->OnStartGame.Subscribe(this, &InputManager::OnStartGame);
    gameManager->OnRestartGame.Subscribe(this, &InputManager::OnRestartGame);
    gameManager->OnResumeGame.Subscribe(this, &InputManager::OnResumeGame);
    gameManager->OnResetToMainMenu.Subscribe(this, &InputManager::OnResetToMainMenu);
    gameManager->OnCountdownFinished.Subscribe(this, &InputManager::OnCountdownFinished);
}

void InputManager::OnDestroy() {
    GameManager* hub = mHub.Get();
    // The same test as in Initialize, so a hub that was skipped there or is gone by now is left
    // alone.
    if (MissingManagers(hub)) return;
    hub->OnStartGame.Unsubscribe(this, &InputManager::OnStartGame);
    hub->OnRestartGame.Unsubscribe(this, &InputManager::OnRestartGame);
    hub->OnResumeGame.Unsubscribe(this, &InputManager::OnResumeGame);
    hub->OnResetToMainMenu.Unsubscribe(this, &InputManager::OnResetToMainMenu);
    hub->OnCountdownFinished.Unsubscribe(this, &InputManager::OnCountdownFinished);
}

void InputManager::Update() {
    // The raycast walks every canvas, so it runs only while a press is under way, and only once
    // someone asks; a pointer that is not pressed (a hovering mouse) never counts as over the
    // interface.
    const PointerInput* input = GetWorld().GetServices().input;
    // The release frame counts as pressing too, so a query made while handling the release still
    // gets a real answer.
    const bool pressing = input && (input->GetPrimaryDown() || input->IsPrimaryHeld() || input->GetPrimaryUp());
    mIsUIOverride = false;
    // Without a press the answer is already known to be false; with one it stays open until
    // IsUIOverride is called.
    mUIOverrideKnown = !pressing;
    if (!pressing) return;
    // Must be stored before the test below, because IsUIOverride casts from this position.
    mPressAt = input->PrimaryPosition();
    // Connected tap-on-time devices take a press on the field, as the pixel speed-up does.
    if (input->GetPrimaryDown() && TapOnTimeConnected() && !IsUIOverride()) Touched();
}

bool InputManager::IsUIOverride() const {
    // The first query of a press frame does the raycast; later ones reuse its result until Update
    // resets it. Without an event system the answer is false.
    if (!mUIOverrideKnown) {
        const EventSystem* events = EventSystem::Current(GetWorld());
        mIsUIOverride = events && events->IsPointerOverUI(mPressAt);
        mUIOverrideKnown = true;
    }
    return mIsUIOverride;
}

Vec2 InputManager::ToViewport(Vec2 pixels) const {
    const ScreenInfo* screen = GetWorld().GetServices().screen;
    // Without a screen service, a default ScreenInfo does the conversion.
    return screen ? screen->PixelsToViewport(pixels) : ScreenInfo{}.PixelsToViewport(pixels);
}

bool InputManager::TapOnTimeConnected() const {
    GameManager* hub = mHub.Get();
    return hub && hub->GameOptions && hub->GameOptions->ConnectTapOnTimeTouches;
}

bool InputManager::MechanicIs(GameMechanics mechanic) const {
    const GameManager* hub = mHub.Get();
    const GameOptions* options = hub ? hub->GameOptions : nullptr;
    return options && options->GameMechanic == mechanic;
}

// Kept in viewport points because the swipe threshold is given in them.
void InputManager::Touched(const PointerEventData& data) { mPointerDownLocation = ToViewport(data.pressPosition); }

void InputManager::TouchEnd(const PointerEventData& data) {
    mPointerUpLocation = ToViewport(data.position);
    // Only the straight distance between press and release counts, not the path or direction: from
    // (0.2, 0.5) to (0.5, 0.9) is 0.5.
    ControlSwipe((mPointerUpLocation - mPointerDownLocation).Length());
}

void InputManager::Touched() {
    // The tap-on-time devices hear touches only where the scene connects them.
    const bool tapOnTime = MechanicIs(GameMechanics::TapOnTime) && TapOnTimeConnected();
    // The Tap mechanic needs no connection here, while TapOnTime does; both stay silent until
    // Interactable is set.
    if ((MechanicIs(GameMechanics::Tap) || tapOnTime) && Interactable) OnTouched.Raise();
}

void InputManager::TouchEnd() { OnTouchEnd.Raise(); }

void InputManager::ControlSwipe(float distance) {
    // A distance exactly at the minimum already counts as a swipe.
    if (MechanicIs(GameMechanics::Swipe) && distance >= MinimumSwipeDistanceInViewportPoint) { OnSwiped.Raise(); }
}

void InputManager::OnStartGame() {
    const GameManager* hub = mHub.Get();
    const bool waitsForCountdown = hub && hub->GameOptions && hub->GameOptions->UseCountdown;
    // With a countdown, Interactable is left unchanged here and OnCountdownFinished sets it.
    if (!waitsForCountdown) Interactable = true;
}

void InputManager::OnCountdownFinished() { Interactable = true; }
void InputManager::OnRestartGame() { Interactable = true; }
void InputManager::OnResumeGame() { Interactable = true; }
void InputManager::OnResetToMainMenu() { Interactable = false; }

}  // namespace pm
