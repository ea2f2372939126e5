// SdlWindow: the desktop window with an OpenGL ES 3.0 context (SDL2), and its mouse as touch.
//
//   SdlWindow window;
//   if (!window.Open({"Pixel Maw", 540, 1170})) { /* no display: run without a window */ }
//   while (window.PollEvents(input)) { ... draw ...; window.Present(); }
//
// The mouse is pointer 0: a left press is a touch down, moving with the button held a touch
// move, the release a touch up. SDL counts y downwards from the top; PointerInput wants pixels
// from the bottom-left of the drawable, so positions are flipped (and scaled on high-density
// screens, where the drawable has more pixels than the window has points).
#pragma once

#include <string>

#include "platform/services/input.h"

namespace pm {

struct WindowOptions {
    std::string title = "Pixel Maw";
    int width = 540;    // points
    int height = 1170;  // points
    bool resizable = true;
    bool vsync = true;  // where the driver offers it
};

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Opens the window and makes its GL ES 3 context current. False, with the reason in
    // LastError(), when there is no display or no GL ES 3.
    bool Open(const WindowOptions& options);
    void Close();
    bool IsOpen() const { return mWindow != nullptr; }
    const std::string& LastError() const { return mError; }

    // Feeds this frame's mouse events to `input`. False once the window was asked to close.
    bool PollEvents(PointerInput& input);
    // Times the console key (F1 or the key left of 1) went down during the last PollEvents.
    int ConsoleKeyPresses() const { return mConsoleKeyPresses; }

    // Fills width, height (drawable pixels) and dpi of `screen`.
    void DescribeScreen(ScreenInfo& screen) const;
    // Shows the frame drawn since the last call. With BoundFramesInFlight on, it first waits
    // until the frame before it is finished, so a driver that never blocks (software GL, SDL's
    // offscreen driver) cannot pile up queued frames and their memory.
    void Present();
    // Whether the driver accepted a swap interval of 1. Some accept it and ignore it: the host
    // measures whether presenting really waits (see FramePacer).
    bool HasVsync() const { return mVsync; }
    void SetBoundFramesInFlight(bool on) { mBoundFramesInFlight = on; }
    // The refresh rate of the window's display in Hz; 0 when the system does not say.
    double RefreshRate() const;

private:
    Vec2 ToPixels(int x, int y) const;

    void* mWindow = nullptr;   // SDL_Window
    void* mContext = nullptr;  // SDL_GLContext
    bool mVsync = false;
    bool mBoundFramesInFlight = false;
    void* mLastFrameFence = nullptr;  // GLsync of the frame presented last
    bool mMouseHeld = false;
    bool mVideoStarted = false;
    int mConsoleKeyPresses = 0;
    std::string mError;
};

}  // namespace pm
