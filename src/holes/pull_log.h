// PullLog: what each walk of a hole over its pulled cubes saw, for the last kCapacity walks: the
// frame's time step and the hole's position, plus running sums of the hole's travel and of the
// time steps. A fallen cube that proves from these sums that it cannot leave the drop range may
// let walks pass without moving; when it needs its place again it replays them from here, step
// for step, with the same arithmetic (see Pixel::CatchUpFall).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/base/assert.h"
#include "platform/base/math.h"

namespace pm {

class PullLog {
public:
    static constexpr uint32_t kCapacity = 64;  // walks kept; a cube replays at most this many

    struct Entry {
        Vec3 hole;           // the hole's world position during the walk
        float dt = 0;        // the walk's time step, game seconds
        double travel = 0;   // the hole's path length from the first walk to this one
        double elapsed = 0;  // sum of |dt| from the first walk to this one
    };

    // A new walk starts; returns its number (the first walk is 1; numbers wrap).
    uint32_t Begin(Vec3 hole, float dt) {
        const Entry& last = mEntries[mWalk % kCapacity];
        Entry next;
        next.hole = hole;
        next.dt = dt;
        const double dx = double(hole.x) - double(last.hole.x), dy = double(hole.y) - double(last.hole.y),
                     dz = double(hole.z) - double(last.hole.z);
        next.travel = last.travel + (mWalk > 0 ? std::sqrt(dx * dx + dy * dy + dz * dz) : 0.0);
        next.elapsed = last.elapsed + std::fabs(double(dt));
        ++mWalk;
        mEntries[mWalk % kCapacity] = next;
        return mWalk;
    }

    // The hole's average speed over the last `walks` walks (fewer when there are fewer), in
    // world units per second of time step; 0 without time.
    double RecentSpeed(uint32_t walks = 16) const {
        const uint32_t back = std::min(walks, std::min(mWalk, kCapacity - 1));
        const Entry& from = mEntries[(mWalk - back) % kCapacity];
        const Entry& to = Latest();
        const double seconds = to.elapsed - from.elapsed;
        return seconds > 0 ? (to.travel - from.travel) / seconds : 0.0;
    }
    uint32_t Walk() const { return mWalk; }  // the latest walk's number; 0 before the first
    const Entry& Latest() const { return mEntries[mWalk % kCapacity]; }
    const Entry& At(uint32_t walk) const {
        PM_ASSERT(mWalk - walk < kCapacity);
        return mEntries[walk % kCapacity];
    }

private:
    uint32_t mWalk = 0;
    std::array<Entry, kCapacity> mEntries{};
};

}  // namespace pm
