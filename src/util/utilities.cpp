/*
 * Puts large numbers into short text, scatters points on a ring, fades images and measures vectors
 * axis by axis. Every random draw goes through the one generator held in Rng(), so an extra draw
 * in one helper shifts what the others get next. The distance overloads that take transforms
 * reduce them to positions and end in the Vec3 forms.
 */
#include "util/utilities.h"

#include <cmath>

#include "platform/base/number_format.h"
#include "platform/ui/image.h"
#include "platform/world/transform.h"

namespace pm {

std::string Utilities::ShortenNumber(int num) {
    if (num >= 1000000) return FormatNumber(static_cast<float>(num) / 1000000.0f, "0.#", CurrentCulture()) + "M";
    if (num >= 10000) return FormatNumber(static_cast<float>(num) / 1000.0f, "0.#", CurrentCulture()) + "K";
    // Negative amounts fail both comparisons and land here, so -20000 comes back as its plain
    // digits.
    return std::to_string(num);
}

std::string Utilities::ShortenNumber(float num) {
    const NumberCulture invariant = NumberCulture::Invariant();
    if (num >= 1000000.0f) return FormatNumber(num / 1000000.0f, "0.#", invariant) + "M";
    if (num >= 10000.0f) return FormatNumber(num / 1000.0f, "0.#", invariant) + "K";
    return FormatNumber(num, "0,0", invariant);
}

Vec2 Utilities::RandomPointOnCircle(Vec3 /*position*/, float radius) {
    float angle = UtilitiesVector::Rng().NextFloat() * 2.0f * kPi;
    // Sine goes to x and cosine to y, so angle 0 points along +y and a quarter turn along +x.
    return {std::sin(angle) * radius, std::cos(angle) * radius};
}

std::vector<Vec2> Utilities::RandomPointOnRange(Vec3 /*position*/, float radius, int waveCount) {
    std::vector<Vec2> points;
    if (waveCount <= 0) return points;
    points.reserve(static_cast<size_t>(waveCount));
    const int sector = 360 / waveCount;  // whole degrees; the remainder is never drawn
    for (int i = 0; i < waveCount; ++i) {
        // With waveCount 4 a sector is 90 degrees, so i = 1 draws between 100 and 170.
        float degrees = UtilitiesVector::Rng().Range(static_cast<float>(sector * i + 10),
                                                     static_cast<float>(sector * (i + 1) - 10));
        float radians = degrees * kDegToRad;
        points.push_back({std::sin(radians) * radius, std::cos(radians) * radius});
    }
    return points;
}

Vec3 UtilitiesVector::SetOnlyOneAxisVector(Vec3 v, Axis axis, float value) {
    switch (axis) {
        case Axis::X: v.x = value; break;
        case Axis::Y: v.y = value; break;
        case Axis::Z: v.z = value; break;
    }
    return v;
}

Vec2 UtilitiesVector::TurnToVector2(Vec3 v, AxisT axes) {
    switch (axes) {
        case AxisT::XY: return {v.x, v.y};
        case AxisT::XZ: return {v.x, v.z};
        case AxisT::YZ: return {v.y, v.z};
    }
    return {};
}

float UtilitiesVector::DistanceAnAxis(Vec3 a, Vec3 b, Axis axis) { return std::fabs(DistanceAnAxisNoAbs(a, b, axis)); }

void Utilities::SetTransparecy(Image* image, float transparency) {
    if (!image) return;
    Color c = image->GetColor();
    c.a = transparency;
    image->SetColor(c);
}

float UtilitiesVector::DistanceAnAxis(const Transform& a, const Transform& b, Axis axis) {
    return DistanceAnAxis(a.Position(), b.Position(), axis);
}

float UtilitiesVector::DistanceAnAxis(const Transform& a, Vec3 b, Axis axis) {
    return DistanceAnAxis(a.Position(), b, axis);
}

float UtilitiesVector::DistanceAnAxisNoAbs(const Transform& a, Vec3 b, Axis axis) {
    return DistanceAnAxisNoAbs(a.Position(), b, axis);
}

float UtilitiesVector::DistanceAnAxisNoAbs(Vec3 a, Vec3 b, Axis axis) {
    switch (axis) {
        case Axis::X: return a.x - b.x;
        case Axis::Y: return a.y - b.y;
        case Axis::Z: return a.z - b.z;
    }
    return 0.0f;
}

float UtilitiesVector::DistanceTwoAxis(Vec3 v, Vec3 other, AxisT axes) {
    // `other` is a copy, so giving it the third component of `v` makes that difference zero: for
    // XZ, (0, 5, 0) and (3, 9, 4) give 5.
    switch (axes) {
        case AxisT::XY: other.z = v.z; break;
        case AxisT::XZ: other.y = v.y; break;
        case AxisT::YZ: other.x = v.x; break;
        default: return 0.0f;
    }
    return Distance(v, other);
}

int UtilitiesVector::GetRandomSign() { return Rng().Range(0, 2) == 0 ? -1 : 1; }

float UtilitiesVector::GetRandomLenght(float endValue, float startValue, bool randomSign) {
    // The cast comes before the multiplication: start 1.5 and end 3.9 become 100 and 300, giving
    // lengths from 1.00 to 2.99.
    int low = static_cast<int>(startValue) * 100;
    int high = static_cast<int>(endValue) * 100;
    float length = static_cast<float>(Rng().Range(low, high)) / 100.0f;
    // The sign costs a second draw, taken only with `randomSign`, so the flag also changes how far
    // the shared sequence advances.
    return randomSign ? length * static_cast<float>(GetRandomSign()) : length;
}

pm::Random& UtilitiesVector::Rng() {
    // Built on the first call with one number from DefaultRandom(); SeedRandom() comes through
    // here too, so that number is taken even when a fixed seed follows.
    static pm::Random random(DefaultRandom().NextUInt64());
    return random;
}

}  // namespace pm
