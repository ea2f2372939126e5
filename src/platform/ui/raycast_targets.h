// Raycast targets: every image and label whose RaycastTarget() is on, in every world, active or
// not. Image and TextLabel keep the list themselves (made, copied, SetRaycastTarget, destroyed).
//
// A pointer raycast can only hit an element carrying one of these while it is active and
// enabled, so the event system marks the way up from those and walks only the marked part of
// the interface; most of a busy interface (labels, icons, popups) holds none.
#pragma once

#include <vector>

namespace pm {

class Component;

// Lists `component` (on) or takes it off the list (off). `slot` is the component's own field,
// -1 while not listed; a component already where it should be is left alone.
void ListAsRaycastTarget(const Component& component, int& slot, bool on);

// In no particular order; check IsActiveAndEnabled() and GetWorld() when reading.
const std::vector<const Component*>& RaycastTargetCandidates();

}  // namespace pm
