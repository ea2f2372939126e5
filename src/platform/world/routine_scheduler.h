// Runs the routines of one world (see routine.h for writing them).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/world/object_id.h"
#include "platform/world/routine.h"

namespace pm {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs `routine` up to its first wait and keeps it if it is not finished.
    RoutineId Start(Component& owner, Routine routine, int64_t frame);
    void Stop(RoutineId id);
    void StopAllOf(const Component& owner);

    // Resumes every routine whose wait is over; waits begun during `frame` count from the next one.
    void Advance(float scaledSeconds, float realSeconds, int64_t frame);

    int RunningCount() const { return static_cast<int>(mEntries.size()) - mDeadCount; }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner = nullptr;
        ObjectId ownerId;
        RoutineId id;
        int64_t waitFrame = 0;  // frame in which the current wait began
        bool stopRequested = false;
    };

    void Kill(Entry& e);
    void Compact();

    std::vector<Entry> mEntries;
    int mDeadCount = 0;
    uint32_t mNextId = 0;
    RoutineId mRunning;  // the routine whose step is executing, if any
};

}  // namespace pm
