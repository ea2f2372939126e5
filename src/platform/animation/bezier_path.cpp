#include "platform/animation/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/base/log.h"

namespace pm {

namespace {

// Samples per segment for measuring arc length. A quarter-circle segment measured with 256
// chords is short by about 2e-6 of its length; paths are built rarely, so this is cheap.
constexpr int kArcSamples = 256;

// Below this a segment (or the whole path) counts as having no length.
constexpr double kMinLength = 1e-6;

struct Cubic {
    Vec3 p0, p1, p2, p3;

    // De Casteljau rather than the Bernstein sum: it is exact where points coincide, so a
    // segment between duplicate anchors measures exactly zero instead of float noise.
    Vec3 Point(float t) const {
        Vec3 a = Lerp(p0, p1, t), b = Lerp(p1, p2, t), c = Lerp(p2, p3, t);
        Vec3 ab = Lerp(a, b, t), bc = Lerp(b, c, t);
        return Lerp(ab, bc, t);
    }
    Vec3 Derivative(float t) const {
        float u = 1.0f - t;
        return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
    }
    // Unit tangent; where the handles collapse onto an anchor the derivative vanishes, so
    // fall back to the chord (and to +z for a segment with no length at all).
    Vec3 Tangent(float t) const {
        Vec3 d = Derivative(t);
        if (d.LengthSquared() > 1e-12f) return d.Normalized();
        d = p3 - p0;
        return d.LengthSquared() > 1e-12f ? d.Normalized() : Vec3::Forward();
    }
};

bool IsFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Cumulative chord length at kArcSamples + 1 evenly spaced parameters; returns the total.
double MeasureArc(const Cubic& c, double* table) {
    table[0] = 0.0;
    Vec3 prev = c.p0;
    for (int i = 1; i <= kArcSamples; ++i) {
        Vec3 p = c.Point(static_cast<float>(i) / kArcSamples);
        table[i] = table[i - 1] + static_cast<double>(Distance(prev, p));
        prev = p;
    }
    return table[kArcSamples];
}

}  // namespace

float WrapDistance(float distance, float modulus, std::int64_t& laps) {
    // Below 2^28 laps, laps * modulus needs at most 28 + 24 bits, so it is exact in a double.
    // So is the difference whenever it lands in [0, modulus): both terms sit on the grid of the
    // modulus' last bit and the result is that small. That is the one quotient fmod would use,
    // and fmod's result is exact, so the two agree to the bit (a zero is +0 in both).
    constexpr std::int64_t kMaxLaps = std::int64_t{1} << 28;
    if (!(distance >= 0.0f) || !(modulus > 0.0f) || !std::isfinite(distance) || !std::isfinite(modulus)) {
        return std::fmod(distance, modulus);
    }
    const double x = distance, m = modulus;
    double r = x - static_cast<double>(laps) * m;
    if (r >= 0.0 && r < m) return static_cast<float>(r);
    const double quotient = std::floor(x / m);
    if (!(quotient < static_cast<double>(kMaxLaps))) {
        laps = 0;
        return std::fmod(distance, modulus);
    }
    laps = static_cast<std::int64_t>(quotient);
    r = x - static_cast<double>(laps) * m;
    // The rounded quotient can be one off either way.
    while (r < 0.0) r = x - static_cast<double>(--laps) * m;
    while (r >= m) r = x - static_cast<double>(++laps) * m;
    return static_cast<float>(r);
}

BezierPath::BezierPath(std::vector<Vec3> anchors, bool closed, BezierPathSettings settings)
    : mAnchors(std::move(anchors)), mClosed(closed), mSettings(settings) {
    Rebuild();
}

BezierPath::BezierPath(const BezierPath& other)
    : mAnchors(other.mAnchors),
      mClosed(other.mClosed),
      mSettings(other.mSettings),
      mSegmentPoints(other.mSegmentPoints),
      mAnchorDistances(other.mAnchorDistances),
      mVertexDistances(other.mVertexDistances),
      mVertexPoints(other.mVertexPoints),
      mVertexTangents(other.mVertexTangents),
      mLength(other.mLength) {}

BezierPath& BezierPath::operator=(const BezierPath& other) {
    if (this == &other) return *this;
    mAnchors = other.mAnchors;
    mClosed = other.mClosed;
    mSettings = other.mSettings;
    mSegmentPoints = other.mSegmentPoints;
    mAnchorDistances = other.mAnchorDistances;
    mVertexDistances = other.mVertexDistances;
    mVertexPoints = other.mVertexPoints;
    mVertexTangents = other.mVertexTangents;
    mLength = other.mLength;
    NotifyChanged();
    return *this;
}

void BezierPath::SetAnchors(std::vector<Vec3> anchors, bool closed) {
    mAnchors = std::move(anchors);
    mClosed = closed;
    Rebuild();
    NotifyChanged();
}

void BezierPath::Rebuild() {
    size_t before = mAnchors.size();
    std::erase_if(mAnchors, [](Vec3 a) { return !IsFinite(a); });
    if (mAnchors.size() != before) {
        Log(LogLevel::Warning, "BezierPath: dropped " + std::to_string(before - mAnchors.size()) +
                                   " anchor(s) that are not finite numbers");
    }
    if (!(mSettings.vertexSpacing > 0.0f) || !std::isfinite(mSettings.vertexSpacing)) {
        mSettings.vertexSpacing = BezierPathSettings{}.vertexSpacing;
    }
    if (!(mSettings.controlSpacing >= 0.0f) || !std::isfinite(mSettings.controlSpacing)) {
        mSettings.controlSpacing = BezierPathSettings{}.controlSpacing;
    }

    mSegmentPoints.clear();
    mAnchorDistances.assign(mAnchors.size(), 0.0f);
    mVertexDistances.clear();
    mVertexPoints.clear();
    mVertexTangents.clear();
    mLength = 0.0f;

    const size_t n = mAnchors.size();
    if (n == 0) return;
    const size_t segmentCount = n < 2 ? 0 : (mClosed ? n : n - 1);

    // Control handles. At an anchor with two neighbours the tangent bisects the directions
    // to them, and each handle reaches a fraction of the distance to its own neighbour, so a
    // short span next to a long one does not overshoot. A duplicate neighbour has no
    // direction and simply drops out of the bisector; a U-turn gives no tangent and zero
    // handles (a sharp corner, never NaN).
    const float k = mSettings.controlSpacing;
    std::vector<Vec3> handleIn(mAnchors), handleOut(mAnchors);
    auto hasPrev = [&](size_t i) { return mClosed || i > 0; };
    auto hasNext = [&](size_t i) { return mClosed || i + 1 < n; };
    auto prevOf = [&](size_t i) { return i == 0 ? n - 1 : i - 1; };
    auto nextOf = [&](size_t i) { return i + 1 == n ? 0 : i + 1; };
    if (segmentCount > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (!hasPrev(i) || !hasNext(i)) continue;
            Vec3 a = mAnchors[i];
            Vec3 toPrev = mAnchors[prevOf(i)] - a;
            Vec3 toNext = mAnchors[nextOf(i)] - a;
            Vec3 dir = (toNext.Normalized() - toPrev.Normalized()).Normalized();
            handleOut[i] = a + dir * (toNext.Length() * k);
            handleIn[i] = a - dir * (toPrev.Length() * k);
        }
        if (!mClosed) {
            // Open ends aim at the neighbour's facing handle, which keeps the end gently
            // curved instead of kinked; with two anchors that is a straight line.
            Vec3 first = mAnchors[0], second = mAnchors[1];
            Vec3 aim = n > 2 ? handleIn[1] : second;
            handleOut[0] = first + (aim - first).Normalized() * (Distance(first, second) * k);
            Vec3 last = mAnchors[n - 1], beforeLast = mAnchors[n - 2];
            aim = n > 2 ? handleOut[n - 2] : beforeLast;
            handleIn[n - 1] = last + (aim - last).Normalized() * (Distance(last, beforeLast) * k);
        }
    }

    mSegmentPoints.reserve(segmentCount * 4);
    for (size_t s = 0; s < segmentCount; ++s) {
        size_t e = nextOf(s);
        mSegmentPoints.insert(mSegmentPoints.end(), {mAnchors[s], handleOut[s], handleIn[e], mAnchors[e]});
    }
    auto segment = [&](size_t s) {
        const Vec3* p = &mSegmentPoints[s * 4];
        return Cubic{p[0], p[1], p[2], p[3]};
    };

    // Measure every segment, then pick one spacing for the whole path within the budget.
    std::vector<double> arcTables(segmentCount * (kArcSamples + 1));
    std::vector<double> segmentLengths(segmentCount);
    double total = 0.0;
    for (size_t s = 0; s < segmentCount; ++s) {
        segmentLengths[s] = MeasureArc(segment(s), &arcTables[s * (kArcSamples + 1)]);
        total += segmentLengths[s];
    }

    if (total < kMinLength) {
        mVertexDistances.push_back(0.0f);
        mVertexPoints.push_back(mAnchors[0]);
        mVertexTangents.push_back(Vec3::Forward());
        return;
    }

    double spacing = mSettings.vertexSpacing;
    double budget = static_cast<double>(kMaxVertices) - 1.0 - static_cast<double>(segmentCount * kMinSegmentVertices);
    if (budget > 0.0)
        spacing = std::max(spacing, total / budget);
    else
        spacing = total;  // so many anchors that the per-segment minimum decides

    // Vertices at even arc-length steps inside each segment, so every anchor is a vertex and
    // the curve passes through it exactly.
    double start = 0.0;
    size_t lastLive = 0;
    for (size_t s = 0; s < segmentCount; ++s) {
        mAnchorDistances[s] = static_cast<float>(start);
        double length = segmentLengths[s];
        if (length < kMinLength) continue;  // duplicate anchors: nothing to walk
        lastLive = s;
        Cubic c = segment(s);
        const double* arc = &arcTables[s * (kArcSamples + 1)];
        size_t count = std::max(kMinSegmentVertices, static_cast<size_t>(std::ceil(length / spacing)));
        int sample = 0;
        for (size_t j = 0; j < count; ++j) {
            double target = length * static_cast<double>(j) / static_cast<double>(count);
            while (sample < kArcSamples - 1 && arc[sample + 1] <= target) ++sample;
            double span = arc[sample + 1] - arc[sample];
            double f = span > 0.0 ? (target - arc[sample]) / span : 0.0;
            float t = static_cast<float>((sample + std::clamp(f, 0.0, 1.0)) / kArcSamples);
            mVertexDistances.push_back(static_cast<float>(start + target));
            mVertexPoints.push_back(j == 0 ? c.p0 : c.Point(t));
            mVertexTangents.push_back(c.Tangent(t));
        }
        start += length;
    }
    if (!mClosed) mAnchorDistances[n - 1] = static_cast<float>(total);
    Cubic end = segment(lastLive);
    mVertexDistances.push_back(static_cast<float>(total));
    mVertexPoints.push_back(end.p3);
    mVertexTangents.push_back(end.Tangent(1.0f));
    mLength = static_cast<float>(total);
}

float BezierPath::DistanceAtAnchor(size_t index) const {
    return index < mAnchorDistances.size() ? mAnchorDistances[index] : 0.0f;
}

BezierPath::Sample BezierPath::Locate(float distance, EndOfPath end, PathCursor* cursor) const {
    const size_t count = mVertexDistances.size();
    if (count < 2) return {0, 0.0f, false};
    const float length = mLength;
    if (!std::isfinite(distance)) distance = 0.0f;

    float d = 0.0f;
    bool backwards = false;
    switch (end) {
        case EndOfPath::Loop:
            d = cursor ? WrapDistance(distance, length, cursor->laps) : std::fmod(distance, length);
            if (d < 0.0f) d += length;
            break;
        case EndOfPath::Reverse:
            d = cursor ? WrapDistance(distance, 2.0f * length, cursor->laps) : std::fmod(distance, 2.0f * length);
            if (d < 0.0f) d += 2.0f * length;
            if (d > length) {
                d = 2.0f * length - d;
                backwards = true;
            }
            break;
        case EndOfPath::Stop: d = distance; break;
    }
    d = Clamp(d, 0.0f, length);

    // First vertex past d among 1..count-1, so [hi - 1, hi] brackets it. The distances never
    // decrease, so hi is the one index with dist[hi - 1] <= d (or hi = 1) and d < dist[hi]
    // (or hi = count - 1): a cursor that passes that test is the search's answer.
    const float* dist = mVertexDistances.data();
    const size_t top = count - 1;
    size_t hi = 0;
    if (cursor) {
        constexpr size_t kCursorReach = 4;  // vertices looked at past the cursor before searching
        size_t h = std::clamp<size_t>(cursor->vertex, 1, top);
        for (size_t tries = 0; tries < kCursorReach && h <= top; ++tries, ++h) {
            if (h > 1 && dist[h - 1] > d) break;  // behind the cursor (a new lap)
            if (h == top || d < dist[h]) {
                hi = h;
                break;
            }
        }
    }
    if (hi == 0) hi = static_cast<size_t>(std::upper_bound(dist + 1, dist + top, d) - dist);
    if (cursor) cursor->vertex = hi;
    size_t lo = hi - 1;
    float span = mVertexDistances[hi] - mVertexDistances[lo];
    float fraction = span > 0.0f ? Clamp01((d - mVertexDistances[lo]) / span) : 0.0f;
    return {lo, fraction, backwards};
}

Vec3 BezierPath::PointAt(float distance, EndOfPath end, PathCursor* cursor) const {
    if (mVertexPoints.empty()) return Vec3::Zero();
    Sample s = Locate(distance, end, cursor);
    if (mVertexPoints.size() < 2) return mVertexPoints[0];
    return Lerp(mVertexPoints[s.index], mVertexPoints[s.index + 1], s.fraction);
}

Vec3 BezierPath::PointAtDistance(float distance, EndOfPath end) const { return PointAt(distance, end, nullptr); }

Vec3 BezierPath::PointAtDistance(float distance, EndOfPath end, PathCursor& cursor) const {
    return PointAt(distance, end, &cursor);
}

Vec3 BezierPath::DirectionAtDistance(float distance, EndOfPath end) const {
    if (mVertexPoints.size() < 2) return Vec3::Forward();
    Sample s = Locate(distance, end);
    Vec3 dir = Lerp(mVertexTangents[s.index], mVertexTangents[s.index + 1], s.fraction);
    if (dir.LengthSquared() < 1e-8f) {
        // Tangents opposing each other (a cusp): the chord still says which way we go.
        dir = mVertexPoints[s.index + 1] - mVertexPoints[s.index];
        if (dir.LengthSquared() < 1e-12f) dir = mVertexTangents[s.index];
    }
    dir = dir.Normalized();
    return s.backwards ? -dir : dir;
}

Quat BezierPath::RotationAtDistance(float distance, EndOfPath end, Vec3 up) const {
    return Quat::LookRotation(DirectionAtDistance(distance, end), up);
}

Vec3 BezierPath::PointAtTime(float t, EndOfPath end) const { return PointAtDistance(t * mLength, end); }

uint64_t BezierPath::AddChangedListener(std::function<void()> listener) {
    uint64_t id = mNextListenerId++;
    mListeners.emplace_back(id, std::move(listener));
    return id;
}

void BezierPath::RemoveChangedListener(uint64_t id) {
    std::erase_if(mListeners, [id](const auto& entry) { return entry.first == id; });
}

void BezierPath::NotifyChanged() {
    if (mListeners.empty()) return;
    auto snapshot = mListeners;
    for (const auto& [id, listener] : snapshot) {
        bool stillListening = std::any_of(mListeners.begin(), mListeners.end(),
                                          [id = id](const auto& entry) { return entry.first == id; });
        if (stillListening && listener) listener();
    }
}

}  // namespace pm
