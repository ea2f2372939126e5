// CloneMap: originals to copies, for one instantiation of a template.
//
// After a template's tree has been copied, each copied component gets RemapReferences(map)
// and points its references into the copy:
//
//   void RemapReferences(const CloneMap& map) override { map.Remap(mLevelText); }
//
// References to objects outside the template are left as they are.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/world/weak.h"

namespace pm {

class CloneMap {
public:
    // A cube's tree has six entries (object, transform, four components), a picture's a few dozen.
    static constexpr size_t kTypicalEntries = 32;

    CloneMap() { mCopies.reserve(kTypicalEntries); }

    // A second Add of the same original replaces the first.
    void Add(const void* original, void* copy) {
        mCopies.push_back({original, copy});
        mSorted = false;
    }

    // The copy of `original`, or `original` itself when it is not part of the template.
    template <class T>
    T* Find(T* original) const {
        const void* key = original;
        if (!mSorted) Sort();
        // The last entry for the key: entries of one key keep the order they were added in.
        auto it = std::upper_bound(mCopies.begin(), mCopies.end(), key, [](const void* k, const Entry& e) {
            return std::less<const void*>{}(k, e.original);
        });
        if (it == mCopies.begin() || (it - 1)->original != key) return original;
        return static_cast<T*>((it - 1)->copy);
    }

    template <class T>
    void Remap(T*& ref) const {
        if (ref) ref = Find(ref);
    }

    template <class T>
    void Remap(Weak<T>& ref) const {
        if (T* original = ref.Unchecked()) {
            T* copy = Find(original);
            if (copy != original) ref = Weak<T>(copy);
        }
    }

    template <class Container>
    void RemapAll(Container& refs) const {
        for (auto& r : refs) Remap(r);
    }

private:
    struct Entry {
        const void* original;
        void* copy;
    };
    // Filled while the tree is copied, then only searched: a flat list sorted once on the
    // first search costs far fewer allocations than a hash map per copy.
    void Sort() const {
        std::stable_sort(mCopies.begin(), mCopies.end(), [](const Entry& a, const Entry& b) {
            return std::less<const void*>{}(a.original, b.original);
        });
        mSorted = true;
    }

    mutable std::vector<Entry> mCopies;
    mutable bool mSorted = true;
};

}  // namespace pm
