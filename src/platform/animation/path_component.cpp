/*
 * Queries the local-space curve first, then carries the result into world space with the object's
 * current transform, so a moved object needs no rebuild.
 */
#include "platform/animation/path_component.h"

#include "platform/world/transform.h"

namespace pm {

Vec3 PathComponent::PointAtDistance(float distance, EndOfPath end) const {
    return GetTransform().TransformPoint(mPath.PointAtDistance(distance, end));
}

Vec3 PathComponent::PointAtDistance(float distance, EndOfPath end, PathCursor& cursor) const {
    return GetTransform().TransformPoint(mPath.PointAtDistance(distance, end, cursor));
}

Vec3 PathComponent::DirectionAtDistance(float distance, EndOfPath end) const {
    // Through the scale too, so a squashed ring still faces along its own curve.
    const Transform& t = GetTransform();
    Vec3 local = mPath.DirectionAtDistance(distance, end);
    // Scaling bends the direction and changes its length, hence the normalizing: (0.6, 0, 0.8)
    // under scale (2, 1, 1) becomes (1.2, 0, 0.8) before it is turned.
    return t.TransformDirection(Scale(local, t.LossyScale())).Normalized();
}

Quat PathComponent::RotationAtDistance(float distance, EndOfPath end) const {
    return Quat::LookRotation(DirectionAtDistance(distance, end), GetTransform().Up());
}

}  // namespace pm
