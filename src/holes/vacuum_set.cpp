/*
 * Keeps the pulled cubes in a packed array and each cube's index in the cube itself, so
 * membership, insertion and removal need no search.
 */
#include "holes/vacuum_set.h"

#include "pixels/pixel.h"

namespace pm {

size_t VacuumSet::count(const Pixel* pixel) const {
    if (!pixel) return 0;
    const int slot = pixel->VacuumSlot;
    // The slot alone proves nothing, as a cube in another set may hold an index valid here.
    return slot >= 0 && static_cast<size_t>(slot) < mItems.size() && mItems[static_cast<size_t>(slot)] == pixel ? 1 : 0;
}

bool VacuumSet::insert(Pixel* pixel) {
    if (!pixel || count(pixel)) return false;
    pixel->VacuumSlot = static_cast<int>(mItems.size());
    mItems.push_back(pixel);
    return true;
}

void VacuumSet::erase(Pixel* pixel) {
    if (!count(pixel)) return;
    const auto slot = static_cast<size_t>(pixel->VacuumSlot);
    Pixel* last = mItems.back();
    mItems[slot] = last;
    last->VacuumSlot = static_cast<int>(slot);
    mItems.pop_back();
    // Must come last: when the cube is itself the last item, the move above has just rewritten its
    // slot.
    pixel->VacuumSlot = -1;
}

void VacuumSet::clear() {
    for (Pixel* pixel : mItems) pixel->VacuumSlot = -1;
    mItems.clear();
}

}  // namespace pm
