// The game's small helpers: short money text, list comparison and random offsets around a
// centre (Utilities), and per-axis vector tricks (UtilitiesVector).
// All randomness comes from UtilitiesVector::Rng(), so one seed repeats a run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/base/random.h"
#include "platform/ui/canvas_group.h"

namespace pm {

class Image;
class Transform;

enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };
enum class AxisT : int32_t { XY = 0, XZ = 1, YZ = 2 };

class Utilities {
public:
    // Money text: 9999 -> "9999", 12345 -> "12.3K", 1500000 -> "1.5M", in the current culture.
    // The value is divided in single precision first, so 999950 gives "1000K", not "1M".
    static std::string ShortenNumber(int num);
    // Always the invariant culture: 7 -> "07", 1234.5 -> "1,235", 12345 -> "12.3K".
    static std::string ShortenNumber(float num);

    // True when both lists have the same count and every element of `list` is somewhere in
    // `target` (how many times is not compared). Two null lists are the same.
    template <typename T>
    static bool SameWith(const std::vector<T>* list, const std::vector<T>* target);

    // A point on the circle of `radius` around the origin as (sin a, cos a) * radius, angle a
    // uniform in [0, 2pi). `position` is not added: callers offset it themselves.
    static Vec2 RandomPointOnCircle(Vec3 position, float radius);

    // `waveCount` offsets on the circle of `radius`, one per sector of 360 / waveCount whole
    // degrees, each kept 10 degrees from its sector's edges. `position` is not added.
    static std::vector<Vec2> RandomPointOnRange(Vec3 position, float radius, int waveCount);

    // One element uniformly at random; an empty list gives T{}.
    template <typename T>
    static T Random(const std::vector<T>& list);

    // Shows a UI group: opaque, takes pointer hits, controls interactable. Null is ignored.
    static void Open(CanvasGroup* group) {
        if (!group) return;
        group->SetAlpha(1);
        group->SetBlocksRaycasts(true);
        group->SetInteractable(true);
    }
    // Hides a UI group: transparent, lets hits through, controls locked. Null is ignored.
    static void Close(CanvasGroup* group) {
        if (!group) return;
        group->SetAlpha(0);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    // Sets the image colour's alpha, keeping red, green and blue. Null is ignored.
    static void SetTransparecy(Image* image, float transparency);
};

class UtilitiesVector {
public:
    static Vec3 VectorXZ(Vec3 v, float defaultValue = 0.0f) { return {v.x, defaultValue, v.z}; }
    static Vec3 VectorXY(Vec3 v, float defaultValue = 0.0f) { return {v.x, v.y, defaultValue}; }
    static Vec3 VectorYZ(Vec3 v, float defaultValue = 0.0f) { return {defaultValue, v.y, v.z}; }

    // `v` with one component replaced.
    static Vec3 SetOnlyOneAxisVector(Vec3 v, Axis axis, float value);
    // (x, y), (x, z) or (y, z).
    static Vec2 TurnToVector2(Vec3 v, AxisT axes);

    // |a.axis - b.axis|; a transform stands for its world position.
    static float DistanceAnAxis(Vec3 a, Vec3 b, Axis axis);
    static float DistanceAnAxis(const Transform& a, const Transform& b, Axis axis);
    static float DistanceAnAxis(const Transform& a, Vec3 b, Axis axis);
    // a.axis - b.axis, signed.
    static float DistanceAnAxisNoAbs(Vec3 a, Vec3 b, Axis axis);
    static float DistanceAnAxisNoAbs(const Transform& a, Vec3 b, Axis axis);

    // Distance from `v` to `other` measured in the plane of the two named axes only
    // (the third component of `other` is taken from `v`); 0 for an unknown AxisT.
    static float DistanceTwoAxis(Vec3 v, Vec3 other, AxisT axes);

    // -1 or +1, evenly.
    static int GetRandomSign();
    // Uniform in [start, end) in steps of 0.01, from whole-number bounds (fractions are
    // dropped); negated half the time when `randomSign`. An empty range gives `start`.
    static float GetRandomLenght(float endValue, float startValue, bool randomSign);

    // The source behind every helper here and in Utilities. Seeded on first use from
    // DefaultRandom(); tests reseed it.
    static pm::Random& Rng();
    static void SeedRandom(uint64_t seed) { Rng().Seed(seed); }
};

template <typename T>
bool Utilities::SameWith(const std::vector<T>* list, const std::vector<T>* target) {
    if (list == nullptr) return target == nullptr;
    if (target == nullptr || list->size() != target->size()) return false;
    for (const T& item : *list) {
        bool found = false;
        for (const T& other : *target) {
            if (item == other) {
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

template <typename T>
T Utilities::Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(UtilitiesVector::Rng().Range(0, static_cast<int>(list.size())))];
}

}  // namespace pm
