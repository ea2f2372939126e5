// WebCanvas: the page's canvas with a WebGL2 context (OpenGL ES 3.0 in the browser), its
// size, density and safe area, and its touches and mouse as pointer input.
//
//   WebCanvas canvas;
//   if (!canvas.Open("#canvas")) { /* no WebGL2: the page says so */ }
//   canvas.SetInputTarget(&input);   // where events go until the next call
//   each frame: canvas.DescribeScreen(screen); ... draw ...   (the browser presents)
//
// The canvas is laid out by the page (CSS pixels); its drawing buffer follows at the device's
// pixel ratio, so the game draws one pixel per screen pixel. Positions go to PointerInput in
// drawing-buffer pixels from the bottom-left.
//
// Touches: each finger is pointer (identifier + 1); a tap is one press and one release, and
// the touch handlers cancel the mouse events the browser would make up after them, so a tap is
// never counted twice. The mouse is pointer 0: a left press is a touch down, moving with the
// button held a touch move (also outside the canvas), the release a touch up.
#pragma once

#include <functional>
#include <string>

#include "platform/services/input.h"

namespace pm {

class WebCanvas {
public:
    WebCanvas() = default;
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Creates the WebGL2 context on the canvas matching `selector` and makes it current; starts
    // listening to its touches and the mouse. False, with the reason in LastError(), without
    // WebGL2.
    bool Open(const char* selector);
    const std::string& LastError() const { return mError; }

    // Pointer events go here from now on; null drops them.
    void SetInputTarget(PointerInput* input) { mInput = input; }
    // Called inside every touch end and mouse press: the moments a page may start sound.
    void SetGestureHandler(std::function<void()> handler) { mOnGesture = std::move(handler); }

    // Resizes the drawing buffer to the canvas's laid-out size at the device's pixel ratio and
    // fills width, height, dpi (160 per CSS pixel ratio, the phone convention) and the safe area
    // (the part of the canvas clear of notches and rounded corners).
    void DescribeScreen(ScreenInfo& screen);

    // Drawing-buffer pixels (bottom-left origin) to the page's CSS pixels (top-left origin),
    // as the last DescribeScreen laid the canvas out.
    Vec2 PixelsToPage(Vec2 pixels) const;

    // Event plumbing, called from the browser's handlers.
    void OnTouch(int type, int id, float cssX, float cssY);
    void OnMouse(int type, int button, float cssX, float cssY, bool onCanvas);
    void OnGesture();

private:
    Vec2 ToPixels(float cssX, float cssY) const;

    std::string mSelector;
    std::string mError;
    int mContext = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    PointerInput* mInput = nullptr;
    std::function<void()> mOnGesture;
    bool mMouseHeld = false;
    // The canvas's place on the page, for mouse events outside it (CSS pixels), and its scale.
    float mLeft = 0, mTop = 0, mPixelRatio = 1;
    int mPixelHeight = 1;
};

}  // namespace pm
