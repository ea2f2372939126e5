#include "platform/world/routine_scheduler.h"

#include <algorithm>
#include <array>

#include "platform/world/component.h"
#include "platform/world/game_object.h"

namespace pm {

// Coroutine frames by 64-byte size class up to 2 KiB; larger ones go to the heap directly.
namespace {
constexpr std::size_t kFrameGranule = 64;
constexpr std::size_t kFrameClasses = 32;

struct FreeFrame {
    FreeFrame* next;
};
std::array<FreeFrame*, kFrameClasses> gFreeFrames{};

// Float frame times do not add up exactly: 60 frames of 1/60 s must count as one second.
constexpr float kWaitTolerance = 1e-5f;

std::size_t FrameClass(std::size_t size) { return (size + kFrameGranule - 1) / kFrameGranule - 1; }
}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    std::size_t cls = FrameClass(size);
    if (cls >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = gFreeFrames[cls]) {
        gFreeFrames[cls] = f->next;
        return f;
    }
    return ::operator new((cls + 1) * kFrameGranule);
}

void FreeRoutineFrame(void* frame, std::size_t size) {
    std::size_t cls = FrameClass(size);
    if (cls >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = gFreeFrames[cls];
    gFreeFrames[cls] = f;
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : mEntries) {
        if (e.handle) e.handle.destroy();
    }
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine, int64_t frame) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (mEntries.capacity() == mEntries.size()) mEntries.reserve(mEntries.size() * 2 + 16);
    Entry e;
    e.handle = h;
    e.owner = &owner;
    e.ownerId = owner.Id();
    e.id = RoutineId{++mNextId == 0 ? ++mNextId : mNextId};
    e.waitFrame = frame;
    mEntries.push_back(e);
    if (owner.mRoutineCount++ == 0 && owner.mOwner) owner.mOwner->MirrorComponent(owner);
    // The first step runs now, up to the first wait; it may stop itself or its owner.
    size_t index = mEntries.size() - 1;
    RoutineId outer = mRunning;
    mRunning = e.id;
    h.resume();
    mRunning = outer;
    Entry& started = mEntries[index];
    if (h.done() || started.stopRequested) {
        started.stopRequested = false;
        Kill(started);
        return {};
    }
    return started.id;
}

void RoutineScheduler::Kill(Entry& e) {
    if (!e.handle) return;
    if (e.id == mRunning) {
        // Stopped from inside its own step: it cannot be destroyed while it runs.
        e.stopRequested = true;
        return;
    }
    e.handle.destroy();
    e.handle = {};
    ++mDeadCount;
    if (e.ownerId.IsAlive() && --e.owner->mRoutineCount == 0 && e.owner->mOwner) {
        e.owner->mOwner->MirrorComponent(*e.owner);
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id.IsNull()) return;
    for (Entry& e : mEntries) {
        if (e.id == id && e.handle) {
            Kill(e);
            return;
        }
    }
}

void RoutineScheduler::StopAllOf(const Component& owner) {
    if (owner.mRoutineCount == 0) return;  // parked cubes and the like: nothing to look for
    for (Entry& e : mEntries) {
        if (e.owner == &owner && e.handle) Kill(e);
    }
}

void RoutineScheduler::Advance(float scaledSeconds, float realSeconds, int64_t frame) {
    // Routines started while advancing are appended and wait for the next frame.
    const size_t count = mEntries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = mEntries[i];
        if (!e.handle) continue;
        if (!e.ownerId.IsAlive() || !e.owner->Object().ActiveInHierarchy()) {
            Kill(e);  // the world stops these eagerly; this is the safety net
            continue;
        }
        if (e.waitFrame == frame) continue;
        auto& promise = e.handle.promise();
        bool due = true;
        switch (promise.waitKind) {
            case WaitKind::GameTime:
                promise.waitRemaining -= scaledSeconds;
                due = promise.waitRemaining <= kWaitTolerance;
                break;
            case WaitKind::RealTime:
                promise.waitRemaining -= realSeconds;
                due = promise.waitRemaining <= kWaitTolerance;
                break;
            case WaitKind::Frame:
            case WaitKind::None: break;
        }
        if (!due) continue;
        Routine::Handle h = e.handle;
        mRunning = e.id;
        h.resume();  // may start or stop routines: `e` may dangle after this
        mRunning = {};
        Entry& again = mEntries[i];
        if (h.done() || again.stopRequested) {
            Kill(again);
        } else {
            again.waitFrame = frame;
        }
    }
    if (mDeadCount > 32 && mDeadCount * 2 > static_cast<int>(mEntries.size())) Compact();
}

void RoutineScheduler::Compact() {
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(), [](const Entry& e) { return !e.handle; }),
                   mEntries.end());
    mDeadCount = 0;
}

}  // namespace pm
