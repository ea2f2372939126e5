// Tween and sequence handles: thin checks in front of the manager's slots.
#include <algorithm>
#include <utility>

#include "platform/animation/tween_internal.h"

namespace pm {

using namespace tween_detail;

// ---- Handles ----

template <class Self>
Slot* BasicTweenHandle<Self>::Resolve() const {
    // The life id is checked before the manager pointer is followed, because a handle may outlive
    // its manager and the pointer would then dangle.
    if (!mManager || !mManagerLife.IsAlive()) return nullptr;
    return mManager->mImpl->Find(mIndex, mGeneration);
}

template <class Self>
bool BasicTweenHandle<Self>::IsActive() const {
    return Resolve() != nullptr;
}

template <class Self>
bool BasicTweenHandle<Self>::IsPlaying() const {
    Slot* s = Resolve();
    if (!s) return false;
    if (s->parent != kNoChild) {  // a child plays while its outermost sequence does
        TweenManager::Impl& m = *mManager->mImpl;
        Slot* root = s;
        while (root->parent != kNoChild) root = &m.At(root->parent);
        return root->playing && !root->atEnd;
    }
    return s->playing && !s->atEnd;
}

template <class Self>
bool BasicTweenHandle<Self>::IsComplete() const {
    Slot* s = Resolve();
    return s && s->atEnd;
}

template <class Self>
float BasicTweenHandle<Self>::Duration() const {
    Slot* s = Resolve();
    return s ? s->duration : 0.0f;
}

template <class Self>
Self BasicTweenHandle<Self>::SetEase(Ease ease) const {
    if (Slot* s = Resolve()) {
        s->ease = ease;
        // Drops a curve left by an earlier custom ease.
        s->curve = EaseCurve();
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetEase(EaseCurve curve) const {
    if (Slot* s = Resolve()) {
        s->ease = Ease::Custom;
        s->curve = std::move(curve);
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetDelay(float seconds) const {
    Slot* s = Resolve();
    // Ignored for a child because Add has already folded the delay into the child's start on the
    // sequence's timeline.
    if (s && !s->started && s->parent == kNoChild) s->delayLeft = std::max(seconds, 0.0f);
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetLoops(int count, LoopType type) const {
    Slot* s = Resolve();
    if (s && s->parent == kNoChild) {
        // Any negative count means endless and 0 becomes 1, so -5 gives -1, 0 gives 1 and 3 stays
        // 3. A child is refused because its total length is already part of the sequence's
        // duration.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetUpdate(bool unscaled) const {
    if (Slot* s = Resolve()) s->unscaled = unscaled;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetRelative(bool relative) const {
    Slot* s = Resolve();
    if (s && !s->started) s->relative = relative;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetAutoKill(bool autoKill) const {
    if (Slot* s = Resolve()) s->autoKill = autoKill;
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::SetTarget(ObjectId target) const {
    // Goes through the manager so its per-bucket target counts stay right. Writing the field
    // directly could make MayAnimate deny a target that has a tween.
    if (Slot* s = Resolve()) mManager->mImpl->SetTarget(*s, target);
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnUpdate(TweenCallback callback) const {
    if (Slot* s = Resolve()) s->onUpdate = std::move(callback);
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnComplete(TweenCallback callback) const {
    if (Slot* s = Resolve()) s->onComplete = std::move(callback);
    return Me();
}

template <class Self>
Self BasicTweenHandle<Self>::OnKill(TweenCallback callback) const {
    if (Slot* s = Resolve()) s->onKill = std::move(callback);
    return Me();
}

template <class Self>
void BasicTweenHandle<Self>::Play() const {
    Slot* s = Resolve();
    if (s && s->parent == kNoChild) s->playing = true;
}

template <class Self>
void BasicTweenHandle<Self>::Pause() const {
    Slot* s = Resolve();
    if (s && s->parent == kNoChild) s->playing = false;
}

template <class Self>
void BasicTweenHandle<Self>::PlayForward() const {
    Slot* s = Resolve();
    if (!s || s->parent != kNoChild) return;
    s->backwards = false;
    // A tween parked at its end stays paused, as there is nothing left to play.
    s->playing = !s->atEnd;
}

template <class Self>
void BasicTweenHandle<Self>::PlayBackwards() const {
    Slot* s = Resolve();
    if (!s || s->parent != kNoChild) return;
    s->backwards = true;
    // A tween that has not started, or is back at its start, is paused instead. AtStart also tests
    // atEnd, so a zero-length tween at its end, whose position is 0 too, can still play back.
    s->playing = s->started && !s->AtStart();
}

template <class Self>
void BasicTweenHandle<Self>::Restart() const {
    Slot* s = Resolve();
    if (!s || s->parent != kNoChild) return;
    TweenManager::Impl& m = *mManager->mImpl;
    // Holds back the freeing of killed slots until this scope ends, so the slot is not reused
    // while the rewind is working on it.
    TweenManager::Impl::Busy busy(m);
    m.RewindNow(*s);
    // The tween may have died during the rewind, so the handle is looked up again before its flags
    // are written.
    if ((s = Resolve())) {
        s->backwards = false;
        s->playing = true;
    }
}

template <class Self>
void BasicTweenHandle<Self>::Rewind() const {
    Slot* s = Resolve();
    if (!s || s->parent != kNoChild) return;
    TweenManager::Impl& m = *mManager->mImpl;
    TweenManager::Impl::Busy busy(m);
    m.RewindNow(*s);
    if ((s = Resolve())) s->playing = false;
}

template <class Self>
void BasicTweenHandle<Self>::Complete() const {
    if (Resolve()) mManager->Complete(TweenHandle(mManager, mManagerLife, mIndex, mGeneration));
}

template <class Self>
void BasicTweenHandle<Self>::Kill(bool complete) const {
    if (Resolve()) mManager->Kill(TweenHandle(mManager, mManagerLife, mIndex, mGeneration), complete);
}

template <class Self>
TweenManager* BasicTweenHandle<Self>::Manager() const {
    return mManager && mManagerLife.IsAlive() ? mManager : nullptr;
}

// The member bodies live in this file, so these instantiations supply the ones the header declares
// extern. Another Self type needs a line in both places.
template class BasicTweenHandle<TweenHandle>;
template class BasicTweenHandle<SequenceHandle>;

// ---- Sequence building ----

SequenceHandle SequenceHandle::Add(float atSeconds, TweenHandle tween, bool join) const {
    Slot* s = Resolve();
    // Once the sequence is nested, its parent has already counted its length, so growing it now
    // would leave the parent's timeline wrong.
    if (!s || s->kind != Kind::Sequence || s->started || s->parent != kNoChild) return *this;
    // A slot index means something only within its own manager.
    if (tween.mManager != mManager) return *this;
    TweenManager::Impl& m = *mManager->mImpl;
    Slot* c = m.Find(tween.mIndex, tween.mGeneration);
    // Refusing the sequence itself and its ancestors keeps the parent links free of cycles, which
    // the walk to the root in IsPlaying relies on.
    if (!c || c == s || c->started || c->parent != kNoChild || m.IsAncestor(c->index, *s)) return *this;
    const double at = join ? s->lastTweenStart : std::max(double(atSeconds), 0.0);
    // An endless child has an infinite Total, which would make the sequence's duration infinite.
    if (c->loops < 0) c->loops = 1;
    c->parent = s->index;
    m.staleEntries += 1;  // its entry in the update list goes
    c->playing = true;
    c->backwards = false;
    SequenceItem item;
    // With a sequence 0.5 s long, appending a 0.3 s tween with a 0.2 s delay and 2 loops gives at
    // = 0.5, a start of 0.7 and a new duration of 0.7 + 0.6 = 1.3.
    item.start = at + c->delayLeft;
    item.child = c->index;
    s->items.push_back(std::move(item));
    s->duration = static_cast<float>(std::max(double(s->duration), at + c->delayLeft + c->Total()));
    // Stored without the child's delay, so a joined tween lines up with the slot on the timeline
    // and then applies only its own delay.
    s->lastTweenStart = at;
    return *this;
}

SequenceHandle SequenceHandle::Append(TweenHandle tween) const {
    Slot* s = Resolve();
    return Add(s ? s->duration : 0.0f, tween, false);
}

// The 0 is ignored when joining. In a sequence with no tweens yet, the joined one starts at 0.
SequenceHandle SequenceHandle::Join(TweenHandle tween) const { return Add(0.0f, tween, true); }

// This also moves the point that a later Join lines up with.
SequenceHandle SequenceHandle::Insert(float atSeconds, TweenHandle tween) const { return Add(atSeconds, tween, false); }

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    Slot* s = Resolve();
    if (s && s->kind == Kind::Sequence && !s->started && s->parent == kNoChild) {
        // Only the length grows, and no item is stored. The join point stays put: after a 0.5 s
        // tween at 0 and a 0.3 s interval, Join still starts at 0 while Append starts at 0.8.
        s->duration += std::max(seconds, 0.0f);
    }
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds, TweenCallback callback) const {
    Slot* s = Resolve();
    if (!s || s->kind != Kind::Sequence || s->started || s->parent != kNoChild) return *this;
    SequenceItem item;
    item.start = std::max(double(atSeconds), 0.0);
    item.callback = std::move(callback);
    // A callback past the end stretches the sequence so the playhead can reach it: one at 2.0 in a
    // 1.2 s sequence makes it 2.0 s long. The join point is left alone.
    s->duration = static_cast<float>(std::max(double(s->duration), item.start));
    s->items.push_back(std::move(item));
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const {
    Slot* s = Resolve();
    // The callback sits at the current end and adds no length, so a tween appended next starts at
    // that same time.
    return InsertCallback(s ? s->duration : 0.0f, std::move(callback));
}

}  // namespace pm
