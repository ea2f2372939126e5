#include "platform/render/trail.h"

#include <algorithm>

#include "platform/render/enabled_list.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

EnabledList<Trail>& RibbonTrails() {
    static EnabledList<Trail> list;
    return list;
}

}  // namespace

Trail::Trail(const Trail& other)
    : Component(other),
      mEmitting(other.mEmitting),
      mOldest(other.mOldest),
      mCount(other.mCount),
      mLifetime(other.mLifetime),
      mWidth(other.mWidth),
      mColor(other.mColor),
      mAges(other.mAges),
      mPositions(other.mPositions) {}

Trail::~Trail() { RibbonTrails().Remove(mListSlot); }

const std::vector<Trail*>& Trail::WithRibbon() {
    static bool read = false;
    static uint32_t layerChanges = 0;  // GameObject::LayerChanges() when the layers were last read
    if (!read || layerChanges != GameObject::LayerChanges()) {
        read = true;
        layerChanges = GameObject::LayerChanges();
        for (Trail* trail : RibbonTrails().Items()) trail->mLayer = trail->Object().Layer();
    }
    return RibbonTrails().Items();
}

void Trail::OnEnable() {
    mLive = true;
    Clear();
}

void Trail::OnDisable() {
    mLive = false;
    Relist();
}

void Trail::Clear() {
    mCount = 0;
    Relist();
}

void Trail::SetEmitting(bool emitting) {
    mEmitting = emitting;
    Relist();
}

void Trail::Relist() {
    if (mLive && mCount >= 2) {
        if (mListSlot < 0) mLayer = Object().Layer();
        RibbonTrails().Add(this, mListSlot);
    } else {
        RibbonTrails().Remove(mListSlot);
    }
    SetLateUpdateQuiet(Idle());
}

void Trail::Advance(float seconds, Vec3 position) {
    // The live points are at most two runs of the ring: up to its end, then from its start.
    const int firstRun = std::min(mCount, kMaxPoints - mOldest);
    float* ages = mAges.data();
    for (int i = mOldest; i < mOldest + firstRun; ++i) ages[i] += seconds;
    for (int i = 0; i < mCount - firstRun; ++i) ages[i] += seconds;
    // Ages rise towards the oldest end, so expired points are all at the front.
    while (mCount > 0 && mAges[static_cast<size_t>(mOldest)] >= mLifetime) {
        mOldest = (mOldest + 1) & kRingMask;
        --mCount;
    }
    if (!mEmitting) {
        Relist();
        return;
    }
    if (mCount == kMaxPoints) {
        mOldest = (mOldest + 1) & kRingMask;
        --mCount;
    }
    const size_t slot = static_cast<size_t>((mOldest + mCount) & kRingMask);
    mPositions[slot] = position;
    mAges[slot] = 0;
    ++mCount;
    Relist();
}

bool Trail::Drawn() const { return GetWorld().GetServices().application.drawn; }

void Trail::LateUpdate() {
    // The world skips a quiet trail; the check keeps any other caller harmless.
    if (Idle()) return;
    Advance(GetWorld().GetTime().deltaTime, GetTransform().Position());
}

}  // namespace pm
