// InputManager: turns the player's presses on the play surface into game input. The panels that
// cover the field (HUD, main menu) pass each press and release here; from the two positions it
// recognises a swipe. It also keeps the flag that says whether the player may interact at all,
// following the game-flow events:
//
//   OnStartGame          Interactable = true, unless the game options use a countdown
//   OnCountdownFinished  Interactable = true
//   OnRestartGame        Interactable = true
//   OnResumeGame         Interactable = true
//   OnResetToMainMenu    Interactable = false
//
// Positions are viewport units (0..1 across the screen, bottom-left origin).
#pragma once

#include <cstdint>

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"

namespace pm {

struct PointerEventData;
enum class GameMechanics : int32_t;

class InputManager final : public CustomBehaviour {
    PM_COMPONENT(InputManager)
public:
    // Set in the scene.
    bool Interactable = false;
    // Least press-to-release distance, in viewport units, that counts as a swipe.
    float MinimumSwipeDistanceInViewportPoint = 0.2f;

    Event<> OnTouched;
    Event<> OnTouchEnd;
    Event<> OnSwiped;

    // Subscribes to the five game-flow events above.
    void Initialize(GameManager* gameManager) override;

    // A press began / ended on a panel over the field (screen pixels in the event).
    void Touched(const PointerEventData& data);
    void TouchEnd(const PointerEventData& data);
    // Raises OnTouched when Interactable is set and the mechanic in force is Tap, or TapOnTime
    // with its touches connected (GameOptions::ConnectTapOnTimeTouches).
    void Touched();
    bool TapOnTimeConnected() const;
    void TouchEnd();  // raises OnTouchEnd
    // Raises OnSwiped when the mechanic in force is Swipe and `distance` (viewport units) is at
    // least the minimum. Any direction counts.
    void ControlSwipe(float distance);

    // The pointer being pressed (down, held or released this frame) is over an interface
    // element; false while no press is under way. Worked out when first asked in a frame, at
    // the position the pointer had in this frame's Update.
    bool IsUIOverride() const;
    Vec2 PointerDownLocation() const { return mPointerDownLocation; }
    Vec2 PointerUpLocation() const { return mPointerUpLocation; }

    void OnStartGame();
    void OnCountdownFinished();
    void OnRestartGame();
    void OnResumeGame();
    void OnResetToMainMenu();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    Vec2 ToViewport(Vec2 pixels) const;
    bool MechanicIs(GameMechanics mechanic) const;

    Weak<GameManager> mHub;
    mutable bool mIsUIOverride = false;
    mutable bool mUIOverrideKnown = true;  // false: a press this frame, not raycast yet
    Vec2 mPressAt;                         // screen pixels, while a press is under way
    Vec2 mPointerDownLocation;
    Vec2 mPointerUpLocation;
};

}  // namespace pm
