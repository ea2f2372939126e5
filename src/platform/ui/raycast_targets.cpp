/*
 * Keeps a single list for the whole process, created on first use; each component's slot ties it
 * to its entry, and readers get the live list by reference.
 */
#include "platform/ui/raycast_targets.h"

#include "platform/render/enabled_list.h"

namespace pm {

namespace {

EnabledList<const Component>& Candidates() {
    static EnabledList<const Component> list;
    return list;
}

}  // namespace

void ListAsRaycastTarget(const Component& component, int& slot, bool on) {
    if (on) {
        Candidates().Add(&component, slot);
    } else {
        Candidates().Remove(slot);
    }
}

const std::vector<const Component*>& RaycastTargetCandidates() { return Candidates().Items(); }

}  // namespace pm
