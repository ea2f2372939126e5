/*
 * Turns the host's pointer events into touch and primary-pointer state for one frame, and converts
 * between pixels and viewport units. Touches sit packed at the front of a fixed array. BeginFrame
 * drops the ended ones and clears the edges, so it must run before a frame's events, or their
 * presses and releases are lost.
 */
#include "platform/services/input.h"

namespace pm {

// A safe area with a zero or negative side counts as unset.
ScreenRect ScreenInfo::SafeAreaOrFull() const {
    if (safeArea.width > 0 && safeArea.height > 0) return safeArea;
    return {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

Vec2 ScreenInfo::PixelsToViewport(Vec2 pixels) const {
    // A screen without a size divides by 1, so the result stays finite; at width 1080, x = 540
    // gives 0.5.
    float w = width > 0 ? static_cast<float>(width) : 1.0f;
    float h = height > 0 ? static_cast<float>(height) : 1.0f;
    return {pixels.x / w, pixels.y / h};
}

Vec2 ScreenInfo::ViewportToPixels(Vec2 viewport) const {
    return {viewport.x * static_cast<float>(width), viewport.y * static_cast<float>(height)};
}

void PointerInput::BeginFrame() {
    mPrimaryDown = false;
    mPrimaryUp = false;
    int kept = 0;
    for (int i = 0; i < mTouchCount; ++i) {
        Touch t = mTouches[static_cast<size_t>(i)];
        // Compacts in place: kept never passes i, so survivors stay in order and no unread touch
        // is overwritten.
        if (t.phase == TouchPhase::Ended) continue;
        t.phase = TouchPhase::Stationary;
        mTouches[static_cast<size_t>(kept++)] = t;
    }
    mTouchCount = kept;
}

int PointerInput::IndexOf(int id) const {
    for (int i = 0; i < mTouchCount; ++i) {
        if (mTouches[static_cast<size_t>(i)].id == id) return i;
    }
    return -1;
}

void PointerInput::OnPointerDown(int id, Vec2 pixels) {
    int index = IndexOf(id);
    if (index < 0) {
        // Ended touches hold their slot until BeginFrame, so they too can make a new press be
        // dropped.
        if (mTouchCount == kMaxTouches) return;
        index = mTouchCount++;
    }
    // A repeated down for a held id (a lost up event) restarts that touch.
    mTouches[static_cast<size_t>(index)] = {id, pixels, TouchPhase::Began};
    if (!mPrimaryHeld) {
        mPrimaryHeld = true;
        mPrimaryDown = true;
        mPrimaryId = id;
    }
    if (mPrimaryId == id) mPrimaryPosition = pixels;
}

void PointerInput::OnPointerMove(int id, Vec2 pixels) {
    int index = IndexOf(id);
    if (index < 0) {
        if (!mPrimaryHeld) mPrimaryPosition = pixels;
        return;
    }
    Touch& t = mTouches[static_cast<size_t>(index)];
    if (t.phase == TouchPhase::Ended) return;
    t.position = pixels;
    // A touch that began this frame stays Began when it moves, so the game still sees the press.
    if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
    if (mPrimaryHeld && mPrimaryId == id) mPrimaryPosition = pixels;
}

void PointerInput::OnPointerUp(int id, Vec2 pixels) {
    int index = IndexOf(id);
    if (index < 0) return;
    Touch& t = mTouches[static_cast<size_t>(index)];
    if (t.phase == TouchPhase::Ended) return;
    t.position = pixels;
    t.phase = TouchPhase::Ended;
    if (mPrimaryHeld && mPrimaryId == id) {
        mPrimaryHeld = false;
        mPrimaryUp = true;
        mPrimaryPosition = pixels;
    }
}

void PointerInput::SetAxes(float horizontal, float vertical) {
    // Out-of-range input is clamped: 1.5 is stored as 1.
    mHorizontal = Clamp(horizontal, -1.0f, 1.0f);
    mVertical = Clamp(vertical, -1.0f, 1.0f);
}

float PointerInput::GetAxis(std::string_view name) const {
    if (name == "Horizontal") return mHorizontal;
    if (name == "Vertical") return mVertical;
    return 0;
}

}  // namespace pm
