// Image: a coloured, optionally sprite-textured rectangle of the UI, with a partial fill for
// progress bars and radial timers.
//
// Sprites are names. Built into the renderer: "" a plain rectangle, "Rounded" a rectangle with
// corners of CornerRadius() canvas units, "Circle" a disc (an ellipse in a non-square rect).
//
// The drawn colour is GetColor() times TintColor(): the colour is the image's own (authored,
// tweened, set by game code), the tint belongs to a control (Selectable) that darkens it while
// pressed or disabled. Keeping the two apart lets a control tint an image of any colour.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/world/component.h"

namespace pm {

// How fillAmount cuts the image.
enum class ImageFillMethod : uint8_t {
    Horizontal,  // origin 0 = from the left, 1 = from the right
    Vertical,    // origin 0 = from the bottom, 1 = from the top
    Radial90,    // about a corner; origin 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right
    Radial180,   // about an edge's middle; origin 0 bottom, 1 left, 2 top, 3 right
    Radial360,   // about the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

class Image final : public Component {
    PM_COMPONENT(Image)
public:
    Image();
    // The copy is a new image: it lists itself as a raycast target if it is one.
    Image(const Image& other);
    ~Image() override;

    // Tint, multiplied with the sprite. Default white.
    Color GetColor() const { return mColor; }
    void SetColor(Color color) { mColor = color; }
    // Sprite by name; empty draws a plain rectangle in the tint.
    const std::string& Sprite() const { return mSprite; }
    void SetSprite(std::string_view sprite) { mSprite.assign(sprite); }
    // Corner radius of the "Rounded" sprite, canvas units. Default 16.
    float CornerRadius() const { return mCornerRadius; }
    void SetCornerRadius(float radius) { mCornerRadius = radius < 0 ? 0 : radius; }

    // A control's tint, multiplied with the colour. Default white (no change).
    Color TintColor() const { return mTint; }
    void SetTintColor(Color tint) { mTint = tint; }
    // What the renderer draws: colour times tint, component-wise.
    Color DrawColor() const { return {mColor.r * mTint.r, mColor.g * mTint.g, mColor.b * mTint.b, mColor.a * mTint.a}; }

    // Part shown, 0..1 (clamped). Default 1, the whole image.
    float FillAmount() const { return mFillAmount; }
    void SetFillAmount(float amount) { mFillAmount = Clamp01(amount); }
    ImageFillMethod FillMethod() const { return mFillMethod; }
    void SetFillMethod(ImageFillMethod method) { mFillMethod = method; }
    // Where the fill starts; meaning per method above. Default 0.
    int FillOrigin() const { return mFillOrigin; }
    void SetFillOrigin(int origin) { mFillOrigin = origin; }
    // Radial fills only: sweep direction. Default clockwise.
    bool FillClockwise() const { return mFillClockwise; }
    void SetFillClockwise(bool clockwise) { mFillClockwise = clockwise; }

    // Whether pointer raycasts can hit this image. Default true.
    bool RaycastTarget() const { return mRaycastTarget; }
    void SetRaycastTarget(bool receivesHits);

private:
    Color mColor = Color::White();
    Color mTint = Color::White();
    std::string mSprite;
    float mCornerRadius = 16;
    float mFillAmount = 1;
    ImageFillMethod mFillMethod = ImageFillMethod::Radial360;
    int mFillOrigin = 0;
    bool mFillClockwise = true;
    bool mRaycastTarget = true;
    int mTargetSlot = -1;  // index in the raycast target list; -1 = not listed
};

}  // namespace pm
