// Liveness of engine objects without owning them.
//
// Every engine object (a scene object or a component) holds an ObjectId for its lifetime. The id
// is a slot in a process-wide table plus the slot's generation: when the object dies the
// generation moves on, so every copy of the old id reports "missing or destroyed" from then on.
// Events, tweens, routines and weak references keep ids instead of pointers, which is how a
// handler, an animation or a wait of a destroyed component is skipped safely.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace pm {

class ObjectId {
public:
    constexpr ObjectId() = default;

    // A fresh live id. Slots of dead ids are reused with a new generation.
    static ObjectId Create();
    // Ends the life of `id`; every copy of it reports IsAlive() == false afterwards.
    static void Release(ObjectId id);

    bool IsAlive() const {
        // Inline: weak references, events and tweens ask this on every hot path.
        return (mGeneration & 1u) != 0 && mSlot < sGenerationCount && sGenerations[mSlot] == mGeneration;
    }
    bool IsNull() const { return mGeneration == 0; }
    uint32_t Slot() const { return mSlot; }
    uint32_t Generation() const { return mGeneration; }
    constexpr bool operator==(const ObjectId&) const = default;

private:
    constexpr ObjectId(uint32_t slot, uint32_t generation) : mSlot(slot), mGeneration(generation) {}
    uint32_t mSlot = 0;
    uint32_t mGeneration = 0;  // 0 = null id, never alive (alive generations are odd)

    // A view of the table's generations, refreshed whenever the table grows.
    static inline const uint32_t* sGenerations = nullptr;
    static inline uint32_t sGenerationCount = 0;
};

}  // namespace pm
