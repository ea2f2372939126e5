#include "platform/world/object_id.h"

#include "platform/base/assert.h"

namespace pm {
namespace {

struct IdTable {
    std::vector<uint32_t> generations;  // current generation per slot; odd = alive
    std::vector<uint32_t> freeSlots;
};

IdTable& Table() {
    static IdTable table;
    return table;
}

}  // namespace

ObjectId ObjectId::Create() {
    IdTable& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
        PM_ASSERT(slot < t.generations.size() && (t.generations[slot] & 1u) == 0);  // free slots are dead
    } else {
        slot = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
        sGenerations = t.generations.data();
        sGenerationCount = static_cast<uint32_t>(t.generations.size());
    }
    // Alive generations are odd, dead ones even; 0 is never handed out.
    uint32_t& gen = t.generations[slot];
    gen += 1;
    if (gen == 0) gen = 1;  // wrapped: skip the null generation
    PM_ASSERT((gen & 1u) != 0);
    PM_ASSERT(sGenerations == t.generations.data() && sGenerationCount == t.generations.size());
    return {slot, gen};
}

void ObjectId::Release(ObjectId id) {
    if (!id.IsAlive()) return;
    IdTable& t = Table();
    t.generations[id.mSlot] += 1;
    t.freeSlots.push_back(id.mSlot);
    PM_ASSERT(t.freeSlots.size() <= t.generations.size());
}

}  // namespace pm
