// The renderer on the late-game field (20 holes, every ring at its production limit): the CPU
// time a frame spends turning the scene and interface into draw lists, the time spent issuing
// the draws (with an offscreen GL ES context when one can be made; the GPU's own work is not
// counted), and the draw calls, which must not follow the number of cubes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/field_filler.h"
#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/frame_builder.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/key_value_store.h"
#include "platform/services/window_sdl.h"
#include "platform/world/game_object.h"
#include "platform/world/transform.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "support/late_game_save.h"

namespace {

std::filesystem::path LateGameDataDir() { return pm::support::WriteLateGameSave("bench-render-late-game"); }

// The screen every draw-list figure is taken on: a tall phone in portrait.
pm::ScreenInfo TallPhone() {
    pm::ScreenInfo screen;
    screen.width = 540;
    screen.height = 1170;
    return screen;
}

// A late-game field kept full (every ring at its production limit, and at least `cubes` cubes
// when that is more), with a camera where the scene has none yet.
struct LateGame {
    pm::GameApp app;
    pm::SimPlayer player{app};
    pm::FieldFiller filler;
    bool filling = false;
    int frame = 0;

    explicit LateGame(const pm::ScreenInfo& screen, int cubes = 0) : app(Config()), filler(app, cubes) {
        app.Screen() = screen;
        while (!app.IsGameSceneUp()) app.Frame(1.0f / 60.0f);
        player.PressPlay();
        // A minute of play at the content's own pace first, then the field kept full.
        for (int i = 0; i < 60 * 60; ++i) Step();
        filler.SetRingsAtTheirLimits(true);
        filling = true;
        if (!pm::MainCamera(app.GetWorld())) {
            pm::GameObject& o = app.GetWorld().CreateObject("Main Camera");
            o.SetTag("MainCamera");
            o.GetTransform().SetPositionAndRotation({0, 95, -85}, pm::Quat::Euler(55, 0, 0));
            o.AddComponent<pm::Camera>();
        }
    }
    static pm::AppConfig Config() {
        pm::AppConfig config;
        config.dataDir = LateGameDataDir();
        return config;
    }
    void TopUp() {
        if (filling) filler.BeforeFrame();
    }
    void Step() {
        TopUp();
        player.BeforeFrame();
        if (++frame % 12 == 0) player.Tap({0.5f, 0.55f});
        app.Frame(1.0f / 60.0f);
    }
};

// Cubes drawn this frame: every visible cube renderer of the world.
int CubesInPlay(pm::World& world) {
    int cubes = 0;
    for (const pm::MeshRenderer* r : pm::MeshRenderer::Visible()) {
        if (&r->GetWorld() == &world && r->Mesh() == pm::meshes::kCube) ++cubes;
    }
    return cubes;
}

int DrawCalls(const pm::DrawList& list) {
    int draws = list.ui.empty() ? 0 : 1;
    for (int c = 0; c < list.cameraCount; ++c) {
        const pm::CameraPass& pass = list.cameras[static_cast<size_t>(c)];
        for (const auto& m : pass.meshes) draws += m.empty() ? 0 : 1;
        draws += (pass.effects.empty() ? 0 : 1) + (pass.labels.empty() ? 0 : 1);
    }
    return draws;
}

// CPU only: the scene and interface to draw lists, no GL at all.
void BM_LateGameBuildDrawList(benchmark::State& state) {
    const pm::ScreenInfo screen = TallPhone();
    LateGame game(screen);
    pm::FrameBuilder builder;
    builder.LoadFont(game.app.Config().assetsDir);
    double instances = 0, draws = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Step();
        state.ResumeTiming();
        const pm::DrawList& list = builder.Build(game.app.GetWorld(), screen);
        instances += list.MeshInstanceCount();
        draws += DrawCalls(list);
        ++frames;
    }
    state.counters["instances"] = instances / frames;
    state.counters["draw_calls"] = draws / frames;
}
BENCHMARK(BM_LateGameBuildDrawList)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The floor of building that list: the same records written from flat arrays that already hold
// every world pose, packed colour and mesh id (what a collector could at best read), and the
// same sprite vertices copied. The arrays are filled from the previous frame's list before the
// game steps, so they are as cold as the scene's own data when the timed part reads them.
struct FlatDrawSource {
    std::vector<float> px, py, pz, qx, qy, qz, qw, sx, sy, sz;
    std::vector<uint32_t> color;
    std::vector<uint8_t> mesh;
    std::vector<pm::SpriteVertex> effects, labels, ui;

    void Fill(const pm::DrawList& list) {
        for (auto* v : {&px, &py, &pz, &qx, &qy, &qz, &qw, &sx, &sy, &sz}) v->clear();
        color.clear();
        mesh.clear();
        effects.clear();
        labels.clear();
        ui = list.ui;
        if (list.cameraCount == 0) return;
        const pm::CameraPass& pass = list.cameras[0];
        for (size_t m = 0; m < pass.meshes.size(); ++m) {
            for (const pm::MeshInstance& i : pass.meshes[m]) {
                px.push_back(i.position.x), py.push_back(i.position.y), pz.push_back(i.position.z);
                qx.push_back(i.rotation.x), qy.push_back(i.rotation.y), qz.push_back(i.rotation.z);
                qw.push_back(i.rotation.w);
                sx.push_back(i.scale.x), sy.push_back(i.scale.y), sz.push_back(i.scale.z);
                color.push_back(i.color);
                mesh.push_back(static_cast<uint8_t>(m));
            }
        }
        effects.assign(pass.effects.begin(), pass.effects.end());
        labels.assign(pass.labels.begin(), pass.labels.end());
    }

    void Write(pm::DrawList& out) const {
        out.Clear();
        pm::CameraPass& pass = out.AddCamera();
        for (size_t i = 0; i < color.size(); ++i) {
            pass.meshes[mesh[i]].push_back(
                {{px[i], py[i], pz[i]}, {qx[i], qy[i], qz[i], qw[i]}, {sx[i], sy[i], sz[i]}, color[i]});
        }
        pass.effects.assign(effects.data(), effects.data() + effects.size());
        pass.labels.assign(labels.data(), labels.data() + labels.size());
        out.ui.assign(ui.begin(), ui.end());
    }
};

void BM_LateGameDrawListFloor(benchmark::State& state) {
    const pm::ScreenInfo screen = TallPhone();
    LateGame game(screen);
    pm::FrameBuilder builder;
    builder.LoadFont(game.app.Config().assetsDir);
    FlatDrawSource source;
    pm::DrawList list;
    double instances = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        source.Fill(builder.Build(game.app.GetWorld(), screen));
        game.Step();
        state.ResumeTiming();
        source.Write(list);
        benchmark::DoNotOptimize(list.cameras.data());
        instances += list.MeshInstanceCount();
        ++frames;
    }
    state.counters["instances"] = instances / frames;
}
BENCHMARK(BM_LateGameDrawListFloor)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The build and its floor in one run, frame about frame on the same field, so both see the same
// neighbours: even frames time the build, odd frames the floor writing the records the last
// build gave (filled before the game stepped). `build_us` and `floor_us` are medians, `x_floor`
// their ratio (the time column is the mean of both kinds of frame, not a figure to read).
void BM_LateGameDrawListAgainstFloor(benchmark::State& state) {
    const pm::ScreenInfo screen = TallPhone();
    LateGame game(screen);
    pm::FrameBuilder builder;
    builder.LoadFont(game.app.Config().assetsDir);
    FlatDrawSource source;
    pm::DrawList list;
    std::vector<double> buildMicros, floorMicros;
    bool haveSource = false;
    for (auto _ : state) {
        game.Step();
        const bool floorFrame = haveSource && buildMicros.size() > floorMicros.size();
        const auto start = std::chrono::steady_clock::now();
        const pm::DrawList* built = nullptr;
        if (floorFrame) {
            source.Write(list);
            benchmark::DoNotOptimize(list.cameras.data());
        } else {
            built = &builder.Build(game.app.GetWorld(), screen);
            benchmark::DoNotOptimize(built->cameras.data());
        }
        const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
        if (built) {
            buildMicros.push_back(took.count());
            source.Fill(*built);
            haveSource = true;
        } else {
            floorMicros.push_back(took.count());
        }
        state.SetIterationTime(took.count() * 1e-6);
    }
    auto median = [](std::vector<double>& micros) {
        if (micros.empty()) return 0.0;
        auto mid = micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2);
        std::nth_element(micros.begin(), mid, micros.end());
        return *mid;
    };
    const double build = median(buildMicros), floor = median(floorMicros);
    state.counters["build_us"] = build;
    state.counters["floor_us"] = floor;
    state.counters["x_floor"] = floor > 0 ? build / floor : 0;
}
BENCHMARK(BM_LateGameDrawListAgainstFloor)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(4000);

// The game's own frame, outside drawing: one GameApp::Frame of the full late field (spawners,
// movers, triggers, pulls, tweens, interface). Topping the spawners up is not timed.
void BM_LateGameFrameWithoutDrawing(benchmark::State& state) {
    const pm::ScreenInfo screen = TallPhone();
    LateGame game(screen);
    double cubes = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.TopUp();
        game.player.BeforeFrame();
        if (++game.frame % 12 == 0) game.player.Tap({0.5f, 0.55f});
        state.ResumeTiming();
        game.app.Frame(1.0f / 60.0f);
        state.PauseTiming();
        cubes += static_cast<double>(CubesInPlay(game.app.GetWorld()));
        ++frames;
        state.ResumeTiming();
    }
    state.counters["cubes"] = cubes / frames;
}
BENCHMARK(BM_LateGameFrameWithoutDrawing)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The late-game field in an offscreen GL ES window (540 x 1170, no vsync) with the renderer.
struct OffscreenLateGame {
    pm::SdlWindow window;
    pm::ScreenInfo screen;
    std::unique_ptr<LateGame> game;
    pm::GlRenderer renderer;

    // False, with the benchmark skipped and the reason given, where no GL ES context can be made.
    // At least `cubes` cubes on the field (0: the late field as its rings' limits leave it).
    bool Open(benchmark::State& state, int cubes = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        pm::WindowOptions options;
        options.width = 540;
        options.height = 1170;
        options.vsync = false;
        if (!window.Open(options)) {
            state.SkipWithError(("no GL ES context: " + window.LastError()).c_str());
            return false;
        }
        window.DescribeScreen(screen);
        game = std::make_unique<LateGame>(screen, cubes);
        if (!renderer.Initialize(game->app.Config().assetsDir)) {
            state.SkipWithError("renderer did not start");
            return false;
        }
        return true;
    }
};

// The whole renderer in an offscreen GL ES context: build + submit time (the render CPU of a
// frame), draw calls. Arg: at least that many cubes on the field (0 = the late field).
void BM_LateGameRender(benchmark::State& state) {
    OffscreenLateGame offscreen;
    if (!offscreen.Open(state, static_cast<int>(state.range(0)))) return;
    LateGame& game = *offscreen.game;
    pm::GlRenderer& renderer = offscreen.renderer;
    pm::SdlWindow& window = offscreen.window;
    const pm::ScreenInfo& screen = offscreen.screen;
    std::vector<uint8_t> probe;
    double build = 0, submit = 0, draws = 0, instances = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.Step();
        state.ResumeTiming();
        renderer.Render(game.app.GetWorld(), screen);
        state.PauseTiming();
        // The GPU's work lands here, outside the timing: a one-pixel read waits until the frame
        // is drawn, so a software rasteriser still busy with it never holds up the next submit.
        window.Present();
        renderer.ReadPixels(1, 1, probe);
        state.ResumeTiming();
        build += renderer.Stats().buildMilliseconds;
        submit += renderer.Stats().submitMilliseconds;
        draws += renderer.Stats().drawCalls;
        instances += renderer.Stats().meshInstances;
        ++frames;
    }
    // The last frame, for a person to look at.
    std::vector<uint8_t> pixels;
    auto file = std::filesystem::temp_directory_path() / "pixelmaw-late-game.png";
    if (renderer.ReadPixels(screen.width, screen.height, pixels))
        pm::WritePng(file, screen.width, screen.height, pixels);
    state.counters["build_ms"] = build / frames;
    state.counters["submit_ms"] = submit / frames;
    state.counters["render_cpu_ms"] = (build + submit) / frames;
    state.counters["draw_calls"] = draws / frames;
    state.counters["instances"] = instances / frames;
    state.counters["cubes"] = game.app.GetWorld().Physics().BodyCount();
}
BENCHMARK(BM_LateGameRender)->Arg(0)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

// A whole frame as the desktop host runs it, the GPU included: game frame, draw lists, draws,
// a one-pixel read back (which waits until the frame is drawn) and the swap. With Mesa's
// software renderer this wall time per frame is mostly the rasteriser's.
void BM_LateGameWholeFrame(benchmark::State& state) {
    OffscreenLateGame offscreen;
    if (!offscreen.Open(state)) return;
    LateGame& game = *offscreen.game;
    pm::GlRenderer& renderer = offscreen.renderer;
    pm::SdlWindow& window = offscreen.window;
    const pm::ScreenInfo& screen = offscreen.screen;
    std::vector<uint8_t> probe;
    double cubes = 0, draws = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.TopUp();
        state.ResumeTiming();
        game.player.BeforeFrame();
        if (++game.frame % 12 == 0) game.player.Tap({0.5f, 0.55f});
        game.app.Frame(1.0f / 60.0f);
        renderer.Render(game.app.GetWorld(), screen);
        renderer.ReadPixels(1, 1, probe);  // waits for the frame to be drawn
        window.Present();
        draws += renderer.Stats().drawCalls;
        cubes += renderer.Stats().meshInstances;
        ++frames;
    }
    state.counters["draw_calls"] = draws / frames;
    state.counters["instances"] = cubes / frames;
}
BENCHMARK(BM_LateGameWholeFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
