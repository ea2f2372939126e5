#include "app/desktop_host.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "app/ads_view.h"
#include "app/command_line.h"
#include "app/debug_console_view.h"
#include "app/field_filler.h"
#include "app/game_app.h"
#include "app/headless_demo.h"
#include "app/sim_player.h"
#include "app/windowed_ads.h"
#include "platform/base/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/screen_overlay.h"
#include "platform/services/audio_sdl.h"
#include "platform/services/data_directory_lock.h"
#include "platform/services/debug_console.h"
#include "platform/services/file_system.h"
#include "platform/services/frame_pacer.h"
#include "platform/services/interrupt.h"
#include "platform/services/window_sdl.h"

namespace pm {

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFixedFrameSeconds = 1.0f / 60.0f;  // --frames runs step this much game time

int RunWithoutWindow(const PlayOptions& options) { return RunHeadlessDemo(options); }

// Where a run's frames went, from the moment the game scene is up; printed at the end (stderr)
// of a timed run or one asked for --stats, so a frame-time figure needs no profiler. Render CPU
// is the draw lists plus the draw calls issued; present is where the driver (and a software
// rasteriser) does the rest.
struct FrameTimes {
    int frames = 0;
    double whole = 0, game = 0, build = 0, submit = 0, present = 0;  // milliseconds, summed
    double drawCalls = 0, meshInstances = 0;                         // summed

    void Print() const {
        if (frames == 0) return;
        const double n = frames;
        PrintToTerminal(
            "pixelmaw: %d frames in play, %.2f ms a frame: game %.2f, draw lists %.2f, draw calls issued "
            "%.2f, present %.2f; %.1f draw calls and %.0f mesh instances a frame\n",
            frames, whole / n, game / n, build / n, submit / n, present / n, drawCalls / n, meshInstances / n);
    }
};

double SecondsOf(Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); }

double MillisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

bool SaveScreenshot(const GlRenderer& renderer, const ScreenInfo& screen, const std::string& file) {
    std::vector<uint8_t> pixels;
    if (!renderer.ReadPixels(screen.width, screen.height, pixels) ||
        !WritePng(file, screen.width, screen.height, pixels)) {
        PrintToTerminal("pixelmaw: could not write the screenshot %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace

int RunDesktop(const PlayOptions& options) {
    // Before SDL starts: an interrupt then quits like closing the window, saving on the way out.
    WatchInterrupts();
    AppConfig config;
    config.dataDir = options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    config.remoteConfig = options.remoteConfig;
    config.backgroundSaves = true;
    if (!EnsureDirectory(config.dataDir)) {
        PrintToTerminal("pixelmaw: cannot create the data directory %s\n", config.dataDir.string().c_str());
        return kExitFailure;
    }
    // Before the window opens: a second game on the same saves is refused without a flash.
    DataDirectoryLock lock;
    if (!lock.Acquire(config.dataDir)) {
        PrintToTerminal("pixelmaw: %s\n", lock.Error().c_str());
        return kExitFailure;
    }

    WindowOptions windowOptions;
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
    SdlWindow window;
    if (!window.Open(windowOptions)) {
        PrintToTerminal("pixelmaw: %s\n", window.LastError().c_str());
        lock.Release();  // the demo plays in a throw-away save of its own
        return RunWithoutWindow(options);
    }
    GameApp app(config, CreateDeviceAudioService());
    GlRenderer renderer;
    if (!renderer.Initialize(app.Config().assetsDir)) {
        PrintToTerminal("pixelmaw: the renderer could not start on this OpenGL ES driver\n");
        return kExitFailure;
    }

    // A driver that never blocks would queue frames (and their memory) without end.
    window.SetBoundFramesInFlight(true);
    FramePacer pacer(window.RefreshRate(), window.HasVsync());

    World& world = app.GetWorld();
    ScreenInfo& screen = app.Screen();
    UseWindowedAds(app.Ads(), options.ads);
    AdsView adsView(app.Ads());
    PointerInput adInput;  // the pointer goes to the advert while one is up
    ScreenOverlay overlay;
    window.DescribeScreen(screen);
    const bool timed = options.frames > 0;
    const bool measured = timed || options.stats;
    FieldFiller filler(app, options.cubes);
    // A timed run is a picture or a test of the field, never a player: once the menu is up it
    // presses play, as a player's first tap would, so the picture shows the game in play.
    SimPlayer autoPlayer(app);
    bool playPressed = false;
    bool screenshotWritten = false;
    FrameTimes times;
    double lastFrameMilliseconds = 0;  // what the debug console shows
    Clock::time_point last = Clock::now();
    for (int frame = 0;; ++frame) {
        Clock::time_point frameStart = Clock::now();
        const bool adUp = adsView.IsOverlayUp();
        bool open = window.PollEvents(adUp ? adInput : app.Input()) && !InterruptRequested();
        window.DescribeScreen(screen);
        if (adUp) adsView.HandleInput(adInput, screen);
        adInput.BeginFrame();
        float seconds = timed ? kFixedFrameSeconds : std::chrono::duration<float>(frameStart - last).count();
        last = frameStart;
        if (timed && !playPressed && app.IsGameSceneUp()) playPressed = autoPlayer.PressPlay();
        if (timed) autoPlayer.BeforeFrame();
        filler.BeforeFrame();
        Clock::time_point gameStart = Clock::now();
        if (open) app.Frame(seconds);
        FlushLog();  // someone may be watching the terminal
        const double gameMilliseconds = MillisecondsBetween(gameStart, Clock::now());
        bool quitting =
            !open || world.GetServices().application.quitRequested || (timed && frame + 1 >= options.frames);
        adsView.Fill(overlay, screen);
        if (DebugConsoleService* console = world.GetServices().debugConsole) {
            for (int k = window.ConsoleKeyPresses(); k > 0; --k) console->Toggle();
            UpdateDebugConsoleFigures(*console, world, lastFrameMilliseconds);
            FillDebugConsole(overlay, screen, *console);
        }
        renderer.Render(world, screen, &overlay);
        if (quitting && !options.screenshotFile.empty()) {
            screenshotWritten = SaveScreenshot(renderer, screen, options.screenshotFile);
        }
        Clock::time_point presentStart = Clock::now();
        window.Present();
        if (measured && app.IsGameSceneUp()) {
            const Clock::time_point end = Clock::now();
            const RenderStats& stats = renderer.Stats();
            ++times.frames;
            times.whole += MillisecondsBetween(frameStart, end);
            times.game += gameMilliseconds;
            times.build += stats.buildMilliseconds;
            times.submit += stats.submitMilliseconds;
            times.present += MillisecondsBetween(presentStart, end);
            times.drawCalls += stats.drawCalls;
            times.meshInstances += stats.meshInstances;
        }
        lastFrameMilliseconds = MillisecondsBetween(frameStart, Clock::now());
        if (quitting) break;
        // Where presenting does not wait for the display, hold the game's frame rate (60 unless
        // it asks otherwise) by the clock; timed runs (screenshots, tests) go as fast as the
        // machine draws.
        const int fps = world.GetServices().application.targetFrameRate;
        const bool wasMeasuring = pacer.Measuring();
        const double sleep = pacer.FramePresented(SecondsOf(Clock::now()), timed ? 0.0 : 1.0 / (fps > 0 ? fps : 60));
        if (wasMeasuring && pacer.PacesByClock()) {
            LogInfoF("window: presenting does not wait for the display (a frame every %.1f ms); pacing by the clock",
                     pacer.MeasuredInterval() * 1000.0);
        }
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
    }
    const bool saved = app.Quit();
    if (measured) times.Print();
    if (!options.screenshotFile.empty() && !screenshotWritten) return kExitFailure;
    return saved ? kExitOk : kExitFailure;
}

}  // namespace pm
