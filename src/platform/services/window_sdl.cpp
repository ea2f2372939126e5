#include "platform/services/window_sdl.h"

#include "platform/base/foreign_allocations.h"

#if __has_include(<SDL2/SDL.h>) && defined(PIXELMAW_WITH_SDL)
#include <SDL2/SDL.h>
#define PM_HAS_SDL_WINDOW 1
#endif
#if defined(PM_HAS_SDL_WINDOW) && defined(PIXELMAW_WITH_GLES)
#include <GLES3/gl3.h>
// Without GLES the fence code drops out and Present only swaps.
#define PM_HAS_GL_FENCES 1
#endif

namespace pm {

#if defined(PM_HAS_SDL_WINDOW)

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options) {
    ForeignAllocationsScope systemLibraries;
#if defined(__linux__)
    // No X11 or Wayland display and no driver asked for: there is nothing to open. Checked
    // before SDL probes its drivers, which would print its own complaints on the way.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        mError = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mError = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Set only after the init worked: SDL counts inits per subsystem, and Close must quit once for
    // each success.
    mVideoStarted = true;
    // With no display SDL falls back to its offscreen driver; that is only a window when asked
    // for (SDL_VIDEODRIVER=offscreen, as the render tests and screenshots do).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool windowless = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (windowless && !SDL_getenv("SDL_VIDEODRIVER")) {
        mError = "no display (SDL found only its offscreen driver)";
        Close();
        return false;
    }
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        // The SDL error is copied before Close, whose own SDL calls could replace it.
        mError = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    // Stored before the context is tried, so that Close can destroy the window if that fails.
    mWindow = window;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        mError = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    mContext = context;
    SDL_GL_MakeCurrent(window, context);
    // Holds what the driver granted, not what was asked for: a refused swap interval leaves it
    // false.
    mVsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    return true;
}

// The order matters: the fence belongs to the context, and the context was made for the window.
// Handles are reset afterwards, so a second Close does nothing.
void SdlWindow::Close() {
#if defined(PM_HAS_GL_FENCES)
    if (mLastFrameFence && mContext) glDeleteSync(static_cast<GLsync>(mLastFrameFence));
#endif
    mLastFrameFence = nullptr;
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    if (mWindow) SDL_DestroyWindow(static_cast<SDL_Window*>(mWindow));
    mContext = nullptr;
    mWindow = nullptr;
    if (mVideoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    mVideoStarted = false;
}

// Window coordinates are in points from the top left, the result in drawable pixels from the
// bottom left. With a window of 800x600 points and 1600x1200 pixels, point (10, 20) becomes (21,
// 1159).
Vec2 SdlWindow::ToPixels(int x, int y) const {
    auto* window = static_cast<SDL_Window*>(mWindow);
    int pointsW = 1, pointsH = 1, pixelsW = 1, pixelsH = 1;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    SDL_GL_GetDrawableSize(window, &pixelsW, &pixelsH);
    float sx = pointsW > 0 ? static_cast<float>(pixelsW) / static_cast<float>(pointsW) : 1.0f;
    float sy = pointsH > 0 ? static_cast<float>(pixelsH) / static_cast<float>(pointsH) : 1.0f;
    // The centre of the touched pixel, counted from the bottom.
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelsH) - (static_cast<float>(y) + 0.5f) * sy};
}

bool SdlWindow::PollEvents(PointerInput& input) {
    bool open = true;
    // Counts the presses of this call only, so the caller has to read it before the next poll.
    mConsoleKeyPresses = 0;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
                // Key repeats are skipped, so a held key counts once. F1 is matched by symbol, the
                // other key by its position, whatever the layout prints there.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_F1 || e.key.keysym.scancode == SDL_SCANCODE_GRAVE))
                    ++mConsoleKeyPresses;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The held flag pairs each down with one up: a release whose press was not seen
                // here is not passed on.
                if (e.button.button == SDL_BUTTON_LEFT && !mMouseHeld) {
                    mMouseHeld = true;
                    input.OnPointerDown(0, ToPixels(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION: input.OnPointerMove(0, ToPixels(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mMouseHeld) {
                    mMouseHeld = false;
                    input.OnPointerUp(0, ToPixels(e.button.x, e.button.y));
                }
                break;
            default: break;
        }
    }
    // Read after the loop, because SDL updates this array as events are pumped. It is indexed by
    // scancode, so WASD means key positions.
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    auto held = [keys](SDL_Scancode a, SDL_Scancode b) { return keys && (keys[a] || keys[b]) ? 1.0f : 0.0f; };
    // Opposite directions cancel: Right with A gives 1 - 1 = 0, while Right with D still gives 1.
    input.SetAxes(held(SDL_SCANCODE_RIGHT, SDL_SCANCODE_D) - held(SDL_SCANCODE_LEFT, SDL_SCANCODE_A),
                  held(SDL_SCANCODE_UP, SDL_SCANCODE_W) - held(SDL_SCANCODE_DOWN, SDL_SCANCODE_S));
    return open;
}

void SdlWindow::DescribeScreen(ScreenInfo& screen) const {
    auto* window = static_cast<SDL_Window*>(mWindow);
    SDL_GL_GetDrawableSize(window, &screen.width, &screen.height);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    // When the display or its density is unknown, `screen.dpi` keeps the value the caller put
    // there.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) screen.dpi = ddpi;
}

double SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(static_cast<SDL_Window*>(mWindow), &mode) != 0) return 0;
    // SDL reports 0 for an unspecified rate, so 0 means unknown to the caller.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void SdlWindow::Present() {
    ForeignAllocationsScope systemLibraries;
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(mWindow));
#if defined(PM_HAS_GL_FENCES)
    if (mLastFrameFence) {
        // At most one frame in flight behind the one just handed over. A second is plenty
        // for a frame; past it the driver is stuck and waiting longer would only hang the game.
        auto fence = static_cast<GLsync>(mLastFrameFence);
        // The flush bit makes sure the fence itself has been submitted; otherwise the wait could
        // run its full second, given here in nanoseconds.
        glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
        glDeleteSync(fence);
        mLastFrameFence = nullptr;
    }
    // Placed after the swap, so it signals once this frame's commands are done; the next Present
    // waits on it. With the bound switched off, a fence left from before is still waited for and
    // deleted once.
    if (mBoundFramesInFlight) mLastFrameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

#else  // no SDL in this build

SdlWindow::~SdlWindow() = default;
bool SdlWindow::Open(const WindowOptions&) {
    mError = "this build has no window system";
    return false;
}
void SdlWindow::Close() {}
Vec2 SdlWindow::ToPixels(int x, int y) const { return {static_cast<float>(x), static_cast<float>(y)}; }
// The same answer as a closed window, so a loop that runs on this result ends at its first poll.
bool SdlWindow::PollEvents(PointerInput&) { return false; }
void SdlWindow::DescribeScreen(ScreenInfo&) const {}
void SdlWindow::Present() {}
double SdlWindow::RefreshRate() const { return 0; }

#endif

}  // namespace pm
