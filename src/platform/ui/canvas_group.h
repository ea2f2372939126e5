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
    CanvasGroup(const CanvasGroup& other);
    ~CanvasGroup() override;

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
    void SetIgnoreParentGroups(bool ignore);
    // How many groups that ignore their parents exist, in any world, enabled or not. While there
    // are none, a group that stops raycasts stops them for its whole subtree, and a walk can skip
    // that subtree.
    static int IgnoringGroupCount();

    // This group's alpha times its ancestors' groups' (unless it ignores them).
    float EffectiveAlpha() const { return AlphaAt(Object()); }

    // What the groups on `object` and above make of an element there.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
    // BlocksRaycastsAt(object) worked out from its parent's, `blocksAtParent`: for a walk down a
    // tree, which would otherwise climb to the root again at every element.
    static bool BlocksRaycastsBelow(const GameObject& object, bool blocksAtParent);

private:
    float mAlpha = 1;
    bool mBlocksRaycasts = true;
    bool mInteractable = true;
    bool mIgnoreParentGroups = false;
};

}  // namespace pm
