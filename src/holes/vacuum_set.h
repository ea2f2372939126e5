// VacuumSet: the cubes one hole is pulling. An unordered set with constant-time add, remove and
// membership that allocates nothing once warm, because each cube remembers its slot
// (Pixel::VacuumSlot). A cube is in one hole's set at a time: a hand-over removes it first.
#pragma once

#include <cstddef>
#include <vector>

namespace pm {

class Pixel;

class VacuumSet {
public:
    using const_iterator = std::vector<Pixel*>::const_iterator;

    bool insert(Pixel* pixel);  // false when already in
    void erase(Pixel* pixel);   // no-op when not in
    size_t count(const Pixel* pixel) const;
    size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    void clear();
    void reserve(size_t n) { mItems.reserve(n); }
    const_iterator begin() const { return mItems.begin(); }
    const_iterator end() const { return mItems.end(); }

private:
    std::vector<Pixel*> mItems;  // any order: removal moves the last cube into the gap
};

}  // namespace pm
