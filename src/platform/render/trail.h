// Trail: a ribbon behind a moving object.
//
// Each LateUpdate (after everything has moved) the object's world position is recorded as a
// point; points older than Lifetime() seconds of game time drop off. Points live in a fixed ring
// of kMaxPoints, so a trail never allocates; when the ring is full the oldest point goes first.
// A trail starts empty each time its object becomes active, so a pooled object that reappears
// elsewhere draws no streak from its old place.
//
// A trail that is off and has nothing left to fade asks the world to skip its LateUpdate until
// it is switched on again: thousands of idle trails then cost nothing per frame. A trail with a
// ribbon is stepped, from its first LateUpdate in the ribbon list on, by one pass over the list's
// tables just before the LateUpdate walk (it stays quiet in the walk), so a frame's trails are
// read front to back instead of one component at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

struct TrailPoint {
    Vec3 position;  // world
    float age = 0;  // seconds since recorded
};

class Transform;
class World;

// What a renderer needs to draw one trail's ribbon: its fields and its ring of points, side by
// side. The trail system keeps these in one contiguous table in ribbon-list order (see
// Trail::Ribbons()), so drawing every ribbon reads memory front to back instead of visiting
// each trail. The points of a listed trail live here, not in the trail.
struct alignas(64) TrailRibbon {
    static constexpr int kMaxPoints = 64;  // Trail::kMaxPoints
    static constexpr int kRingMask = kMaxPoints - 1;

    const World* world = nullptr;
    int layer = 0;   // the object's layer
    int oldest = 0;  // ring index of point 0
    int count = 0;   // two or more while listed
    float width = 0.1f;
    Color color = Color::White();
    // What stepping the trail reads, in the same first cache line as the above.
    const Transform* transform = nullptr;  // the trail's object's
    float lifetime = 1;                    // Trail::Lifetime()
    bool emitting = true;                  // Trail::IsEmitting()
    bool passStepped = false;              // stepped by the ribbon pass instead of its LateUpdate
    uint32_t rgb = 0x00FFFFFFu;            // the colour's red, green and blue as PackColor packs them
    // The points start on their own cache line.
    alignas(64) std::array<Vec3, kMaxPoints> positions{};

    // Index 0 is the oldest point, count - 1 the newest.
    Vec3 Point(int index) const { return positions[static_cast<size_t>((oldest + index) & kRingMask)]; }
};
static_assert(offsetof(TrailRibbon, positions) == 64, "a ribbon's fields fit its first cache line");

class Trail final : public Component {
    PM_COMPONENT(Trail)
public:
    // About a second at 60 frames per second; a power of two, so ring indices are a mask.
    static constexpr int kMaxPoints = 64;
    static_assert(kMaxPoints == TrailRibbon::kMaxPoints);

    Trail() = default;
    // The copy is a new trail: it lists itself when it is enabled.
    Trail(const Trail& other);
    ~Trail() override;

    // Every active and enabled trail with a ribbon to draw (two points or more), of every world,
    // in no particular order (check GetWorld()). Idle trails are not in it, so a renderer never
    // visits the thousands of cubes whose trail is off.
    static const std::vector<Trail*>& WithRibbon();
    // What a renderer draws of WithRibbon(), index for index, in one contiguous table (layers
    // refreshed as WithRibbon() does).
    static const std::vector<TrailRibbon>& Ribbons();
    // The object's layer, kept with the trail's own fields so a renderer reading the ribbon list
    // does not visit every object (refreshed by WithRibbon() after any layer change).
    int ObjectLayer() const { return mLayer; }

    // While off, no new points are recorded; existing ones still age out.
    bool IsEmitting() const { return mEmitting; }
    void SetEmitting(bool emitting);
    // Seconds a point lives. Default 1.
    float Lifetime() const { return mLifetime; }
    void SetLifetime(float seconds);
    // World units across. Default 0.1.
    float Width() const { return mWidth; }
    void SetWidth(float width);
    Color GetColor() const { return mColor; }
    void SetColor(Color color);

    void Clear();
    int PointCount() const;
    // Index 0 is the oldest point, PointCount() - 1 the newest.
    TrailPoint Point(int index) const;

    // The points a ribbon of at most `maxSegments` segments is drawn through: every step-th one
    // from the oldest, and the newest. At least 1 for a trail of two points.
    static int RibbonStep(int count, int maxSegments) { return (count - 1 + maxSegments - 1) / maxSegments; }

    // Ages the points by `seconds`, drops expired ones, and records `position` when emitting.
    // LateUpdate calls this with the world's delta and the object's position.
    void Advance(float seconds, Vec3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static constexpr int kRingMask = kMaxPoints - 1;
    static_assert((kMaxPoints & kRingMask) == 0, "the ring size is a power of two");

    void Relist();  // joins or leaves the ribbon list, and goes quiet or wakes, as the state says
    void Unlist();  // leaves the ribbon list if listed
    // Steps every trail of `world` the ribbon pass owns (a World::LatePass).
    static void StepListed(World& world);
    // Off (or in a world nothing draws), with nothing left to fade.
    bool Idle() const { return (!mEmitting || !Drawn()) && PointCount() == 0; }
    bool Drawn() const;

    // While listed, the ring (positions, ages, oldest, count) lives in the list's tables and the
    // fields here are stale; they are copied back when the trail leaves.
    bool mEmitting = true;
    bool mLive = false;           // between OnEnable and OnDisable
    bool mPassStepped = false;    // listed, and stepped by the ribbon pass instead of LateUpdate
    bool mRelistPending = false;  // the pass stepped it below two points: it leaves at its own turn
    int mLayer = 0;               // Object().Layer() while listed
    int mOldest = 0;              // ring index of Point(0)
    int mCount = 0;
    float mLifetime = 1;
    int mListSlot = -1;  // index in the ribbon list; -1 = not listed
    float mWidth = 0.1f;
    Color mColor = Color::White();
    std::array<float, kMaxPoints> mAges{};  // seconds since recorded
    std::array<Vec3, kMaxPoints> mPositions{};
};

}  // namespace pm
