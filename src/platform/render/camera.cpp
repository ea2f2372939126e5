/*
 * Keeps a list of enabled cameras and converts between world and viewport space. OnEnable adds a
 * camera, OnDisable and the destructor take it out, and mRegistered keeps the list free of
 * duplicates. The lookups by world scan that one shared list. The projections work from the
 * object's current pose on each call, so nothing has to be refreshed when the camera moves.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/world/game_object.h"
#include "platform/world/transform.h"

namespace pm {

namespace {

// Enabled cameras of every world, in enable order. Cameras are few, so a flat list scanned per
// query beats anything cleverer. Main thread only, like the rest of the scene.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

uint32_t LayerBit(int layer) {
    // The second modulo handles negative layers, since C++ keeps the sign of the remainder: -1
    // becomes 31, and 32 becomes 0.
    int wrapped = ((layer % 32) + 32) % 32;
    return 1u << static_cast<uint32_t>(wrapped);
}

}  // namespace

// The copy is a new camera: it registers itself when it is enabled.
Camera::Camera(const Camera& other)
    : Component(other),
      mFieldOfView(other.mFieldOfView),
      mNearClip(other.mNearClip),
      mFarClip(other.mFarClip),
      mOrthographic(other.mOrthographic),
      mOrthographicSize(other.mOrthographicSize),
      mBackgroundColor(other.mBackgroundColor),
      mCullingMask(other.mCullingMask) {}

// A camera destroyed while still enabled must leave the list, or later scans would follow a
// dangling pointer.
Camera::~Camera() { Unregister(); }

void Camera::OnEnable() {
    if (mRegistered) return;
    EnabledCameras().push_back(this);
    mRegistered = true;
}

void Camera::OnDisable() { Unregister(); }

void Camera::Unregister() {
    if (!mRegistered) return;
    auto& cameras = EnabledCameras();
    auto it = std::find(cameras.begin(), cameras.end(), this);
    // Erasing shifts the rest down and keeps enable order, which MainCamera relies on; swapping in
    // the last entry would change which camera wins.
    if (it != cameras.end()) cameras.erase(it);
    mRegistered = false;
}

void Camera::SetLayerVisible(int layer, bool visible) {
    if (visible) {
        mCullingMask |= LayerBit(layer);
    } else {
        mCullingMask &= ~LayerBit(layer);
    }
}

bool Camera::IsLayerVisible(int layer) const { return (mCullingMask & LayerBit(layer)) != 0; }

Vec3 Camera::WorldToViewport(Vec3 world, float aspect) const {
    const Transform& t = GetTransform();
    Vec3 view = t.Rotation().Inverse() * (world - t.Position());
    // Half the visible height at the point's depth. With a 60 degree field at depth 10 it is about
    // 5.77, so a point 2.89 above the axis lands at y = 0.75.
    float halfHeight = mOrthographic ? mOrthographicSize : std::tan(mFieldOfView * 0.5f * kDegToRad) * view.z;
    float halfWidth = halfHeight * aspect;
    // A point on the camera plane has no perspective projection; put it at the centre.
    if (std::fabs(halfHeight) < 1e-12f) return {0.5f, 0.5f, view.z};
    return {0.5f + 0.5f * view.x / halfWidth, 0.5f + 0.5f * view.y / halfHeight, view.z};
}

float Camera::LabelViewportOpacity(Vec3 world, float height) const {
    const Transform& t = GetTransform();
    Vec3 view = t.Rotation().Inverse() * (world - t.Position());
    if (view.z <= 0 && !mOrthographic) return 0;
    float halfHeight = mOrthographic ? mOrthographicSize : std::tan(mFieldOfView * 0.5f * kDegToRad) * view.z;
    if (std::fabs(halfHeight) < 1e-12f) return 0;
    const float centre = 0.5f + 0.5f * view.y / halfHeight;
    // The screen spans 2 * halfHeight, so a label 1 unit high under orthographic size 5 takes 0.1
    // of it.
    const float labelHeight = std::fabs(height) * 0.5f / halfHeight;  // viewport units
    // With no height there is nothing to fade over, and the division below would be by zero.
    if (labelHeight <= 0) return 1;
    const float top = mLabelViewport.y + mLabelViewport.height;
    const float roomAbove = top - (centre + labelHeight * 0.5f);
    const float roomBelow = (centre - labelHeight * 0.5f) - mLabelViewport.y;
    // The tighter side decides. A label 0.1 high centred at 0.9 in the full band has 0.05 left
    // above it, giving opacity 0.5.
    return Clamp01(std::min(roomAbove, roomBelow) / labelHeight);
}

Ray Camera::ViewportToRay(Vec2 viewport, float aspect) const {
    const Transform& t = GetTransform();
    Quat rotation = t.Rotation();
    float ndcX = viewport.x * 2.0f - 1.0f;
    float ndcY = viewport.y * 2.0f - 1.0f;
    if (mOrthographic) {
        // Orthographic rays are parallel: the viewport point shifts the origin across the near
        // plane and the direction stays forward.
        Vec3 offset{ndcX * mOrthographicSize * aspect, ndcY * mOrthographicSize, mNearClip};
        return {t.Position() + rotation * offset, rotation * Vec3::Forward()};
    }
    float tanHalf = std::tan(mFieldOfView * 0.5f * kDegToRad);
    Vec3 direction = (rotation * Vec3{ndcX * tanHalf * aspect, ndcY * tanHalf, 1.0f}).Normalized();
    // The near plane is at mNearClip along forward; the direction's forward part is 1 / |v|.
    float alongForward = Dot(direction, rotation * Vec3::Forward());
    // Dividing by the forward part puts the origin on the near plane, not on a sphere around the
    // camera: with near 0.3 and a forward part of 0.8 the ray starts 0.375 along.
    return {t.Position() + direction * (mNearClip / alongForward), direction};
}

Camera* MainCamera(World& world) {
    for (Camera* camera : EnabledCameras()) {
        if (&camera->GetWorld() == &world && camera->Object().CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

void CollectCameras(World& world, std::vector<Camera*>& out) {
    for (Camera* camera : EnabledCameras()) {
        // Appends without clearing, so the caller empties `out` first if it wants only this
        // world's cameras.
        if (&camera->GetWorld() == &world) out.push_back(camera);
    }
}

}  // namespace pm
