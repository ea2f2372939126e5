#include "pixels/create_ellipse_point.h"

#include <string>

#include "platform/world/clone_map.h"
#include "platform/world/world.h"

namespace pm {

namespace {

constexpr float kCos45 = 0.70710678f;

// Turns a horizontal vector about the vertical axis: (x, 0, z) -> (x cos + z sin, 0, -x sin + z cos).
Vec3 RotateAboutUp(Vec3 v, float cosA, float sinA) { return {v.x * cosA + v.z * sinA, v.y, -v.x * sinA + v.z * cosA}; }

}  // namespace

std::vector<Vec3> CreateEllipsePoint::FigureOfEightPoints(Vec3 c, float r) {
    const Vec3 rightCentre = c + Vec3(r, 0, 0);
    const Vec3 leftCentre = c + Vec3(-r, 0, 0);
    const Vec3 outRight(r, 0, 0);
    const Vec3 outLeft(-r, 0, 0);
    return {
        rightCentre + RotateAboutUp(outRight, kCos45, kCos45),  // +45°
        rightCentre + outRight,
        rightCentre + RotateAboutUp(outRight, kCos45, -kCos45),  // -45°
        c,
        leftCentre + RotateAboutUp(outLeft, kCos45, -kCos45),  // -45°
        leftCentre + outLeft,
        leftCentre + RotateAboutUp(outLeft, kCos45, kCos45),  // +45°
        c,
    };
}

void CreateEllipsePoint::BuildPath() {
    if (mBuilt) return;
    mBuilt = true;

    EllipsePoints = FigureOfEightPoints(GetTransform().Position(), SmallRadius);
    EllipseTransforms.clear();
    for (size_t i = 0; i < EllipsePoints.size(); ++i) {
        GameObject& marker = GetWorld().CreateObject("EllipsePoint" + std::to_string(i));
        marker.GetTransform().SetPosition(EllipsePoints[i]);
        marker.GetTransform().SetParent(&GetTransform(), true);
        EllipseTransforms.emplace_back(&marker.GetTransform());
    }

    PathComponent* target = path.Get();
    if (!target) return;
    // The path's anchors live in its own object's space; convert so the curve runs through the
    // world positions above, wherever the path object stands.
    std::vector<Vec3> anchors;
    anchors.reserve(EllipsePoints.size());
    for (const Vec3& p : EllipsePoints) anchors.push_back(target->GetTransform().InverseTransformPoint(p));
    target->SetAnchors(std::move(anchors), true);
}

void CreateEllipsePoint::RemapReferences(const CloneMap& map) {
    map.Remap(path);
    map.RemapAll(EllipseTransforms);
}

}  // namespace pm
