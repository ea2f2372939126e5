// Pointer input and the screen description, written by the host and read by the game.
//
// The host owns one PointerInput and one ScreenInfo and hands them to the game. Each frame:
//
//   input.BeginFrame();                    // before feeding this frame's events
//   input.OnPointerDown(id, pixels); ...   // mouse button or finger events, in arrival order
//   world.Step(dt);                        // the game reads the state
//
// Screen space: pixels, origin at the bottom-left corner of the screen, x right, y up. Hosts
// whose windows count y downwards (SDL, the browser) flip y before calling in.
//
// The primary pointer is one pressed while no primary was held (the mouse, or the first finger);
// other fingers pressed meanwhile never take it over, they only appear as touches.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/math.h"

namespace pm {

// A rectangle in screen pixels, bottom-left origin.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const ScreenRect&) const = default;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// The screen the game is drawn to. Defaults describe a portrait phone; hosts overwrite them.
struct ScreenInfo {
    int width = 1080;   // pixels
    int height = 1920;  // pixels
    float dpi = 160;    // dots per inch; 160 is the baseline "1x" density
    // Area free of notches and rounded corners. Empty (the default) means the whole screen.
    ScreenRect safeArea;

    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
    ScreenRect SafeAreaOrFull() const;
    // Pixels <-> viewport units (0..1 across the screen, bottom-left origin).
    Vec2 PixelsToViewport(Vec2 pixels) const;
    Vec2 ViewportToPixels(Vec2 viewport) const;
};

enum class TouchPhase : uint8_t {
    Began,       // pressed this frame
    Moved,       // moved this frame
    Stationary,  // held, no movement this frame
    Ended,       // released this frame; gone next frame
};

struct Touch {
    int id = 0;
    Vec2 position;  // pixels
    TouchPhase phase = TouchPhase::Began;
};

class PointerInput {
public:
    static constexpr int kMaxTouches = 10;  // further fingers are ignored

    // Starts a frame: forgets released pointers and this frame's down / up edges.
    void BeginFrame();

    // Host side. Pointer ids are the host's (mouse = 0 is customary); positions in pixels.
    void OnPointerDown(int id, Vec2 pixels);
    void OnPointerMove(int id, Vec2 pixels);  // unknown ids (a hovering mouse) only move PrimaryPosition
    void OnPointerUp(int id, Vec2 pixels);

    // Game side.
    bool GetPrimaryDown() const { return mPrimaryDown; }  // pressed this frame
    bool GetPrimaryUp() const { return mPrimaryUp; }      // released this frame
    bool IsPrimaryHeld() const { return mPrimaryHeld; }   // from its press until its release
    // The primary pointer's latest position; with none held, the last position seen.
    Vec2 PrimaryPosition() const { return mPrimaryPosition; }

    // Pointers held this frame plus those released this frame, in press order.
    int TouchCount() const { return mTouchCount; }
    const Touch& GetTouch(int index) const { return mTouches[static_cast<size_t>(index)]; }

    // The two keyboard axes, -1..1: "Horizontal" (left/right, A/D) and "Vertical" (down/up,
    // S/W); any other name reads 0. A host with a keyboard sets them every frame; phones and the
    // simulator leave them at 0.
    void SetAxes(float horizontal, float vertical);
    float GetAxis(std::string_view name) const;

private:
    int IndexOf(int id) const;

    std::array<Touch, kMaxTouches> mTouches{};
    int mTouchCount = 0;
    int mPrimaryId = 0;
    bool mPrimaryHeld = false;
    bool mPrimaryDown = false;
    bool mPrimaryUp = false;
    Vec2 mPrimaryPosition;
    float mHorizontal = 0;
    float mVertical = 0;
};

}  // namespace pm
