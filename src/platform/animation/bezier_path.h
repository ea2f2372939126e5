// Bezier paths: a smooth curve through a list of anchor points, walked by distance.
//
//   BezierPath ring(anchors, /*closed*/ true);
//   Vec3 p = ring.PointAtDistance(speed * time);                  // loops round
//   Quat r = ring.RotationAtDistance(speed * time, EndOfPath::Loop);
//
// Everything here is in the path's own local space and local units; a scene component puts
// it in the world. The curve is a chain of cubic segments, one per pair of neighbouring
// anchors, with control points placed automatically so it passes through every anchor with
// a continuous tangent (a closed path is smooth across its join too).
//
// Building samples the curve into a table of vertices spaced evenly by arc length, so the
// queries are a binary search and a lerp: O(log n), no allocation. Queries on a path with no
// anchors return the origin; with one anchor, that anchor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/base/math.h"

namespace pm {

// What a distance beyond either end of the path means.
enum class EndOfPath {
    Loop,     // wrap round: L + 1 is 1, -1 is L - 1
    Reverse,  // ping-pong: from L to 2L the walk comes back from the end, facing backwards
    Stop,     // clamp to [0, L]
};

// Where a walker's last lookup on a path ended, kept by the walker so the next lookup starts
// there. Start from {}; any value gives the same points, only faster when it is the last one.
struct PathCursor {
    std::size_t vertex = 0;  // vertex index the last lookup ended at
    std::int64_t laps = 0;   // whole lengths the last wrap took off the distance
};

// `distance` modulo `modulus`, bit for bit what std::fmod gives. `laps` is the quotient of the
// previous call (keep it between calls, start at 0): a distance still in that lap costs a
// multiply and a subtraction instead of fmod's long division.
float WrapDistance(float distance, float modulus, std::int64_t& laps);

struct BezierPathSettings {
    // Target distance between table vertices, in local units. Raised when needed so a path
    // stays within kMaxVertices; each segment still gets at least kMinSegmentVertices, so only
    // a path of more than kMaxVertices / kMinSegmentVertices anchors goes over.
    float vertexSpacing = 0.1f;
    // Length of each control handle as a fraction of the distance to the neighbouring anchor
    // on that side. 1/3 traces a ring of evenly spaced anchors as a near-perfect circle
    // (0.5 bulges a 20-anchor ring outwards by 0.6%).
    float controlSpacing = 1.0f / 3.0f;
};

class BezierPath {
public:
    static constexpr std::size_t kMaxVertices = 2048;
    static constexpr std::size_t kMinSegmentVertices = 8;

    BezierPath() = default;
    BezierPath(std::vector<Vec3> anchors, bool closed, BezierPathSettings settings = {});

    // Copies take the curve only: change listeners stay with the original. Assigning keeps
    // this path's own listeners and tells them, as any rebuild does.
    BezierPath(const BezierPath& other);
    BezierPath& operator=(const BezierPath& other);

    // Rebuilds the curve and its table, then tells every change listener. Anchors that are
    // not finite are dropped with a warning.
    void SetAnchors(std::vector<Vec3> anchors, bool closed);

    const std::vector<Vec3>& Anchors() const { return mAnchors; }
    bool IsClosed() const { return mClosed; }
    const BezierPathSettings& Settings() const { return mSettings; }

    // Total arc length, in local units.
    float Length() const { return mLength; }
    // Distance along the path at which the curve passes through anchor `index` (0 for the
    // first; L for the last anchor of an open path). Out-of-range indices give 0.
    float DistanceAtAnchor(std::size_t index) const;
    // Size of the vertex table (for budgets and debugging).
    std::size_t VertexCount() const { return mVertexPoints.size(); }

    Vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // The same point, for a walker that moves a little at a time: the next lookup wraps the
    // distance by the cursor's lap and looks at the cursor's vertex and a few on before
    // searching the table. Any cursor gives the same point.
    Vec3 PointAtDistance(float distance, EndOfPath end, PathCursor& cursor) const;
    // Unit tangent in the direction of travel (flipped on the way back when reversing).
    // A path of zero length faces +z.
    Vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // Faces the direction of travel, with `up` kept as close to the given axis as possible.
    Quat RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop, Vec3 up = Vec3::Up()) const;
    // `t` in [0, 1] covers the whole path once; outside that range `end` applies.
    Vec3 PointAtTime(float t, EndOfPath end = EndOfPath::Loop) const;

    // Called after every rebuild, in the order added. A listener removed while others are
    // being called (by itself or another) is not called again; one added waits for the next
    // rebuild. Ids start at 1, so 0 can mean "none".
    uint64_t AddChangedListener(std::function<void()> listener);
    void RemoveChangedListener(uint64_t id);

private:
    struct Sample {
        std::size_t index;  // vertex before the distance
        float fraction;     // 0..1 towards the next vertex
        bool backwards;     // on the way back of a Reverse walk
    };

    void Rebuild();
    void NotifyChanged();
    Sample Locate(float distance, EndOfPath end, PathCursor* cursor = nullptr) const;
    Vec3 PointAt(float distance, EndOfPath end, PathCursor* cursor) const;

    std::vector<Vec3> mAnchors;
    bool mClosed = false;
    BezierPathSettings mSettings;

    // Cubic segments: four points each (anchor, handle, handle, anchor).
    std::vector<Vec3> mSegmentPoints;
    std::vector<float> mAnchorDistances;

    // Vertex table, kept as separate arrays so the search walks contiguous distances.
    std::vector<float> mVertexDistances;
    std::vector<Vec3> mVertexPoints;
    std::vector<Vec3> mVertexTangents;
    float mLength = 0.0f;

    std::vector<std::pair<uint64_t, std::function<void()>>> mListeners;
    uint64_t mNextListenerId = 1;
};

}  // namespace pm
