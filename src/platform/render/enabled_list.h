// EnabledList<T>: the components of one kind that are active and enabled right now, kept up to
// date by their OnEnable / OnDisable, so a renderer draws them without walking the scene.
//
// Each member remembers its slot, so adding and removing are O(1); removal moves the last
// member into the freed slot, so the order is not the enable order. Main thread only. One list
// serves every world; readers check GetWorld() themselves.
#pragma once

#include <cstddef>
#include <vector>

namespace pm {

template <class T>
class EnabledList {
public:
    // `slot` is the member's own index field: -1 while not listed.
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(mItems.size());
        mItems.push_back(item);
        mSlots.push_back(&slot);
    }
    void Remove(int& slot) {
        if (slot < 0) return;
        size_t at = static_cast<size_t>(slot);
        size_t last = mItems.size() - 1;
        if (at != last) {
            mItems[at] = mItems[last];
            mSlots[at] = mSlots[last];
            *mSlots[at] = slot;
        }
        mItems.pop_back();
        mSlots.pop_back();
        slot = -1;
    }
    const std::vector<T*>& Items() const { return mItems; }

private:
    std::vector<T*> mItems;
    std::vector<int*> mSlots;  // parallel to mItems
};

}  // namespace pm
