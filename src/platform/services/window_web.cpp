/*
 * Ties one page canvas to the game: it creates the WebGL2 context, listens to the browser's touch
 * and mouse events, and turns their CSS positions into drawing-buffer pixels counted from the
 * bottom-left. Open registers the static callbacks with the WebCanvas as their user pointer, and
 * they hand each event to OnTouch or OnMouse, which pass it to the current input target.
 * DescribeScreen measures the canvas and stores its place, pixel ratio and pixel height, which
 * both position conversions read. It therefore has to run before the first event and again after a
 * layout change, or positions come out wrong.
 */
#include "platform/services/window_web.h"

#include <algorithm>
#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace pm {

namespace {

// clang-format off
// The canvas's rectangle on the page and the viewport's safe-area insets (CSS pixels), read
// from the page's --safe-* properties (env(safe-area-inset-*) as the page declares them).
EM_JS(void, pm_canvas_layout, (const char* selector, float* out), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var rect = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    var style = getComputedStyle(document.documentElement);
    var inset = function(name) { return parseFloat(style.getPropertyValue(name)) || 0; };
    var values = [rect.left, rect.top, rect.width, rect.height, inset("--safe-left"), inset("--safe-top"),
                  inset("--safe-right"), inset("--safe-bottom"), window.innerWidth, window.innerHeight];
    for (var i = 0; i < values.length; ++i) HEAPF32[(out >> 2) + i] = values[i];
});
// clang-format on

EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* event, void* user) {
    // `user` is the `this` that Open registered, so the WebCanvas must stay at its address until
    // the destructor removes the handlers.
    auto* canvas = static_cast<WebCanvas*>(user);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event also lists fingers that did not change. Without this skip, a second finger
        // going down would press the first one again.
        if (!touch.isChanged) continue;
        canvas->OnTouch(type, static_cast<int>(touch.identifier), static_cast<float>(touch.targetX),
                        static_cast<float>(touch.targetY));
    }
    // Runs after the touches are passed on and still inside the browser's handler. A cancelled
    // touch does not count as a gesture.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) canvas->OnGesture();
    return EM_TRUE;  // no scrolling, no zoom, and no made-up mouse events after the touch
}

EM_BOOL CanvasMouseCallback(int type, const EmscriptenMouseEvent* event, void* user) {
    auto* canvas = static_cast<WebCanvas*>(user);
    // targetX and targetY are relative to the canvas already, hence the final true; the page
    // handler below passes viewport coordinates and false.
    canvas->OnMouse(type, event->button, static_cast<float>(event->targetX), static_cast<float>(event->targetY), true);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) canvas->OnGesture();
    return EM_TRUE;
}

// Moves and releases anywhere on the page, so a drag that leaves the canvas still ends.
EM_BOOL PageMouseCallback(int type, const EmscriptenMouseEvent* event, void* user) {
    static_cast<WebCanvas*>(user)->OnMouse(type, event->button, static_cast<float>(event->clientX),
                                           static_cast<float>(event->clientY), false);
    return EM_FALSE;
}

}  // namespace

WebCanvas::~WebCanvas() {
    // The handle is positive only after a successful Open, so otherwise there is nothing to undo.
    // The handlers go before the context, so no event can reach a destroyed object.
    if (mContext > 0) {
        emscripten_set_touchstart_callback(mSelector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchmove_callback(mSelector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchend_callback(mSelector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_touchcancel_callback(mSelector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_mousedown_callback(mSelector.c_str(), nullptr, EM_TRUE, nullptr);
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
        emscripten_webgl_destroy_context(mContext);
    }
}

bool WebCanvas::Open(const char* selector) {
    // Kept as a copy because DescribeScreen and the destructor look the canvas up again later.
    mSelector = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;  // one pixel per screen pixel already
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector, &attributes);
    // Zero or a negative handle means failure. Returning before any handler is registered leaves
    // nothing for the destructor to remove.
    if (context <= 0) {
        mError = "this browser cannot draw WebGL2";
        return false;
    }
    mContext = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, TouchCallback);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, TouchCallback);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, TouchCallback);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, TouchCallback);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, CanvasMouseCallback);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, PageMouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, PageMouseCallback);
    return true;
}

// With a ratio of 2 and a buffer 800 pixels high, CSS (10.3, 20.3) scales to (20.6, 40.6), snaps
// to the centre (20.5, 40.5) and flips to (20.5, 759.5).
Vec2 WebCanvas::ToPixels(float cssX, float cssY) const {
    // The centre of the touched pixel, counted from the bottom.
    const float x = cssX * mPixelRatio, y = cssY * mPixelRatio;
    return {std::floor(x) + 0.5f, static_cast<float>(mPixelHeight) - (std::floor(y) + 0.5f)};
}

// Undoes the flip and scale of ToPixels, then adds the canvas's place on the page; the snap to a
// pixel centre is not undone. With ratio 2, height 800 and the canvas at (100, 50), pixel (20.5,
// 759.5) gives (110.25, 70.25).
Vec2 WebCanvas::PixelsToPage(Vec2 pixels) const {
    return {mLeft + pixels.x / mPixelRatio, mTop + (static_cast<float>(mPixelHeight) - pixels.y) / mPixelRatio};
}

void WebCanvas::OnTouch(int type, int id, float cssX, float cssY) {
    if (!mInput) return;
    const int pointer = id + 1;  // 0 is the mouse
    const Vec2 at = ToPixels(cssX, cssY);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: mInput->OnPointerDown(pointer, at); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: mInput->OnPointerMove(pointer, at); break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
        // A cancelled touch gets no touch end, so it must release the pointer here or the finger
        // would stay down.
        case EMSCRIPTEN_EVENT_TOUCHCANCEL: mInput->OnPointerUp(pointer, at); break;
        default: break;
    }
}

void WebCanvas::OnMouse(int type, int button, float cssX, float cssY, bool onCanvas) {
    // Viewport coordinates become canvas ones: with the canvas at left 100, a clientX of 130 is
    // 30. Left of or above the canvas the result is negative.
    if (!onCanvas) {
        cssX -= mLeft;
        cssY -= mTop;
    }
    const Vec2 at = ToPixels(cssX, cssY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && button == 0) {
        if (mMouseHeld && mInput) mInput->OnPointerUp(0, at);  // its release happened outside the page
        // Tracked even without an input target, so press and release stay paired when a target is
        // set later.
        mMouseHeld = true;
        if (mInput) mInput->OnPointerDown(0, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && !onCanvas) {
        // Moves are passed on whether or not the button is held.
        if (mInput) mInput->OnPointerMove(0, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && button == 0 && mMouseHeld && !onCanvas) {
        // Reached only for a press that began on the canvas; releasing a press made elsewhere on
        // the page is ignored.
        mMouseHeld = false;
        if (mInput) mInput->OnPointerUp(0, at);
    }
}

void WebCanvas::OnGesture() {
    // Calling an empty std::function is an error, and a handler is optional.
    if (mOnGesture) mOnGesture();
}

void WebCanvas::DescribeScreen(ScreenInfo& screen) {
    // Ten floats in the order pm_canvas_layout writes them: canvas left, top, width, height;
    // insets left, top, right, bottom; viewport width, height. Both sides must change together.
    float layout[10] = {};
    pm_canvas_layout(mSelector.c_str(), layout);
    const float left = layout[0], top = layout[1], width = layout[2], height = layout[3];
    const float ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    // The fallback keeps the ratio above zero, since PixelsToPage divides by it.
    mPixelRatio = ratio > 0 ? ratio : 1.0f;
    mLeft = left;
    mTop = top;
    // A hidden or absent canvas measures 0 and still gets one pixel. Otherwise the size is
    // rounded: 390.4 CSS pixels at ratio 3 make 1171.
    const int pixelWidth = std::max(1, static_cast<int>(std::lround(width * mPixelRatio)));
    const int pixelHeight = std::max(1, static_cast<int>(std::lround(height * mPixelRatio)));
    int currentWidth = 0, currentHeight = 0;
    emscripten_get_canvas_element_size(mSelector.c_str(), &currentWidth, &currentHeight);
    // Setting a canvas's size clears its drawing buffer even when the size is the same, so it is
    // done only on a change.
    if (currentWidth != pixelWidth || currentHeight != pixelHeight) {
        emscripten_set_canvas_element_size(mSelector.c_str(), pixelWidth, pixelHeight);
    }
    mPixelHeight = pixelHeight;
    screen.width = pixelWidth;
    screen.height = pixelHeight;
    screen.dpi = 160.0f * mPixelRatio;
    // The viewport minus its insets, cut to the canvas, in canvas pixels from the bottom-left.
    const float safeLeft = std::max(left, layout[4]);
    const float safeTop = std::max(top, layout[5]);
    const float safeRight = std::min(left + width, layout[8] - layout[6]);
    const float safeBottom = std::min(top + height, layout[9] - layout[7]);
    // For a 400 x 800 canvas at the page's origin that fills the viewport, at ratio 2 with insets
    // of 40 on top and 20 below, the area is x 0, y 40, width 800, height 1480.
    if (safeRight > safeLeft && safeBottom > safeTop) {
        screen.safeArea = {(safeLeft - left) * mPixelRatio, (top + height - safeBottom) * mPixelRatio,
                           (safeRight - safeLeft) * mPixelRatio, (safeBottom - safeTop) * mPixelRatio};
    } else {
        // Nothing is left, for example when the canvas is scrolled out of view; the reset keeps an
        // earlier frame's area from lingering.
        screen.safeArea = {};
    }
}

}  // namespace pm
