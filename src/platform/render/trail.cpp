#include "platform/render/trail.h"

#include "platform/render/enabled_list.h"
#include "platform/transform.h"
#include "platform/world.h"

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
      mLifetime(other.mLifetime),
      mWidth(other.mWidth),
      mColor(other.mColor),
      mPoints(other.mPoints),
      mOldest(other.mOldest),
      mCount(other.mCount) {}

Trail::~Trail() { RibbonTrails().Remove(mListSlot); }

const std::vector<Trail*>& Trail::WithRibbon() { return RibbonTrails().Items(); }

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

void Trail::Relist() {
    if (mLive && mCount >= 2) {
        RibbonTrails().Add(this, mListSlot);
    } else {
        RibbonTrails().Remove(mListSlot);
    }
}

const TrailPoint& Trail::Point(int index) const {
    return mPoints[static_cast<size_t>((mOldest + index) % kMaxPoints)];
}

void Trail::Advance(float seconds, Vec3 position) {
    for (int i = 0; i < mCount; ++i) mPoints[static_cast<size_t>((mOldest + i) % kMaxPoints)].age += seconds;
    // Ages rise towards the oldest end, so expired points are all at the front.
    while (mCount > 0 && mPoints[static_cast<size_t>(mOldest)].age >= mLifetime) {
        mOldest = (mOldest + 1) % kMaxPoints;
        --mCount;
    }
    if (!mEmitting) {
        Relist();
        return;
    }
    if (mCount == kMaxPoints) {
        mOldest = (mOldest + 1) % kMaxPoints;
        --mCount;
    }
    mPoints[static_cast<size_t>((mOldest + mCount) % kMaxPoints)] = {position, 0};
    ++mCount;
    Relist();
}

void Trail::LateUpdate() {
    // Most trails are off with nothing left to fade (cubes riding in a picture): skip the
    // world-position lookup for them.
    if (!mEmitting && mCount == 0) return;
    Advance(GetWorld().GetTime().deltaTime, GetTransform().Position());
}

}  // namespace pm
