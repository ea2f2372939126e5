// Camera: what a renderer needs to draw the scene from an object's pose, and the projection
// the game uses to turn a touch into a ray onto the field.
//
// The camera looks along its object's forward (+z), y up. Viewport units run 0..1 across the
// screen from the bottom-left corner. The aspect ratio (width / height) comes from the screen,
// so every projection takes a ScreenInfo (or a bare aspect).
//
// Main camera: MainCamera(world) is the first enabled camera, in the order they were enabled,
// whose object is tagged "MainCamera".
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math.h"
#include "platform/services/input.h"
#include "platform/ui/ui_rect.h"
#include "platform/world/component.h"

namespace pm {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// Extra textures a camera renders for shaders that ask for them; flags, combined with |.
enum DepthTextureMode : uint8_t {
    DepthTextureNone = 0,
    DepthTextureDepth = 1,
    DepthTextureDepthNormals = 2,
    DepthTextureMotionVectors = 4,
};

class Camera final : public Component {
    PM_COMPONENT(Camera)
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Vertical field of view in degrees (perspective only). Default 60.
    float FieldOfView() const { return mFieldOfView; }
    void SetFieldOfView(float degrees) { mFieldOfView = degrees; }
    // Clip planes, world units along the view direction. Defaults 0.3 and 1000.
    float NearClip() const { return mNearClip; }
    float FarClip() const { return mFarClip; }
    void SetNearClip(float distance) { mNearClip = distance; }
    void SetFarClip(float distance) { mFarClip = distance; }
    // Orthographic projection; size is half the visible height in world units. Default off, 5.
    bool IsOrthographic() const { return mOrthographic; }
    void SetOrthographic(bool orthographic) { mOrthographic = orthographic; }
    float OrthographicSize() const { return mOrthographicSize; }
    void SetOrthographicSize(float halfHeight) { mOrthographicSize = halfHeight; }
    // Colour the screen is cleared to before drawing.
    Color BackgroundColor() const { return mBackgroundColor; }
    void SetBackgroundColor(Color color) { mBackgroundColor = color; }

    // One bit per layer (see LayerFromName); all layers are visible by default. Layers wrap
    // modulo 32.
    uint32_t CullingMask() const { return mCullingMask; }
    void SetCullingMask(uint32_t mask) { mCullingMask = mask; }
    void SetLayerVisible(int layer, bool visible);
    bool IsLayerVisible(int layer) const;

    // World point to viewport: x, y in viewport units, z the distance in front of the camera
    // along its forward (negative = behind it).
    Vec3 WorldToViewport(Vec3 world, float aspect) const;
    Vec3 WorldToViewport(Vec3 world, const ScreenInfo& screen) const { return WorldToViewport(world, screen.Aspect()); }
    // The ray from the near plane through a viewport point.
    Ray ViewportToRay(Vec2 viewport, float aspect) const;
    Ray ViewportToRay(Vec2 viewport, const ScreenInfo& screen) const {
        return ViewportToRay(viewport, screen.Aspect());
    }
    // The ray through a screen point in pixels (bottom-left origin), e.g. a touch.
    Ray ScreenPointToRay(Vec2 pixels, const ScreenInfo& screen) const {
        return ViewportToRay(screen.PixelsToViewport(pixels), screen.Aspect());
    }

    // Text standing in the world (billboard labels) is drawn only inside this band of the
    // screen, in viewport units; a label fades out over its own height as it nears the band's
    // top or bottom edge and is gone by the time it touches it, so labels never run under or
    // over the interface beyond it. Default the whole screen ({0, 0, 1, 1}).
    UiRect LabelViewport() const { return mLabelViewport; }
    void SetLabelViewport(UiRect viewport) { mLabelViewport = viewport; }
    // Opacity (0..1) the label viewport leaves a billboard label of `height` world units centred
    // on `world` (the band runs the screen's whole width): 1 while the label is a height or more inside the band, 0 once an edge of it
    // reaches the band's edge, linear between; 0 behind the camera.
    float LabelViewportOpacity(Vec3 world, float height) const;

    // The textures this camera renders besides its picture (DepthTextureMode flags). Our own
    // renderer's shaders need none, so it only records what the game asks for. Default none.
    uint8_t GetDepthTextureMode() const { return mDepthTextureMode; }
    void SetDepthTextureMode(uint8_t mode) { mDepthTextureMode = mode; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Unregister();

    uint8_t mDepthTextureMode = DepthTextureNone;

    float mFieldOfView = 60;
    float mNearClip = 0.3f;
    float mFarClip = 1000;
    bool mOrthographic = false;
    float mOrthographicSize = 5;
    Color mBackgroundColor = Color::Black();
    uint32_t mCullingMask = 0xFFFFFFFFu;
    UiRect mLabelViewport{0, 0, 1, 1};
    bool mRegistered = false;  // in the enabled-camera list
};

// The scene's main camera, or null.
Camera* MainCamera(World& world);
// Appends the enabled cameras of `world`, in the order they were enabled.
void CollectCameras(World& world, std::vector<Camera*>& out);

}  // namespace pm
