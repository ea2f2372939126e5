// Routines: functions that run over several frames, written as C++20 coroutines.
//
//   Routine Blink(GameObject& light) {
//       for (;;) {
//           light.SetActive(!light.ActiveSelf());
//           co_await WaitForSeconds{0.5f};        // game time: stands still while paused
//       }
//   }
//   component.StartRoutine(Blink(*lamp));
//
// A routine runs synchronously up to its first wait when started. Waits:
//   WaitForSeconds{s}      s seconds of scaled game time (resumes on the first frame at or past it)
//   WaitForRealSeconds{s}  s seconds of real time, unaffected by the time scale
//   NextFrame{}            the next frame
// A routine belongs to the component that started it and is stopped, without running further,
// when that component is destroyed or its object is deactivated. Routines resume in the
// "routines" phase of the frame, after every Update. Coroutine frames come from a recycling
// allocator, so starting routines in steady state does not touch the heap.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 13) still keeps coroutines in std::experimental;
// the compiler (clang 14) looks them up in std first.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstddef>
#include <cstdint>
#include <exception>

namespace pm {

// Recycles coroutine frames by size class. Main thread only.
void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size);

struct WaitForSeconds {
    float seconds = 0;
};
struct WaitForRealSeconds {
    float seconds = 0;
};
struct NextFrame {};

enum class WaitKind : uint8_t { None, Frame, GameTime, RealTime };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        float waitRemaining = 0;  // seconds left for the timed waits

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return AllocateRoutineFrame(size); }
        static void operator delete(void* p, std::size_t size) { FreeRoutineFrame(p, size); }

        std::suspend_always await_transform(WaitForSeconds w) {
            waitKind = WaitKind::GameTime;
            waitRemaining = w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitForRealSeconds w) {
            waitKind = WaitKind::RealTime;
            waitRemaining = w.seconds;
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            waitKind = WaitKind::Frame;
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            mHandle = o.mHandle;
            o.mHandle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    // Hands the coroutine over to a scheduler.
    Handle Release() {
        Handle h = mHandle;
        mHandle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    void Destroy() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Handle mHandle;
};

// Identifies a started routine; stale ids are harmless.
struct RoutineId {
    uint32_t value = 0;
    bool IsNull() const { return value == 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace pm
