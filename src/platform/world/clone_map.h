// CloneMap: originals to copies, for one instantiation of a template.
//
// After a template's tree has been copied, each copied component gets RemapReferences(map)
// and points its references into the copy:
//
//   void RemapReferences(const CloneMap& map) override { map.Remap(mLevelText); }
//
// References to objects outside the template are left as they are.
#pragma once

#include <unordered_map>

#include "platform/world/weak.h"

namespace pm {

class CloneMap {
public:
    void Add(const void* original, void* copy) { mCopies[original] = copy; }

    // The copy of `original`, or `original` itself when it is not part of the template.
    template <class T>
    T* Find(T* original) const {
        auto it = mCopies.find(original);
        return it == mCopies.end() ? original : static_cast<T*>(it->second);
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
    std::unordered_map<const void*, void*> mCopies;
};

}  // namespace pm
