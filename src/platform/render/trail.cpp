#include "platform/render/trail.h"

#include <algorithm>

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "platform/base/assert.h"
#include "platform/render/draw_list.h"
#include "platform/render/enabled_list.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr int kMaxPoints = Trail::kMaxPoints;
constexpr int kRingMask = kMaxPoints - 1;

// The ages of a listed trail's points, kept beside its ribbon row: only stepping reads them.
struct alignas(64) TrailAges {
    std::array<float, kMaxPoints> ages{};
};

// The ribbon list: its trails and, index for index, what drawing and stepping them reads. A
// removal moves the last rows into the freed slot exactly as the list moves its last member.
struct RibbonList {
    EnabledList<Trail> trails;
    std::vector<TrailRibbon> ribbons;
    std::vector<TrailAges> ages;
};

RibbonList& RibbonTable() {
    static RibbonList list;
    return list;
}

// Copies the live entries of a ring, at their own ring indices.
template <class T>
void CopyLive(const T* from, T* to, int oldest, int count) {
    const int firstRun = std::min(count, kMaxPoints - oldest);
    std::memcpy(to + oldest, from + oldest, sizeof(T) * static_cast<size_t>(firstRun));
    std::memcpy(to, from, sizeof(T) * static_cast<size_t>(count - firstRun));
}

// Moves a row into another slot: its fields and its live points and ages only, not the whole
// ring (a cube's streak uses about a fifth of it).
void MoveRow(const TrailRibbon& fromRow, const TrailAges& fromAges, TrailRibbon& toRow, TrailAges& toAges) {
    // Every field sits in the row's first line, before the points: copy that line whole, so a
    // field added later moves with its row too.
    static_assert(std::is_trivially_copyable_v<TrailRibbon>);
    std::memcpy(static_cast<void*>(&toRow), &fromRow, offsetof(TrailRibbon, positions));
    CopyLive(fromRow.positions.data(), toRow.positions.data(), fromRow.oldest, fromRow.count);
    CopyLive(fromAges.ages.data(), toAges.ages.data(), fromRow.oldest, fromRow.count);
}

// One step of a ring wherever it is kept: ages its points by `seconds`, drops the expired ones,
// and records `position` when emitting.
inline void StepRing(float* ages, Vec3* positions, int& oldest, int& count, float lifetime, bool emitting,
                     float seconds, Vec3 position) {
    // The live points are at most two runs of the ring: up to its end, then from its start.
    const int firstRun = std::min(count, kMaxPoints - oldest);
    for (int i = oldest; i < oldest + firstRun; ++i) ages[i] += seconds;
    for (int i = 0; i < count - firstRun; ++i) ages[i] += seconds;
    // Ages rise towards the oldest end, so expired points are all at the front.
    while (count > 0 && ages[oldest] >= lifetime) {
        oldest = (oldest + 1) & kRingMask;
        --count;
    }
    if (!emitting) return;
    if (count == kMaxPoints) {
        oldest = (oldest + 1) & kRingMask;
        --count;
    }
    const int slot = (oldest + count) & kRingMask;
    positions[slot] = position;
    ages[slot] = 0;
    ++count;
}

}  // namespace

Trail::Trail(const Trail& other)
    : Component(other),
      mEmitting(other.mEmitting),
      mLifetime(other.mLifetime),
      mWidth(other.mWidth),
      mColor(other.mColor) {
    if (other.mListSlot < 0) {
        mOldest = other.mOldest;
        mCount = other.mCount;
        mAges = other.mAges;
        CopyLive(other.mPositions.data(), mPositions.data(), mOldest, mCount);
        return;
    }
    const RibbonList& list = RibbonTable();
    const TrailRibbon& row = list.ribbons[static_cast<size_t>(other.mListSlot)];
    mOldest = row.oldest;
    mCount = row.count;
    CopyLive(list.ages[static_cast<size_t>(other.mListSlot)].ages.data(), mAges.data(), mOldest, mCount);
    CopyLive(row.positions.data(), mPositions.data(), mOldest, mCount);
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

int Trail::PointCount() const {
    if (mListSlot < 0) return mCount;
    return RibbonTable().ribbons[static_cast<size_t>(mListSlot)].count;
}

TrailPoint Trail::Point(int index) const {
    if (mListSlot < 0) {
        const size_t slot = static_cast<size_t>((mOldest + index) & kRingMask);
        return {mPositions[slot], mAges[slot]};
    }
    const RibbonList& list = RibbonTable();
    const TrailRibbon& row = list.ribbons[static_cast<size_t>(mListSlot)];
    const size_t slot = static_cast<size_t>((row.oldest + index) & kRingMask);
    return {row.positions[slot], list.ages[static_cast<size_t>(mListSlot)].ages[slot]};
}

void Trail::SetWidth(float width) {
    mWidth = width;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].width = width;
}

void Trail::SetColor(Color color) {
    mColor = color;
    if (mListSlot < 0) return;
    TrailRibbon& row = RibbonTable().ribbons[static_cast<size_t>(mListSlot)];
    row.color = color;
    row.rgb = PackColor(color) & 0x00FFFFFFu;
}

void Trail::SetLifetime(float seconds) {
    mLifetime = seconds;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].lifetime = seconds;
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
    mRelistPending = false;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].count = 0;
    Relist();
}

void Trail::SetEmitting(bool emitting) {
    mEmitting = emitting;
    if (mListSlot >= 0) RibbonTable().ribbons[static_cast<size_t>(mListSlot)].emitting = emitting;
    Relist();
}

void Trail::Relist() {
    if (mLive && PointCount() >= 2) {
        if (mListSlot < 0) {
            // Joining: the ring moves into the tables.
            RibbonList& list = RibbonTable();
            mLayer = Object().Layer();
            list.trails.Add(this, mListSlot);
            TrailRibbon& ribbon = list.ribbons.emplace_back();
            TrailAges& ages = list.ages.emplace_back();
            PM_ASSERT(list.ribbons.size() == list.trails.Items().size());
            PM_ASSERT(list.ages.size() == list.ribbons.size());
            ribbon.world = &GetWorld();
            ribbon.layer = mLayer;
            ribbon.width = mWidth;
            ribbon.color = mColor;
            ribbon.rgb = PackColor(mColor) & 0x00FFFFFFu;
            ribbon.oldest = mOldest;
            ribbon.count = mCount;
            ribbon.transform = &GetTransform();
            ribbon.lifetime = mLifetime;
            ribbon.emitting = mEmitting;
            CopyLive(mPositions.data(), ribbon.positions.data(), mOldest, mCount);
            CopyLive(mAges.data(), ages.ages.data(), mOldest, mCount);
        }
    } else {
        Unlist();
    }
    SetLateUpdateQuiet(mPassStepped || Idle());
}

void Trail::Unlist() {
    if (mListSlot < 0) return;
    // The ring comes back, and the last member takes the freed slot.
    RibbonList& list = RibbonTable();
    const size_t slot = static_cast<size_t>(mListSlot);
    TrailRibbon& row = list.ribbons[slot];
    TrailAges& ages = list.ages[slot];
    mOldest = row.oldest;
    mCount = row.count;
    CopyLive(row.positions.data(), mPositions.data(), mOldest, mCount);
    CopyLive(ages.ages.data(), mAges.data(), mOldest, mCount);
    mPassStepped = false;
    if (slot + 1 < list.ribbons.size()) MoveRow(list.ribbons.back(), list.ages.back(), row, ages);
    list.ribbons.pop_back();
    list.ages.pop_back();
    list.trails.Remove(mListSlot);
    PM_ASSERT(list.ribbons.size() == list.trails.Items().size());
    PM_ASSERT(list.ages.size() == list.ribbons.size());
}

void Trail::Advance(float seconds, Vec3 position) {
    if (mListSlot < 0) {
        StepRing(mAges.data(), mPositions.data(), mOldest, mCount, mLifetime, mEmitting, seconds, position);
    } else {
        RibbonList& list = RibbonTable();
        TrailRibbon& row = list.ribbons[static_cast<size_t>(mListSlot)];
        StepRing(list.ages[static_cast<size_t>(mListSlot)].ages.data(), row.positions.data(), row.oldest, row.count,
                 mLifetime, mEmitting, seconds, position);
    }
    Relist();
}

void Trail::StepListed(World& world) {
    // Every trail here would have stepped in its own LateUpdate, reading only its own ring and
    // its object's position, so stepping them all before the walk, in table order, gives the same
    // points. The list itself changes only at each trail's own turn: one that drops below two
    // points is woken and leaves then, as it would have.
    RibbonList& list = RibbonTable();
    const float seconds = world.GetTime().deltaTime;
    const size_t n = list.ribbons.size();
    constexpr size_t kRowsAhead = 16, kPosesAhead = 8;
    for (size_t i = 0; i < n; ++i) {
        if (i + kRowsAhead < n) __builtin_prefetch(&list.ribbons[i + kRowsAhead]);
        if (i + kPosesAhead < n) {
            // Its fields came in a few rows ago: ask for its pose, its oldest ages and the slot its
            // next point goes to.
            const TrailRibbon& ahead = list.ribbons[i + kPosesAhead];
            const char* pose = reinterpret_cast<const char*>(ahead.transform);
            __builtin_prefetch(pose);
            __builtin_prefetch(pose + 64);
            __builtin_prefetch(&list.ages[i + kPosesAhead].ages[static_cast<size_t>(ahead.oldest)]);
            __builtin_prefetch(&ahead.positions[static_cast<size_t>((ahead.oldest + ahead.count) & kRingMask)]);
        }
        TrailRibbon& row = list.ribbons[i];
        if (!row.passStepped || row.world != &world) continue;
        StepRing(list.ages[i].ages.data(), row.positions.data(), row.oldest, row.count, row.lifetime, row.emitting,
                 seconds, row.transform->Position());
        if (row.count < 2) {
            Trail& trail = *list.trails.Items()[i];
            row.passStepped = false;
            trail.mPassStepped = false;
            trail.mRelistPending = true;
            trail.SetLateUpdateQuiet(false);
        }
    }
}

bool Trail::Drawn() const { return GetWorld().GetServices().application.drawn; }

void Trail::LateUpdate() {
    if (mRelistPending) {
        // Stepped by the pass already this frame; only its place in the list is left to settle.
        mRelistPending = false;
        Relist();
        return;
    }
    // The world skips a quiet trail; the check keeps any other caller harmless.
    if (Idle()) return;
    Advance(GetWorld().GetTime().deltaTime, GetTransform().Position());
    if (mListSlot >= 0 && !mPassStepped) {
        // Listed from here on: the ribbon pass steps it from the next frame.
        mPassStepped = true;
        RibbonTable().ribbons[static_cast<size_t>(mListSlot)].passStepped = true;
        GetWorld().AddLatePass(&Trail::StepListed);
        SetLateUpdateQuiet(true);
    }
}

}  // namespace pm
