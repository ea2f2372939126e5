/*
 * Works out what the canvas groups on an object and its ancestors make of its opacity,
 * interactability and raycast blocking. The three At queries climb from the object through one
 * shared walk, while BlocksRaycastsBelow takes one step down from a known parent result and must
 * agree with the climb. A global count of groups that ignore their parents is kept in step by the
 * copy constructor, the setter and the destructor.
 */
#include "platform/ui/canvas_group.h"

#include "platform/base/assert.h"
#include "platform/base/math.h"
#include "platform/world/game_object.h"

namespace pm {

namespace {

int gIgnoringGroups = 0;  // the game's objects live on the main thread

// Calls visit(group) for each applying group from `object` upwards; visit returns false to stop.
template <class Visit>
void ForEachGroupUp(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            // A disabled group is passed over entirely, so its ignore switch does not end the
            // climb either.
            if (!group || !group->IsActiveAndEnabled()) continue;
            // The group is visited before its ignore switch is tested, so its own values still
            // apply.
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

CanvasGroup::CanvasGroup(const CanvasGroup& other)
    : Component(other),
      mAlpha(other.mAlpha),
      mBlocksRaycasts(other.mBlocksRaycasts),
      mInteractable(other.mInteractable),
      mIgnoreParentGroups(other.mIgnoreParentGroups) {
    // The copy takes over the switch without going through the setter, so it has to be counted
    // here; its destructor will subtract one.
    if (mIgnoreParentGroups) ++gIgnoringGroups;
}

CanvasGroup::~CanvasGroup() {
    if (mIgnoreParentGroups) --gIgnoringGroups;
    PM_ASSERT(gIgnoringGroups >= 0);
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
    // Setting the same value again must not move the count.
    if (ignore == mIgnoreParentGroups) return;
    gIgnoringGroups += ignore ? 1 : -1;
    mIgnoreParentGroups = ignore;
}

int CanvasGroup::IgnoringGroupCount() { return gIgnoringGroups; }

void CanvasGroup::SetAlpha(float alpha) { mAlpha = Clamp01(alpha); }

// Groups of 0.5 on the object and 0.5 on its parent give 0.25; if the lower one ignores its
// parents, the result is 0.5.
float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    ForEachGroupUp(object, [&](const CanvasGroup& g) {
        alpha *= g.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool interactable = true;
    // The assignment is also the visitor's return value, so the first group that is off ends the
    // climb with false.
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return interactable = g.Interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return blocks = g.BlocksRaycasts(); });
    return blocks;
}

bool CanvasGroup::BlocksRaycastsBelow(const GameObject& object, bool blocksAtParent) {
    // Most elements carry no group; this looks at the object's type keys only.
    if (!object.GetComponent<CanvasGroup>()) return blocksAtParent;
    bool blocks = true;
    for (const auto& component : object.Components()) {
        // CanvasGroup is final, so an equal type key proves the exact type and allows the
        // static_cast.
        if (component->TypeKey() != StaticTypeKey()) continue;
        const auto* group = static_cast<const CanvasGroup*>(component.get());
        if (!group->IsActiveAndEnabled()) continue;
        blocks = blocks && group->BlocksRaycasts();
        // blocksAtParent is left out: under a blocked parent (false), an ignoring group that
        // blocks raycasts still yields true.
        if (group->IgnoreParentGroups()) return blocks;  // the groups above do not apply here
    }
    return blocks && blocksAtParent;
}

}  // namespace pm
