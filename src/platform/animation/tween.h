// Tweens: values animated over time, sequences of them, and delayed calls. One TweenManager per
// world; the world drives it once per frame, in the "tweens" phase after routines.
//
//   TweenManager& tweens = world.Tweens();
//   Lamp* lamp = ...;
//   tweens.To(lamp->Id(), [lamp] { return lamp->Brightness(); },
//             [lamp](float b) { lamp->SetBrightness(b); }, 1.0f, 0.5f)   // end value, seconds
//       .SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete([] { ... });
//
//   SequenceHandle press = tweens.CreateSequence();
//   press.Append(scaleDown).Join(darken).AppendCallback([] { ... }).SetAutoKill(false);
//   press.Pause();                    // then PlayForward() on press, PlayBackwards() on release
//
//   tweens.DelayedCall(0, [] { ... });  // runs at the next update, never at once
//
// Rules:
// - A tween reads its start value (getter) when it starts, i.e. after its delay; a tween inside a
//   sequence reads it when the sequence first reaches it.
// - The target is the ObjectId a tween animates. Once it is no longer alive the tween stops at
//   its next update: its setter and its callbacks (OnKill too) are never called again. A null id
//   means "no target"; such a tween runs until it ends or is killed.
// - Tweens made during an update (from a callback) first advance at the next update; a tween
//   killed during an update does not run again, not even later in the same update.
// - Scaled tweens advance by game time and stand still at time scale 0; SetUpdate(true) makes
//   one run on real time.
// - Handles are small values (slot + generation). A handle of a killed tween, or of a manager
//   that is gone, is a harmless no-op: queries answer false, controls do nothing.
// - A tween inside a sequence is driven by the sequence only: controls on its handle do nothing.
//   Set its options before adding it.
// - A finished tween is killed unless SetAutoKill(false); then it stays, paused at its end, and
//   can be played again (PlayBackwards, Restart, ...). Kill it when it is no longer needed.
// - Steady state does not allocate: slots are pooled and reused (callbacks should be small
//   lambdas, which std::function stores inline).
// Main thread only.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/animation/easing.h"
#include "platform/base/math.h"
#include "platform/world/object_id.h"

namespace pm {

class TweenManager;
class TweenHandle;
class SequenceHandle;
namespace tween_detail {
struct Slot;
}

// The value types a tween can animate. Quat interpolates along the shorter arc (slerp).
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Quat> || std::same_as<T, Color>;

template <class T>
using TweenGetter = std::function<T()>;
template <class T>
using TweenSetter = std::function<void(T)>;
using TweenCallback = std::function<void()>;

enum class LoopType {
    Restart,  // every loop runs start -> end
    Yoyo,     // loops alternate start -> end, end -> start
};

// Options and controls shared by tweens and sequences. Options return the handle for chaining.
template <class Self>
class BasicTweenHandle {
public:
    // Alive: not finished-and-killed, not killed, its target not found dead yet.
    bool IsActive() const;
    // Active and advancing (delays included); false when paused or parked at its end.
    bool IsPlaying() const;
    // Sitting at its end (a finished tween kept by SetAutoKill(false)).
    bool IsComplete() const;
    // Seconds of one loop (a sequence: the span of everything added so far).
    float Duration() const;

    Self SetEase(Ease ease) const;
    Self SetEase(EaseCurve curve) const;  // Ease::Custom with this curve
    // Seconds before the start; counts only once, not per loop. Before the tween starts.
    Self SetDelay(float seconds) const;
    // count: times to play (1 = once), -1 = endless.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // true: advance by real time, unaffected by the time scale.
    Self SetUpdate(bool unscaled) const;
    // Value tweens: the end value is an offset from the start value (Quat: start * end).
    Self SetRelative(bool relative = true) const;
    // false: keep the tween when it finishes so it can be played again (default true).
    Self SetAutoKill(bool autoKill) const;
    Self SetTarget(ObjectId target) const;
    Self OnUpdate(TweenCallback callback) const;    // after every frame it plays (value already set)
    Self OnComplete(TweenCallback callback) const;  // reached the end playing forward
    Self OnKill(TweenCallback callback) const;      // killed or finished (not for a dead target)

    void Play() const;  // resume in the current direction
    void Pause() const;
    void PlayForward() const;    // resume towards the end
    void PlayBackwards() const;  // play towards the start; pauses there
    void Restart() const;        // jump to the start (the delay is not replayed) and play forward
    void Rewind() const;         // jump to the start and pause
    void Complete() const;       // jump to the end and fire OnComplete
    void Kill(bool complete = false) const;

    TweenManager* Manager() const;
    bool operator==(const BasicTweenHandle& other) const {
        return mManager == other.mManager && mIndex == other.mIndex && mGeneration == other.mGeneration;
    }

protected:
    friend class TweenManager;
    BasicTweenHandle() = default;
    BasicTweenHandle(TweenManager* manager, ObjectId managerLife, uint32_t index, uint32_t generation)
        : mManager(manager), mManagerLife(managerLife), mIndex(index), mGeneration(generation) {}
    Self Me() const { return static_cast<const Self&>(*this); }
    tween_detail::Slot* Resolve() const;  // null for a stale handle or a manager that is gone

    TweenManager* mManager = nullptr;
    ObjectId mManagerLife;  // the manager's own liveness: a handle may outlive its world
    uint32_t mIndex = 0;
    uint32_t mGeneration = 0;  // 0 = no tween
};

// A tween, a delayed call, or a sequence seen as a tween.
class TweenHandle : public BasicTweenHandle<TweenHandle> {
public:
    TweenHandle() = default;

private:
    friend class TweenManager;
    friend class SequenceHandle;
    template <class>
    friend class BasicTweenHandle;
    using BasicTweenHandle::BasicTweenHandle;
};

// A tween made of tweens laid out on its own timeline (seconds from the sequence's start).
// Build it before it starts (the frame it is made in) and before nesting it in another sequence;
// later additions are ignored. Tweens added must be fresh: not started, not in a sequence.
// A child's delay shifts it on the timeline; endless child loops count as one loop.
// Callbacks fire when the playhead passes them moving forward in sequence time.
// A sequence's ease (default Linear, not the manager's default) warps its whole timeline.
class SequenceHandle : public BasicTweenHandle<SequenceHandle> {
public:
    SequenceHandle() = default;

    SequenceHandle Append(TweenHandle tween) const;  // after everything so far
    SequenceHandle Join(TweenHandle tween) const;    // at the start of the last added tween
    SequenceHandle Insert(float atSeconds, TweenHandle tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle AppendCallback(TweenCallback callback) const;
    SequenceHandle InsertCallback(float atSeconds, TweenCallback callback) const;

    operator TweenHandle() const { return TweenHandle(mManager, mManagerLife, mIndex, mGeneration); }

private:
    friend class TweenManager;
    using BasicTweenHandle::BasicTweenHandle;
    SequenceHandle Add(float atSeconds, TweenHandle tween, bool join) const;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Once per frame, from the world. Seconds; scaled = game time (0 while paused), unscaled = real.
    void Update(float scaledDeltaSeconds, float unscaledDeltaSeconds);

    // Animates a value from its current one (read by `getter` at the start) to `endValue` over
    // `durationSeconds`, writing it through `setter` every frame. `target` may be null.
    template <TweenValue T>
    TweenHandle To(ObjectId target, std::type_identity_t<TweenGetter<T>> getter,
                   std::type_identity_t<TweenSetter<T>> setter, T endValue, float durationSeconds);

    // An empty sequence; add tweens to it right away.
    SequenceHandle CreateSequence();

    // Calls `callback` after `seconds` (game time, or real time when `unscaled`). Zero seconds
    // runs it at the next update, never during this call. Kill it to cancel.
    TweenHandle DelayedCall(float seconds, TweenCallback callback, bool unscaled = false);

    // Stops a tween; `complete` first jumps it to its end and fires OnComplete. OnKill fires.
    void Kill(TweenHandle tween, bool complete = false);
    // Jumps to the end and fires OnComplete (endless loops: the end of the current loop).
    void Complete(TweenHandle tween);
    // Kills every tween and sequence with this target (a null id: those without a target).
    // Tweens inside sequences go with their sequence. Returns how many were killed.
    int KillAll(ObjectId target, bool complete = false);
    // Kills everything. Returns how many were killed.
    int KillAll(bool complete = false);

    // Ease of tweens that don't set one (default OutQuad). Taken when a tween is made.
    void SetDefaultEase(Ease ease) { mDefaultEase = ease; }
    Ease DefaultEase() const { return mDefaultEase; }

    // Makes room for `tweens` live tweens so that making them later does not allocate.
    void Reserve(int tweens);
    // Live tweens, counting delayed calls, sequences and each tween inside a sequence.
    int ActiveCount() const;

private:
    template <class>
    friend class BasicTweenHandle;
    friend class SequenceHandle;
    struct Impl;
    template <class Match>
    int KillTopLevel(bool complete, Match matches);

    std::unique_ptr<Impl> mImpl;
    ObjectId mLife;
    Ease mDefaultEase = Ease::OutQuad;
};

extern template class BasicTweenHandle<TweenHandle>;
extern template class BasicTweenHandle<SequenceHandle>;

}  // namespace pm
