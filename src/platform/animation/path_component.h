// PathComponent: a Bezier path placed in the scene by its object's transform.
//
// Distances and the length are measured in the path's own (unscaled) space, while points come
// back in world space. So scaling the object makes the ring bigger without changing how far
// along it a walker is: a length read once stays valid, and a walker at a fixed speed in path
// units covers the bigger ring in the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/animation/bezier_path.h"
#include "platform/world/component.h"

namespace pm {

class PathComponent final : public Component {
    PM_COMPONENT(PathComponent)
public:
    PathComponent() = default;
    PathComponent(std::vector<Vec3> anchors, bool closed) : mPath(std::move(anchors), closed) {}

    // The curve in local space. Rebuilding it (SetAnchors) tells the change listeners.
    BezierPath& Path() { return mPath; }
    const BezierPath& Path() const { return mPath; }
    void SetAnchors(std::vector<Vec3> anchors, bool closed) { mPath.SetAnchors(std::move(anchors), closed); }

    // In local units.
    float Length() const { return mPath.Length(); }

    // World-space point, direction and rotation at a local distance along the path.
    Vec3 PointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    // The same, for a walker that keeps a cursor into the path (see BezierPath::PointAtDistance).
    Vec3 PointAtDistance(float distance, EndOfPath end, PathCursor& cursor) const;
    Vec3 DirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
    Quat RotationAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;

    // Change notification: called after every rebuild of the curve.
    uint64_t AddChangedListener(std::function<void()> listener) {
        return mPath.AddChangedListener(std::move(listener));
    }
    void RemoveChangedListener(uint64_t id) { mPath.RemoveChangedListener(id); }

private:
    BezierPath mPath;
};

}  // namespace pm
