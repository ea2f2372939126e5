#include "platform/ui/event_system.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "platform/services/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/raycast_targets.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"

namespace pm {

namespace {

std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> systems;
    return systems;
}

// What one raycast holds fixed while it walks a canvas.
struct RaycastWalk {
    Vec2 point;
    const ScreenInfo& screen;
    const Canvas* root;
    // No group below ignores its parents, so a subtree whose groups stop raycasts holds no hit.
    bool skipBlockedSubtrees;
    // Walk stamp of every object that is a raycast target or holds one below it: only those
    // can be hit.
    uint32_t holdsTargets;
};

// Topmost hit in `object`'s subtree: children last to first (later draws on top), then itself.
// `parentFrame` is the layout frame `object` sits in and `blocksAtParent` what the canvas groups
// make of the parent; both are worked out once, on the way down, rather than from the root again
// for every element tested.
GameObject* RaycastTree(GameObject& object, const UiLayoutFrame& parentFrame, bool blocksAtParent,
                        const RaycastWalk& walk) {
    if (!object.ActiveInHierarchy() || object.IsDestroyed()) return nullptr;
    const auto& children = object.GetTransform().Children();
    // A leaf that takes no hits (most labels) needs no groups and no layout.
    if (children.empty() && !IsRaycastTarget(object)) return nullptr;
    const bool blocks = CanvasGroup::BlocksRaycastsBelow(object, blocksAtParent);
    if (!blocks && (walk.skipBlockedSubtrees || children.empty())) return nullptr;  // a hidden panel, most often
    const auto* rect = object.GetComponent<RectTransform>();
    const UiLayoutFrame frame = rect ? rect->FrameWithin(parentFrame, walk.screen, walk.root) : parentFrame;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A hit is always an element that IsRaycastTarget: a subtree without one has none.
        GameObject& child = (*it)->Object();
        if (child.WalkStamp() != walk.holdsTargets) continue;
        if (GameObject* hit = RaycastTree(child, frame, blocks, walk)) return hit;
    }
    if (!children.empty() && (!blocks || !IsRaycastTarget(object))) return nullptr;
    if (!rect || !RectTransform::ScreenRectOf(frame, walk.screen, walk.root).Contains(walk.point)) return nullptr;
    return &object;
}

template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

// First object from `object` upwards with an enabled Handler, or null.
template <class Handler>
GameObject* FindHandlerUp(GameObject* object) {
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        if (HasHandler<Handler>(t->Object())) return &t->Object();
    }
    return nullptr;
}

// Calls `call` on every enabled Handler of `object`. The component list can change under a
// handler (one adds a component), so it is walked by index and re-checked.
template <class Handler, class Call>
void Dispatch(GameObject& object, Call call) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        auto* handler = dynamic_cast<Handler*>(c);
        if (handler && c->IsActiveAndEnabled()) call(*handler);
    }
}

}  // namespace

bool IsRaycastTarget(const GameObject& object) {
    // Every raycast asks this of every element it walks: both types are final, so comparing type
    // keys finds them without a dynamic_cast per component. The raycast target list holds the
    // same two kinds with RaycastTarget() on; the two must agree.
    static_assert(std::is_final_v<Image> && std::is_final_v<TextLabel>);
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        const void* type = object.ComponentTypeKey(i);
        if (type == Image::StaticTypeKey()) {
            const auto* image = static_cast<const Image*>(components[i].get());
            if (image->RaycastTarget() && image->IsActiveAndEnabled()) return true;
        } else if (type == TextLabel::StaticTypeKey()) {
            const auto* label = static_cast<const TextLabel*>(components[i].get());
            if (label->RaycastTarget() && label->IsActiveAndEnabled()) return true;
        }
    }
    return false;
}

EventSystem::EventSystem(const EventSystem& other) : Component(other), mDragThreshold(other.mDragThreshold) {}

EventSystem::~EventSystem() { Unregister(); }

void EventSystem::Register() {
    if (mRegistered) return;
    Registry().push_back(this);
    mRegistered = true;
}

void EventSystem::Unregister() {
    if (!mRegistered) return;
    auto& list = Registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    mRegistered = false;
}

void EventSystem::OnEnable() { Register(); }

void EventSystem::OnDisable() {
    // A press held while the system goes away is released without a click, so no control stays
    // pressed.
    if (mHeld) Release(mData.position, false);
    Unregister();
}

EventSystem* EventSystem::Current(const World& world) {
    for (EventSystem* system : Registry()) {
        if (&system->GetWorld() == &world && system->IsActiveAndEnabled()) return system;
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(Vec2 screenPixels) const {
    World& world = GetWorld();
    const ScreenInfo& screen = Canvas::ScreenOf(world);
    Canvas::CollectCanvases(world, mCanvases);
    const bool skipBlocked = CanvasGroup::IgnoringGroupCount() == 0;
    // Mark the way up from every component that makes its object IsRaycastTarget now. Once the
    // walk meets a marked object, the rest of the way up is marked already.
    // A stamp an object carries from an earlier raycast can only come round again after 2^32
    // raycasts, and then it just has that subtree walked as it would be without marks.
    static uint32_t lastStamp = 0;
    if (++lastStamp == 0) lastStamp = 1;  // 0 is what an object starts with
    const uint32_t holdsTargets = lastStamp;
    for (const Component* target : RaycastTargetCandidates()) {
        if (!target->IsActiveAndEnabled() || &target->GetWorld() != &world) continue;
        for (const Transform* t = &target->GetTransform(); t && t->Object().WalkStamp() != holdsTargets;
             t = t->Parent()) {
            t->Object().SetWalkStamp(holdsTargets);
        }
    }
    for (auto it = mCanvases.rbegin(); it != mCanvases.rend(); ++it) {
        // A root canvas is the outermost enabled one, so it is the root of everything below it.
        const Canvas* root = *it;
        GameObject& top = root->Object();
        if (top.WalkStamp() != holdsTargets) continue;
        const RaycastWalk walk{screenPixels, screen, root, skipBlocked, holdsTargets};
        const GameObject* above = top.GetTransform().Parent() ? &top.GetTransform().Parent()->Object() : nullptr;
        const bool blocksAbove = !above || CanvasGroup::BlocksRaycastsAt(*above);
        if (GameObject* hit = RaycastTree(top, RectTransform::FrameAbove(top, screen, root), blocksAbove, walk)) {
            return hit;
        }
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
    const PointerInput* input = GetWorld().GetServices().input;
    return input && IsPointerOverUI(input->PrimaryPosition());
}

GameObject* EventSystem::PressedObject() const { return mHeld && mPressId.IsAlive() ? mData.pointerPress : nullptr; }

void EventSystem::Update() {
    const PointerInput* input = GetWorld().GetServices().input;
    if (!input) return;
    Vec2 position = input->PrimaryPosition();
    if (input->GetPrimaryDown()) {
        if (mHeld) Release(position, false);  // a lost release: never click on it
        Press(position);
    } else if (mHeld && input->IsPrimaryHeld()) {
        Move(position);
    }
    if (mHeld && (input->GetPrimaryUp() || !input->IsPrimaryHeld())) Release(position, true);
}

void EventSystem::Press(Vec2 position) {
    mData = PointerEventData{};
    mData.position = mData.pressPosition = position;
    mData.pointerCurrent = Raycast(position);
    mHeld = true;

    GameObject* pressed = FindHandlerUp<IPointerDownHandler>(mData.pointerCurrent);
    if (pressed) {
        mData.pointerPress = pressed;
        mPressId = pressed->Id();
        Dispatch<IPointerDownHandler>(*pressed, [&](IPointerDownHandler& h) { h.OnPointerDown(mData); });
    } else {
        pressed = FindHandlerUp<IPointerClickHandler>(mData.pointerCurrent);
        mData.pointerPress = pressed;
        mPressId = pressed ? pressed->Id() : ObjectId{};
    }
}

void EventSystem::Move(Vec2 position) {
    mData.position = position;
    const ScreenInfo& screen = Canvas::ScreenOf(GetWorld());
    float threshold = mDragThreshold * (screen.dpi > 0 ? screen.dpi / 160.0f : 1.0f);
    if ((position - mData.pressPosition).Length() > threshold) mData.dragging = true;
}

void EventSystem::Release(Vec2 position, bool allowClick) {
    mHeld = false;
    mData.position = position;
    GameObject* pressed = mPressId.IsAlive() ? mData.pointerPress : nullptr;
    if (!pressed) {
        mData.pointerPress = nullptr;
        return;
    }
    if (pressed->ActiveInHierarchy()) {
        Dispatch<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(mData); });
    }
    if (allowClick && mPressId.IsAlive() && pressed->ActiveInHierarchy()) {
        mData.pointerCurrent = Raycast(position);
        if (FindHandlerUp<IPointerClickHandler>(mData.pointerCurrent) == pressed) {
            Dispatch<IPointerClickHandler>(*pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(&mData); });
        }
    }
    mData.pointerPress = nullptr;
    mPressId = ObjectId{};
}

}  // namespace pm
