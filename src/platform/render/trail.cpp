#include "platform/render/trail.h"

#include <algorithm>

#include <cstring>

#include "platform/base/assert.h"
#include "platform/render/enabled_list.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// The ribbon list: its trails and, index for index, what drawing them reads. A removal moves the
// last row into the freed slot exactly as the list moves its last member.
struct RibbonList {
    EnabledList<Trail> trails;
    std::vector<TrailRibbon> ribbons;
};

RibbonList& RibbonTable() {
    static RibbonList list;
    return list;
}

// Copies the live points of a ring, at their own ring indices.
void CopyLivePoints(const Vec3* from, Vec3* to, int oldest, int count) {
    constexpr int kMax = Trail::kMaxPoints;
    const int firstRun = std::min(count, kMax - oldest);
    std::memcpy(to + oldest, from + oldest, sizeof(Vec3) * static_cast<size_t>(firstRun));
    std::memcpy(to, from, sizeof(Vec3) * static_cast<size_t>(count - firstRun));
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
      mAges(other.mAges) {
    CopyLivePoints(other.Ring(), mPositions.data(), mOldest, mCount);
}

Trail::~Trail() { Unlist(); }

const std::vector<Trail*>& Trail::WithRibbon() {
    static bool read = false;
    static uint32_t layerChanges = 0;  // GameObject::LayerChanges() when the layers were last read
    RibbonList& list = RibbonTable();
    if (!read || layerChanges != GameObject::LayerChanges()) {
        read = true;
        layerChanges = GameObject::LayerChanges();
        const auto& trails = list.trails.Items();
        for (size_t i = 0; i < trails.size(); ++i) {
            Trail& trail = *trails[i];
            trail.mLayer = trail.Object().Layer();
            list.ribbons[i].layer = trail.mLayer;
        }
    }
    return list.trails.Items();
}

const std::vector<TrailRibbon>& Trail::Ribbons() {
    WithRibbon();
    return RibbonTable().ribbons;
}

const Vec3* Trail::Ring() const {
    if (mListSlot < 0) return mPositions.data();
    return RibbonTable().ribbons[static_cast<size_t>(mListSlot)].positions.data();
}

void Trail::SetWidth(float width) {
    mWidth = width;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].width = width;
}

void Trail::SetColor(Color color) {
    mColor = color;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].color = color;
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
    RibbonList& list = RibbonTable();
    if (mLive && mCount >= 2) {
        if (mListSlot < 0) {
            // Joining: the points move into the table.
            mLayer = Object().Layer();
            list.trails.Add(this, mListSlot);
            TrailRibbon& ribbon = list.ribbons.emplace_back();
            PM_ASSERT(list.ribbons.size() == list.trails.Items().size());
            ribbon.world = &GetWorld();
            ribbon.layer = mLayer;
            ribbon.width = mWidth;
            ribbon.color = mColor;
            CopyLivePoints(mPositions.data(), ribbon.positions.data(), mOldest, mCount);
        }
        TrailRibbon& ribbon = list.ribbons[static_cast<size_t>(mListSlot)];
        ribbon.oldest = mOldest;
        ribbon.count = mCount;
    } else {
        Unlist();
    }
    SetLateUpdateQuiet(Idle());
}

void Trail::Unlist() {
    if (mListSlot < 0) return;
    // The points come back, and the last member takes the freed slot.
    RibbonList& list = RibbonTable();
    TrailRibbon& row = list.ribbons[static_cast<size_t>(mListSlot)];
    CopyLivePoints(row.positions.data(), mPositions.data(), mOldest, mCount);
    row = list.ribbons.back();
    list.ribbons.pop_back();
    list.trails.Remove(mListSlot);
    PM_ASSERT(list.ribbons.size() == list.trails.Items().size());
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
    Ring()[slot] = position;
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
