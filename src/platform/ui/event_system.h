// EventSystem: turns the primary pointer into UI pointer events. One per scene.
//
// Each Update it reads the world's PointerInput and screen (services.h):
//   press    Raycast at the pointer; from the hit upwards, the first object with an enabled
//            IPointerDownHandler gets OnPointerDown (every such component on it) and becomes
//            pointerPress; with none, the first object with a click handler becomes pointerPress.
//   release  OnPointerUp to pointerPress (if it still lives and is active), then OnPointerClick
//            when the first click handler object above the element under the release is
//            pointerPress itself. A release elsewhere is no click.
// A press and release in the same frame (a quick tap) is a press, then a release.
// Handlers are found by interface (pointer_event.h) on each object's enabled components, so any
// component, not only a Selectable, can take pointer events.
//
// Raycast order: root canvases from the highest sort order down; inside a canvas the hierarchy
// in reverse pre-order (children draw over their parent, later siblings over earlier ones). An
// element receives hits when it is active in the hierarchy, carries an enabled Image with
// RaycastTarget (or an enabled TextLabel with RaycastTarget), its ScreenRect contains the point,
// and CanvasGroup::BlocksRaycastsAt(element) is true. A hit element blocks everything below it,
// whether or not it handles events (a disabled button still swallows the press).
//
// Nothing here allocates in a steady frame.
#pragma once

#include <vector>

#include "platform/base/math.h"
#include "platform/ui/pointer_event.h"
#include "platform/world/component.h"
#include "platform/world/object_id.h"

namespace pm {

class Canvas;
class GameObject;
class World;

// Whether `object` itself takes hits: an active, enabled image or label on it is a raycast
// target (its rectangle is tested separately).
bool IsRaycastTarget(const GameObject& object);

class EventSystem final : public Component {
    PM_COMPONENT(EventSystem)
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other);
    ~EventSystem() override;

    // The topmost element under a screen point, or null.
    GameObject* Raycast(Vec2 screenPixels) const;
    bool IsPointerOverUI(Vec2 screenPixels) const { return Raycast(screenPixels) != nullptr; }
    // At the primary pointer's position (false when the host gave no input).
    bool IsPointerOverUI() const;

    // The enabled EventSystem of `world` (the first enabled, if a scene made several), or null.
    static EventSystem* Current(const World& world);

    // The press being held, or null.
    GameObject* PressedObject() const;
    // The event record of the current (or last) press.
    const PointerEventData& CurrentEvent() const { return mData; }

    // Movement from the press, in pixels at 160 dpi (scaled with the screen's density), after
    // which the press counts as dragging. Default 10.
    float DragThreshold() const { return mDragThreshold; }
    void SetDragThreshold(float pixelsAt160Dpi) { mDragThreshold = pixelsAt160Dpi; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position, bool allowClick);
    void Register();
    void Unregister();

    PointerEventData mData;
    ObjectId mPressId;  // liveness of mData.pointerPress
    bool mHeld = false;
    float mDragThreshold = 10;
    bool mRegistered = false;
    mutable std::vector<Canvas*> mCanvases;  // reused by Raycast
};

}  // namespace pm
