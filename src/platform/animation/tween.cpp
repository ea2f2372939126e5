#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/animation/tween_internal.h"
#include "platform/base/assert.h"
#include "platform/base/prefetch.h"

namespace pm {

using namespace tween_detail;

namespace {

float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
Vec2 Interpolate(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
Vec3 Interpolate(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
Quat Interpolate(Quat a, Quat b, float t) { return Slerp(a, b, t); }
Color Interpolate(Color a, Color b, float t) { return Lerp(a, b, t); }

// End value of a relative tween.
float Offset(float start, float by) { return start + by; }
Vec2 Offset(Vec2 start, Vec2 by) { return start + by; }
Vec3 Offset(Vec3 start, Vec3 by) { return start + by; }
Quat Offset(Quat start, Quat by) { return (start * by).Normalized(); }
Color Offset(Color start, Color by) { return {start.r + by.r, start.g + by.g, start.b + by.b, start.a + by.a}; }

}  // namespace

// ---- Timeline ----

void TweenManager::Impl::Reserve(uint32_t count) {
    while (blocks.size() * kSlotsPerBlock < count) blocks.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
    active.reserve(count);
    freeSlots.reserve(count);
    pendingFree.reserve(count);
}

Slot& TweenManager::Impl::Allocate(Kind kind, Ease ease) {
    uint32_t i;
    if (!freeSlots.empty()) {
        i = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if (slotCount == blocks.size() * kSlotsPerBlock) Reserve(slotCount + kSlotsPerBlock);
        i = slotCount++;
        At(i).index = i;
    }
    Slot& s = At(i);
    s.alive = true;
    s.kind = kind;
    s.started = false;
    s.playing = true;
    s.backwards = false;
    s.atEnd = false;
    s.unscaled = false;
    s.autoKill = true;
    s.relative = false;
    s.loopType = LoopType::Restart;
    s.ease = ease;
    s.loops = 1;
    s.parent = kNoChild;
    s.target = ObjectId();
    s.delayLeft = 0;
    s.duration = 0;
    s.position = 0;
    s.lastTweenStart = 0;
    s.inner = kBeforeStart;
    s.innerLoop = 0;
    ++liveCount;
    if (active.size() == active.capacity()) {
        CompactActive();  // drop stale entries before letting the list grow
    }
    active.push_back({&s, s.generation});
    return s;
}

void TweenManager::Impl::SetTarget(Slot& s, ObjectId target) {
    PM_ASSERT(s.alive);
    if (!s.target.IsNull()) {
        PM_ASSERT(targetBuckets[TargetBucket(s.target)] > 0);
        --targetBuckets[TargetBucket(s.target)];
    }
    s.target = target;
    if (!target.IsNull()) ++targetBuckets[TargetBucket(target)];
}

void TweenManager::Impl::CompactActive() {
    if (depth > 0 || staleEntries == 0) return;  // Update walks the list by index
    staleEntries = 0;
    std::erase_if(active, [](ActiveEntry e) {
        Slot* s = Live(e);
        return !s || s->parent != kNoChild;
    });
}

void TweenManager::Impl::Collect() {
    if (collecting) return;
    collecting = true;
    ++depth;  // destructors of captured state may call back in
    while (!pendingFree.empty()) {
        Slot& s = At(pendingFree.back());
        pendingFree.pop_back();
        s.track.emplace<std::monostate>();
        s.onUpdate = nullptr;
        s.onComplete = nullptr;
        s.onKill = nullptr;
        s.items.clear();  // keeps its capacity for the slot's next sequence
        s.curve = EaseCurve();
        freeSlots.push_back(s.index);
    }
    --depth;
    collecting = false;
}

// Runs a stored callback. It is moved out while running, so the callback may replace itself
// (OnComplete from inside OnComplete) or kill its own tween. False if the tween died.
bool TweenManager::Impl::Fire(Slot& s, TweenCallback& fn) {
    if (!fn) return true;
    const uint32_t generation = s.generation;
    TweenCallback running = std::move(fn);
    fn = nullptr;
    running();
    if (s.generation != generation) return false;
    if (!fn) fn = std::move(running);
    return true;
}

float TweenManager::Impl::EaseAt(const Slot& s, float p) const {
    // Most steps play a linear or an out-quad curve: these two are worked out here, with the
    // same endpoints and the same double arithmetic as Evaluate, so the values are its own.
    if (p > 0.0f && p < 1.0f) {
        if (s.ease == Ease::Linear) return p;
        if (s.ease == Ease::OutQuad) {
            const double t = p;
            return static_cast<float>(1.0 - (1.0 - t) * (1.0 - t));
        }
    }
    return s.ease == Ease::Custom ? s.curve.Evaluate(p) : Evaluate(s.ease, p);
}

// Linear progress in [0, 1] of the current loop, mirrored on the way back of a yoyo.
float TweenManager::Impl::Progress(const Slot& s) const {
    if (s.duration <= 0) return s.atEnd ? 1.0f : 0.0f;
    const double d = s.duration;
    const double perSecond = 1.0 / d;  // one division, off the position's dependency chain
    if (s.loops == 1) return static_cast<float>(std::clamp(s.position * perSecond, 0.0, 1.0));
    int64_t loop;
    double p;
    if (s.atEnd) {
        loop = std::max<int64_t>(0, std::llround(s.position * perSecond) - 1);
        p = 1.0;
    } else {
        loop = static_cast<int64_t>(std::floor(s.position * perSecond));
        p = std::clamp((s.position - double(loop) * d) * perSecond, 0.0, 1.0);
    }
    if (s.loopType == LoopType::Yoyo && (loop & 1)) p = 1.0 - p;
    return static_cast<float>(p);
}

void TweenManager::Impl::Kill(Slot& s, bool fireOnKill) {
    if (!s.alive) return;
    s.alive = false;
    if (!s.target.IsNull()) {
        PM_ASSERT(targetBuckets[TargetBucket(s.target)] > 0);
        --targetBuckets[TargetBucket(s.target)];
    }
    if (s.parent == kNoChild) ++staleEntries;
    if (++s.generation == 0) s.generation = 1;
    --liveCount;
    pendingFree.push_back(s.index);
    if (s.kind == Kind::Sequence) {
        for (SequenceItem& item : s.items) {
            if (item.child != kNoChild) Kill(At(item.child), fireOnKill);
        }
    }
    if (fireOnKill && s.onKill) {
        TweenCallback onKill = std::move(s.onKill);
        s.onKill = nullptr;
        onKill();
    }
}

// Reads the start value. May run user code (the getter): check the generation afterwards.
void TweenManager::Impl::Start(Slot& s) {
    s.started = true;
    s.delayLeft = 0;
    if (s.kind == Kind::Sequence) {
        s.inner = kBeforeStart;
        s.innerLoop = 0;
        return;
    }
    std::visit(
        [&s](auto& track) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>) {
                using T = decltype(track.start);
                T start = track.get ? track.get() : T{};
                track.start = start;
                track.end = s.relative ? Offset(start, track.endInput) : track.endInput;
            }
        },
        s.track);
}

void TweenManager::Impl::ApplyValue(Slot& s) { SetValue(s, EaseAt(s, Progress(s))); }

void TweenManager::Impl::SetValue(Slot& s, float eased) {
    std::visit(
        [eased](auto& track) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(track)>, std::monostate>) {
                if (track.set) track.set(Interpolate(track.start, track.end, eased));
            }
        },
        s.track);
}

// Timeline time of a sequence at `local` seconds into loop `loop` (ease and yoyo applied).
double TweenManager::Impl::InnerTime(const Slot& s, int64_t loop, double local) const {
    const double d = s.duration;
    const bool mirrored = s.loopType == LoopType::Yoyo && (loop & 1);
    if (s.ease == Ease::Linear) return mirrored ? d - local : local;  // exact child timing
    double p = std::clamp(local / d, 0.0, 1.0);
    if (mirrored) p = 1.0 - p;
    return std::clamp(double(EaseAt(s, static_cast<float>(p))), 0.0, 1.0) * d;
}

// Moves a sequence's children from `s.inner` to `to`: in order when moving forward (so a
// later tween on the same value reads what an earlier one left), in reverse going back.
// False if the sequence died.
bool TweenManager::Impl::DriveChildren(Slot& s, double to, bool fire) {
    const uint32_t generation = s.generation, jumps = s.jumps;
    const double from = s.inner;
    if (to >= from) {
        for (size_t i = 0; i < s.items.size(); ++i) {
            SequenceItem& item = s.items[i];
            if (item.child == kNoChild) {
                if (fire && item.callback && from < item.start && item.start <= to) {
                    item.callback();
                    if (s.generation != generation || s.jumps != jumps) return false;
                }
                continue;
            }
            GotoChild(At(item.child), to - item.start, fire);
            if (s.generation != generation || s.jumps != jumps) return false;
        }
        s.inner = to;
    } else {
        for (size_t i = s.items.size(); i-- > 0;) {
            SequenceItem& item = s.items[i];
            if (item.child == kNoChild) continue;
            GotoChild(At(item.child), to - item.start, fire);
            if (s.generation != generation || s.jumps != jumps) return false;
        }
        // Back at the very start: the next forward pass fires the callbacks at 0 again.
        s.inner = to <= 0 ? kBeforeStart : to;
    }
    return true;
}

// Puts a child at `local` seconds of its own span (negative: not reached yet).
void TweenManager::Impl::GotoChild(Slot& c, double local, bool fire) {
    if (c.TargetDead()) return;  // inert from now on; the sequence goes on
    const uint32_t generation = c.generation;
    bool fresh = false;
    if (!c.started) {
        if (local < 0) return;
        Start(c);
        if (c.generation != generation) return;
        fresh = true;
    }
    const bool wasAtEnd = c.atEnd;
    if (c.duration <= 0) {
        const bool end = local >= 0;
        if (!fresh && end == c.atEnd) return;
        SetInstant(c, end, fire);
    } else {
        const double target = std::clamp(local, 0.0, c.Total());
        if (!fresh && target == c.position) return;
        Move(c, target - c.position, fire);
    }
    if (c.generation != generation || !fire) return;
    if (!Fire(c, c.onUpdate)) return;
    if (c.atEnd && !wasAtEnd) Fire(c, c.onComplete);
}

// A zero-length tween is either at its start or at its end.
void TweenManager::Impl::SetInstant(Slot& s, bool end, bool fire) {
    s.position = 0;
    s.atEnd = end;
    if (s.kind == Kind::Value) {
        ApplyValue(s);
    } else if (s.kind == Kind::Sequence) {
        DriveChildren(s, end ? 0.0 : -1.0, fire);
    }
}

// Moves the playhead by `delta` seconds (negative = backwards), clamped to the tween's span,
// and applies the result. May run user code: check the generation afterwards.
void TweenManager::Impl::Move(Slot& s, double delta, bool fire) {
    if (s.duration <= 0) {
        SetInstant(s, delta > 0 || (delta == 0 && !s.backwards), fire);
        return;
    }
    const double to = std::clamp(s.position + delta, 0.0, s.Total());
    if (s.kind == Kind::Sequence) {
        const bool forward = to > s.position || (to == s.position && !s.backwards);
        if (!WalkLoops(s, to, forward, fire)) return;
    }
    s.position = to;
    s.atEnd = to >= s.Total();
    if (s.kind == Kind::Value) ApplyValue(s);
}

// Drives a sequence's children loop by loop to position `to`, so Restart loops wrap them
// back to the start and every forward pass fires its callbacks. False if the sequence died.
bool TweenManager::Impl::WalkLoops(Slot& s, double to, bool forward, bool fire) {
    const double d = s.duration;
    const int64_t lastLoop = s.Endless() ? std::numeric_limits<int64_t>::max() : s.loops - 1;
    int64_t loop = s.innerLoop;
    double local = std::clamp(s.position - double(loop) * d, 0.0, d);
    int64_t toLoop = loop;
    double toLocal = local;
    if (to != s.position) {
        toLoop = static_cast<int64_t>(std::floor(to / d));
        toLocal = to - double(toLoop) * d;
        // A loop boundary belongs to the loop being finished when moving forward.
        if ((forward && toLoop > 0 && toLocal <= 0) || toLoop > lastLoop) {
            toLoop -= 1;
            toLocal = d;
        }
        // Never walk against the direction of travel (a boundary reached the other way).
        if (forward ? toLoop < loop : toLoop > loop) {
            toLoop = loop;
            toLocal = std::clamp(to - double(loop) * d, 0.0, d);
        }
    }
    if (forward && toLoop - loop > kMaxLoopsPerStep) {
        loop = toLoop - 1;
        local = 0;
    } else if (!forward && loop - toLoop > kMaxLoopsPerStep) {
        loop = toLoop + 1;
        local = d;
    }
    const int64_t step = forward ? 1 : -1;
    for (;; loop += step, local = forward ? 0.0 : d) {
        const double segmentEnd = loop == toLoop ? toLocal : (forward ? d : 0.0);
        const double a = InnerTime(s, loop, local);
        const double b = InnerTime(s, loop, segmentEnd);
        // Entering a loop somewhere else than the children are (a Restart wrap): jump there.
        const bool jump = s.inner < 0 ? a > 0 : a != s.inner;
        s.innerLoop = loop;
        if (jump && !DriveChildren(s, a, false)) return false;
        if (!DriveChildren(s, b, fire)) return false;
        if (loop == toLoop) break;
    }
    return true;
}

// Fires OnComplete, then kills the tween or parks it at its end.
void TweenManager::Impl::Finish(Slot& s) {
    if (!Fire(s, s.onComplete)) return;
    if (s.autoKill) {
        Kill(s, true);
    } else {
        s.playing = false;
    }
}

// One frame of a top-level tween.
void TweenManager::Impl::Step(Slot& s, float dt) {
    if (!s.playing) return;
    if (s.TargetDead()) {
        Kill(s, false);
        return;
    }
    const uint32_t generation = s.generation;
    if (!s.started) {
        if (s.backwards) {  // nothing played yet, nothing to rewind
            s.playing = false;
            return;
        }
        s.delayLeft -= dt;
        if (s.delayLeft > 0) return;
        dt = -s.delayLeft;  // the rest of the frame goes to the tween itself
        Start(s);
        if (s.generation != generation) return;
    }
    if (!s.backwards && s.atEnd) {  // parked at the end (PlayForward on a finished tween)
        s.playing = false;
        return;
    }
    const bool wasAtEnd = s.atEnd;
    const uint32_t jumps = s.jumps;
    if (s.kind == Kind::Value && !s.backwards && s.loops == 1 && s.duration > 0) {
        // Nearly every step: a value played forward once. Move, Progress and ApplyValue do the
        // same arithmetic with the loops, the way back and the zero length left out.
        const double d = s.duration;
        const double to = std::clamp(s.position + double(dt), 0.0, d);
        s.position = to;
        s.atEnd = to >= d;
        SetValue(s, EaseAt(s, static_cast<float>(std::clamp(to * (1.0 / d), 0.0, 1.0))));
    } else {
        Move(s, s.backwards ? -double(dt) : double(dt), true);
    }
    if (s.generation != generation || s.jumps != jumps) return;  // killed or jumped meanwhile
    if (s.onUpdate && !Fire(s, s.onUpdate)) return;
    if (!s.backwards && s.atEnd && !wasAtEnd) {
        Finish(s);
    } else if (s.backwards && s.AtStart()) {
        s.playing = false;
    }
}

void TweenManager::Impl::CompleteNow(Slot& s) {
    if (s.TargetDead()) {
        Kill(s, false);
        return;
    }
    if (s.atEnd) return;
    const uint32_t generation = s.generation, jumps = ++s.jumps;
    if (!s.started) {
        Start(s);
        if (s.generation != generation) return;
    }
    s.backwards = false;
    double end = s.Total();
    if (s.Endless()) end = (std::floor(s.position / s.duration) + 1.0) * s.duration;
    Move(s, s.duration <= 0 ? 1.0 : end - s.position, true);
    if (s.generation != generation || s.jumps != jumps) return;
    if (!s.atEnd) {  // endless: stop at the end of this loop
        s.position = end;
        s.atEnd = true;
        if (s.kind == Kind::Value) {
            ApplyValue(s);
            if (s.generation != generation) return;
        }
    }
    if (!Fire(s, s.onUpdate)) return;
    Finish(s);
}

// Back to the start without callbacks.
void TweenManager::Impl::RewindNow(Slot& s) {
    if (!s.started) return;
    if (s.TargetDead()) {
        Kill(s, false);
        return;
    }
    const uint32_t generation = s.generation, jumps = ++s.jumps;
    const bool wasBackwards = s.backwards;
    s.backwards = true;
    Move(s, -s.position - 1.0, false);
    if (s.generation != generation || s.jumps != jumps) return;
    s.backwards = wasBackwards;
    s.position = 0;
    s.atEnd = false;
    s.inner = kBeforeStart;
    s.innerLoop = 0;
}

bool TweenManager::Impl::IsAncestor(uint32_t candidate, const Slot& s) {
    for (uint32_t p = s.parent; p != kNoChild; p = At(p).parent) {
        if (p == candidate) return true;
    }
    return false;
}

// ---- Manager ----

TweenManager::TweenManager() : mImpl(std::make_unique<Impl>()), mLife(ObjectId::Create()) { mImpl->Reserve(256); }

TweenManager::~TweenManager() { ObjectId::Release(mLife); }

void TweenManager::Update(float scaledDeltaSeconds, float unscaledDeltaSeconds) {
    Impl& m = *mImpl;
    if (m.depth > 0) return;  // called from inside a tween callback
    const float scaled = std::max(scaledDeltaSeconds, 0.0f);
    const float unscaled = std::max(unscaledDeltaSeconds, 0.0f);
    {
        Impl::Busy busy(m);
        // Tweens made by callbacks are appended past `count` and wait for the next update.
        const size_t count = m.active.size();
        constexpr size_t kAhead = 4;  // slots are scattered over their blocks
        for (size_t i = 0; i < std::min(kAhead, count); ++i) PrefetchBytes(m.active[i].slot, kStepBytes);
        for (size_t i = 0; i < count; ++i) {
            if (i + kAhead < count) PrefetchBytes(m.active[i + kAhead].slot, kStepBytes);
            Slot* s = Impl::Live(m.active[i]);
            if (!s || s->parent != kNoChild) continue;
            m.Step(*s, s->unscaled ? unscaled : scaled);
        }
    }
    m.CompactActive();
}

template <TweenValue T>
TweenHandle TweenManager::To(ObjectId target, std::type_identity_t<TweenGetter<T>> getter,
                             std::type_identity_t<TweenSetter<T>> setter, T endValue, float durationSeconds) {
    Slot& s = mImpl->Allocate(Kind::Value, mDefaultEase);
    mImpl->SetTarget(s, target);
    s.duration = std::max(durationSeconds, 0.0f);
    s.track.emplace<ValueTrack<T>>(ValueTrack<T>{std::move(getter), std::move(setter), T{}, T{}, endValue});
    return TweenHandle(this, mLife, s.index, s.generation);
}

template TweenHandle TweenManager::To<float>(ObjectId, TweenGetter<float>, TweenSetter<float>, float, float);
template TweenHandle TweenManager::To<Vec2>(ObjectId, TweenGetter<Vec2>, TweenSetter<Vec2>, Vec2, float);
template TweenHandle TweenManager::To<Vec3>(ObjectId, TweenGetter<Vec3>, TweenSetter<Vec3>, Vec3, float);
template TweenHandle TweenManager::To<Quat>(ObjectId, TweenGetter<Quat>, TweenSetter<Quat>, Quat, float);
template TweenHandle TweenManager::To<Color>(ObjectId, TweenGetter<Color>, TweenSetter<Color>, Color, float);

SequenceHandle TweenManager::CreateSequence() {
    Slot& s = mImpl->Allocate(Kind::Sequence, Ease::Linear);
    return SequenceHandle(this, mLife, s.index, s.generation);
}

TweenHandle TweenManager::DelayedCall(float seconds, TweenCallback callback, bool unscaled) {
    Slot& s = mImpl->Allocate(Kind::Call, Ease::Linear);
    s.delayLeft = std::max(seconds, 0.0f);
    s.unscaled = unscaled;
    s.onComplete = std::move(callback);
    return TweenHandle(this, mLife, s.index, s.generation);
}

void TweenManager::Kill(TweenHandle tween, bool complete) {
    if (tween.mManager != this) return;
    Impl& m = *mImpl;
    Impl::Busy busy(m);
    Slot* s = m.Find(tween.mIndex, tween.mGeneration);
    if (!s || s->parent != kNoChild) return;
    if (complete) {
        m.CompleteNow(*s);
        s = m.Find(tween.mIndex, tween.mGeneration);
        if (!s) return;
    }
    m.Kill(*s, true);
}

void TweenManager::Complete(TweenHandle tween) {
    if (tween.mManager != this) return;
    Impl& m = *mImpl;
    Impl::Busy busy(m);
    Slot* s = m.Find(tween.mIndex, tween.mGeneration);
    if (s && s->parent == kNoChild) m.CompleteNow(*s);
}

// Kills every top-level tween that `matches` (tweens inside sequences go with their sequence).
template <class Match>
int TweenManager::KillTopLevel(bool complete, Match matches) {
    Impl& m = *mImpl;
    int killed = 0;
    {
        Impl::Busy busy(m);
        const size_t count = m.active.size();  // not the tweens that OnComplete makes meanwhile
        for (size_t i = 0; i < count; ++i) {
            const Impl::ActiveEntry e = m.active[i];
            Slot* s = Impl::Live(e);
            if (!s || s->parent != kNoChild || !matches(*s)) continue;
            ++killed;
            if (complete) {
                m.CompleteNow(*s);
                s = Impl::Live(e);
                if (!s) continue;
            }
            m.Kill(*s, true);
        }
    }
    m.CompactActive();
    return killed;
}

int TweenManager::KillAll(ObjectId target, bool complete) {
    // Most objects asked about have no tween at all: skip the walk over every live one.
    if (!target.IsNull() && !mImpl->MayAnimate(target)) return 0;
    return KillTopLevel(complete, [target](const Slot& s) { return s.target == target; });
}

int TweenManager::KillAll(bool complete) {
    return KillTopLevel(complete, [](const Slot&) { return true; });
}

void TweenManager::Reserve(int tweens) { mImpl->Reserve(static_cast<uint32_t>(std::max(tweens, 0))); }

int TweenManager::ActiveCount() const { return mImpl->liveCount; }

}  // namespace pm
