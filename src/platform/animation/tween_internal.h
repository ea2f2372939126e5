// Inside of the tween facility, shared by tween.cpp and tween_handle.cpp. Not API: include
// platform/tween.h instead.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "platform/animation/tween.h"

namespace pm {
namespace tween_detail {

// Slots live in fixed blocks so a slot never moves while a callback runs.
constexpr uint32_t kSlotsPerBlock = 256;
constexpr uint32_t kNoChild = std::numeric_limits<uint32_t>::max();
// Buckets of the filter that lets KillAll(target) skip objects with no tween (a power of two).
constexpr uint32_t kTargetBuckets = 1024;
// A sequence crossing more loops than this in one step skips the middle ones (a long stall).
constexpr int64_t kMaxLoopsPerStep = 4;
// Marks "before the first instant" of a sequence's timeline, so callbacks at 0 fire.
constexpr double kBeforeStart = -1.0;

template <class T>
struct ValueTrack {
    TweenGetter<T> get;
    TweenSetter<T> set;
    T start{};
    T end{};
    T endInput{};  // as given; `end` is worked out at the start (relative tweens)
};

using Track = std::variant<std::monostate, ValueTrack<float>, ValueTrack<Vec2>, ValueTrack<Vec3>, ValueTrack<Quat>,
                           ValueTrack<Color>>;

enum class Kind : uint8_t { Value, Sequence, Call };

struct SequenceItem {
    double start = 0;           // seconds on the sequence's timeline (child delay included)
    uint32_t child = kNoChild;  // slot of a child tween, or kNoChild for a callback
    TweenCallback callback;
};

// A slot starts a cache line. A frame's step reads its first four: the flags and times, the
// track's setter and values, then the track's kind and onUpdate.
constexpr unsigned kStepBytes = 4 * 64;

struct alignas(64) Slot {
    uint32_t index = 0;
    uint32_t generation = 1;  // bumped on kill; handles carry the one they were made with
    uint32_t jumps = 0;       // bumped by Restart / Rewind / Complete: a step in progress stops
    bool alive = false;
    Kind kind = Kind::Value;
    bool started = false;  // start value read (delay over)
    bool playing = true;
    bool backwards = false;
    bool atEnd = false;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;               // -1 = endless
    uint32_t parent = kNoChild;  // owning sequence
    ObjectId target;
    float delayLeft = 0;  // seconds
    float duration = 0;   // seconds, one loop
    double position = 0;  // seconds into the loops, delay excluded
    EaseCurve curve;
    Track track;
    TweenCallback onUpdate, onComplete, onKill;

    // Sequences only.
    std::vector<SequenceItem> items;
    double lastTweenStart = 0;
    double inner = kBeforeStart;  // timeline time the children were last driven to
    int64_t innerLoop = 0;        // loop index of `inner`

    bool TargetDead() const { return !target.IsNull() && !target.IsAlive(); }
    bool Endless() const { return loops < 0; }
    double Total() const { return Endless() ? std::numeric_limits<double>::infinity() : double(duration) * loops; }
    bool AtStart() const { return position <= 0 && !atEnd; }
};

}  // namespace tween_detail

struct TweenManager::Impl {
    using Slot = tween_detail::Slot;
    using Kind = tween_detail::Kind;

    std::vector<std::unique_ptr<Slot[]>> blocks;
    uint32_t slotCount = 0;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> pendingFree;  // killed while callbacks may be on the stack
    struct ActiveEntry {
        Slot* slot;  // slots never move
        uint32_t generation;
    };
    std::vector<ActiveEntry> active;  // top-level tweens in creation order (stale entries skipped)
    // Live slots with a target, counted by the target's id slot modulo kTargetBuckets: a zero
    // means no tween animates any object of that bucket, the common case of KillAll(target).
    std::vector<uint32_t> targetBuckets = std::vector<uint32_t>(tween_detail::kTargetBuckets, 0);
    uint32_t staleEntries = 0;  // entries of killed or nested tweens still in `active`
    int depth = 0;              // > 0 while user code may be running
    bool collecting = false;
    int liveCount = 0;

    // Frees killed slots once no callback can be running from one of them.
    struct Busy {
        Impl& m;
        explicit Busy(Impl& impl) : m(impl) { ++m.depth; }
        ~Busy() {
            if (--m.depth == 0) m.Collect();
        }
    };

    Slot& At(uint32_t i) { return blocks[i / tween_detail::kSlotsPerBlock][i % tween_detail::kSlotsPerBlock]; }
    Slot* Find(uint32_t i, uint32_t generation) {
        if (generation == 0 || i >= slotCount) return nullptr;
        Slot& s = At(i);
        return s.alive && s.generation == generation ? &s : nullptr;
    }
    static Slot* Live(ActiveEntry e) { return e.slot->alive && e.slot->generation == e.generation ? e.slot : nullptr; }

    static uint32_t TargetBucket(ObjectId target) { return target.Slot() & (tween_detail::kTargetBuckets - 1); }
    // Sets the target of a live slot, keeping the bucket counts.
    void SetTarget(Slot& s, ObjectId target);
    // False when no live tween can have this (non-null) target.
    bool MayAnimate(ObjectId target) const { return targetBuckets[TargetBucket(target)] != 0; }

    void Reserve(uint32_t count);
    Slot& Allocate(Kind kind, Ease ease);
    void CompactActive();
    void Collect();
    // Runs a stored callback. It is moved out while running, so the callback may replace itself
    // (OnComplete from inside OnComplete) or kill its own tween. False if the tween died.
    static bool Fire(Slot& s, TweenCallback& fn);
    float EaseAt(const Slot& s, float p) const;
    // Linear progress in [0, 1] of the current loop, mirrored on the way back of a yoyo.
    float Progress(const Slot& s) const;
    void Kill(Slot& s, bool fireOnKill);
    // Reads the start value. May run user code (the getter): check the generation afterwards.
    void Start(Slot& s);
    void ApplyValue(Slot& s);
    // Writes the value at `eased` (0 = start, 1 = end) through the setter.
    void SetValue(Slot& s, float eased);
    // Timeline time of a sequence at `local` seconds into loop `loop` (ease and yoyo applied).
    double InnerTime(const Slot& s, int64_t loop, double local) const;
    // Moves a sequence's children from `s.inner` to `to`: in order when moving forward (so a
    // later tween on the same value reads what an earlier one left), in reverse going back.
    // False if the sequence died.
    bool DriveChildren(Slot& s, double to, bool fire);
    // Puts a child at `local` seconds of its own span (negative: not reached yet).
    void GotoChild(Slot& c, double local, bool fire);
    // A zero-length tween is either at its start or at its end.
    void SetInstant(Slot& s, bool end, bool fire);
    // Moves the playhead by `delta` seconds (negative = backwards), clamped to the tween's span,
    // and applies the result. May run user code: check the generation afterwards.
    void Move(Slot& s, double delta, bool fire);
    // Drives a sequence's children loop by loop to position `to`, so Restart loops wrap them
    // back to the start and every forward pass fires its callbacks. False if the sequence died.
    bool WalkLoops(Slot& s, double to, bool forward, bool fire);
    // Fires OnComplete, then kills the tween or parks it at its end.
    void Finish(Slot& s);
    // One frame of a top-level tween.
    void Step(Slot& s, float dt);
    void CompleteNow(Slot& s);
    // Back to the start without callbacks.
    void RewindNow(Slot& s);
    bool IsAncestor(uint32_t candidate, const Slot& s);
};

}  // namespace pm
