#include "platform/ui/canvas_group.h"

#include "platform/base/math.h"
#include "platform/world/game_object.h"

namespace pm {

namespace {

// Calls visit(group) for each applying group from `object` upwards; visit returns false to stop.
template <class Visit>
void ForEachGroupUp(const GameObject& object, Visit visit) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        for (const auto& component : t->Object().Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->IsActiveAndEnabled()) continue;
            if (!visit(*group) || group->IgnoreParentGroups()) return;
        }
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { mAlpha = Clamp01(alpha); }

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
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return interactable = g.Interactable(); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroupUp(object, [&](const CanvasGroup& g) { return blocks = g.BlocksRaycasts(); });
    return blocks;
}

}  // namespace pm
