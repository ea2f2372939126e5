// Pointer events of the UI: what the EventSystem hands to the components it finds under a
// press, and the interfaces those components implement.
//
// Any component can receive pointer events by also deriving from one or more of the handler
// interfaces; the EventSystem looks them up on the objects under the pointer (every enabled
// component of the object that implements the interface gets the call), so a game panel that is
// a game component can take presses on its own area:
//
//   class HudPanel : public UIPanel, public IPointerDownHandler, public IPointerUpHandler {
//       void OnPointerDown(PointerEventData& data) override;
//       void OnPointerUp(PointerEventData& data) override;
//   };
#pragma once

#include "platform/base/math.h"

namespace pm {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;                         // screen pixels, bottom-left origin: where the pointer is now
    Vec2 pressPosition;                    // screen pixels: where it was pressed
    GameObject* pointerPress = nullptr;    // the object that took the press (down or click handler)
    bool dragging = false;                 // moved further than the drag threshold since the press
    GameObject* pointerCurrent = nullptr;  // the element under the pointer at this event, or null
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    // `data` is null for a programmatic click (game code clicking a button itself).
    virtual void OnPointerClick(PointerEventData* data) = 0;
};

}  // namespace pm
