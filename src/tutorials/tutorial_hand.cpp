/*
 * Keeps a hand beside its target by working out the place anew. PointAt stores the target and
 * offset and places the hand once; LateUpdate then shortens that offset by the nod and goes
 * through the same Place.
 */
#include "tutorials/tutorial_hand.h"

#include <cmath>

#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"

namespace pm {

void TutorialHand::PointAt(GameObject& target, Vec3 offset) {
    mTarget = &target;
    mOffset = offset;
    Place(Object(), target, offset);
}

void TutorialHand::Place(GameObject& hand, GameObject& target, Vec3 offset) {
    RectTransform* handRect = hand.GetComponent<RectTransform>();
    RectTransform* targetRect = target.GetComponent<RectTransform>();
    if (!handRect || !targetRect) {
        hand.GetTransform().SetPosition(target.GetTransform().Position() + offset);
        return;
    }
    Vec2 at = targetRect->CanvasPivotPosition() + Vec2{offset.x, offset.y};
    Vec2 origin;
    if (Transform* parent = hand.GetTransform().Parent()) {
        if (RectTransform* parentRect = parent->Object().GetComponent<RectTransform>())
            origin = parentRect->CanvasRect().Min();
    }
    // Anchored to the parent's minimum corner, the hand's position counts from there, which is why
    // origin is subtracted. A pivot at {500, 900}, offset {0, -150} and parent corner {100, 200}
    // give {400, 550}.
    handRect->SetAnchors({0, 0}, {0, 0});
    handRect->SetAnchoredPosition(at - origin);
}

void TutorialHand::LateUpdate() {
    GameObject* target = mTarget.Get();
    if (!target) return;
    // Following and nodding only move the picture of a hand that takes no touches.
    if (!GetWorld().GetServices().application.drawn && !IsRaycastTarget(Object())) return;
    // The nod runs from the resting place towards the target and back, smoothly.
    const float length = std::sqrt(mOffset.x * mOffset.x + mOffset.y * mOffset.y + mOffset.z * mOffset.z);
    const double t = GetWorld().GetTime().unscaledTime;
    const float phase = NodSeconds > 0 ? static_cast<float>(std::fmod(t, NodSeconds) / NodSeconds) : 0;
    const float nod = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    Vec3 offset = mOffset;
    // Halfway through a nod phase is 0.5 and nod is 1, so {0, -150} shrinks to {0, -122}. A zero
    // offset has no direction to nod along and would divide by zero.
    if (length > 0) offset = mOffset * (1 - nod * NodDistance / length);
    Place(Object(), *target, offset);
}

}  // namespace pm
