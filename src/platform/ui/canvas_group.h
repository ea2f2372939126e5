// CanvasGroup: fades and locks a whole UI subtree at once.
//
// A group applies to its own object and everything below it. Nested groups multiply their
// alpha and combine their switches, until a group that ignores its parents ends the chain.
// Disabled groups (or groups on inactive objects) count as absent.
#pragma once

#include "platform/world/component.h"

namespace pm {

class GameObject;

class CanvasGroup final : public Component {
    PM_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;

    // Opacity, 0..1 (clamped). Default 1.
    float Alpha() const { return mAlpha; }
    void SetAlpha(float alpha);
    // Whether elements below receive pointer raycasts. Default true.
    bool BlocksRaycasts() const { return mBlocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { mBlocksRaycasts = blocks; }
    // Whether controls below react to input. Default true.
    bool Interactable() const { return mInteractable; }
    void SetInteractable(bool interactable) { mInteractable = interactable; }
    // Stops ancestors' groups from applying here and below. Default false.
    bool IgnoreParentGroups() const { return mIgnoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { mIgnoreParentGroups = ignore; }

    // This group's alpha times its ancestors' groups' (unless it ignores them).
    float EffectiveAlpha() const { return AlphaAt(Object()); }

    // What the groups on `object` and above make of an element there.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);

private:
    float mAlpha = 1;
    bool mBlocksRaycasts = true;
    bool mInteractable = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace pm
