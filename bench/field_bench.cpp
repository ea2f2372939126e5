// A late-game frame of the real game scene: 20 holes, every ring producing at its limit,
// thousands of cubes riding and being pulled. Measures the frame step (World::Step and the
// scene service), not drawing. Each frame is timed on its own: the reported time is the mean
// frame, and the counters give the median and the 90th percentile (microseconds); setting the
// rings' load and counting between frames are not timed. `floor_us` is the floor program
// (late_frame_floor.h) at the same counts in the same run, and `x_floor` the frame's median as a
// multiple of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "late_frame_floor.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/pixel_object_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/animation/tween.h"
#include "platform/physics/physics.h"
#include "platform/services/file_system.h"
#include "platform/services/key_value_store.h"
#include "progress/player_data.h"
#include "support/late_game_save.h"

namespace {

std::filesystem::path LateGameDataDir() { return pm::support::WriteLateGameSave("bench-late-game"); }

void BM_LateGameFrame(benchmark::State& state) {
    pm::AppConfig config;
    config.dataDir = LateGameDataDir();
    config.backgroundSaves = true;  // as the hosts run the game
    pm::GameApp app(config);
    while (!app.IsGameSceneUp()) app.Frame(1.0f / 60.0f);
    pm::SimPlayer player(app);
    player.PressPlay();
    for (int i = 0; i < 60 * 60; ++i) {  // a minute of play to fill the rings
        player.BeforeFrame();
        if (i % 12 == 0) player.Tap({0.5f, 0.55f});
        app.Frame(1.0f / 60.0f);
    }
    // Arg 1: every ring kept at its production limit (a spawner refills as soon as an object
    // goes), the load of a busy late game; arg 2: twice that limit and arg 13 (about 50 000
    // cubes) thirteen times it, to see how the cost grows with the cubes; arg 0: the field as the
    // content's own pace leaves it.
    std::vector<pm::PixelsObjectCreat*> spawners;
    if (state.range(0) != 0) {
        pm::GameManager* gm = app.Hub();
        pm::Level* level = gm->LevelManager->GetActivatedLevel();
        if (pm::LevelContent* content = level ? level->TemplateLevel.Get() : nullptr)
            spawners = content->pixelsObjectCreat;
    }
    auto refill = [&] {
        for (pm::PixelsObjectCreat* spawner : spawners) {
            const int limit = spawner->CountMaxPixelObject * static_cast<int>(state.range(0));
            while (static_cast<int>(spawner->CreatPixelObjectList.size()) < limit) {
                spawner->CreatePixelObject(false);
            }
        }
    };
    refill();
    // A few seconds to settle, then the counts the floor program is given.
    auto counts = [&](double& cubes, double& pulled, double& objects) {
        cubes = app.GetWorld().Physics().BodyCount();
        pulled = 0;
        for (pm::Hole* h : app.Hub()->HoleManager->CurrentHoles)
            pulled += static_cast<double>(h->VacuumingPixelList.size());
        objects = static_cast<double>(app.Hub()->PixelObjectManager->pixelObjects.size());
    };
    int frame = 0;
    double settleCubes = 0, settlePulled = 0, settleObjects = 0;
    constexpr int kSettleFrames = 180;
    for (int i = 0; i < kSettleFrames; ++i) {
        refill();
        player.BeforeFrame();
        if (++frame % 12 == 0) player.Tap({0.5f, 0.55f});
        app.Frame(1.0f / 60.0f);
        double c, p, o;
        counts(c, p, o);
        settleCubes += c, settlePulled += p, settleObjects += o;
    }
    pm::bench::LateFrameCounts floorCounts;
    floorCounts.parents = std::max(1, static_cast<int>(settleObjects / kSettleFrames + 0.5));
    floorCounts.pulled = static_cast<int>(settlePulled / kSettleFrames + 0.5);
    floorCounts.riding = std::max(0, static_cast<int>(settleCubes / kSettleFrames + 0.5) - floorCounts.pulled);
    floorCounts.holes = static_cast<int>(app.Hub()->HoleManager->CurrentHoles.size());
    // The floor runs in blocks between blocks of game frames, so both see the same machine load
    // and each block keeps its own caches warm.
    pm::bench::LateFrameFloor floor(floorCounts);
    for (int i = 0; i < 120; ++i) floor.Step(1.0f / 60.0f);
    constexpr int kFloorBlock = 256;
    std::vector<double> floorMicros;
    floorMicros.reserve(1 << 16);
    frame = 0;
    double cubeSum = 0, pulledSum = 0, tweenSum = 0, objSum = 0;
    std::vector<double> frameMicros;
    frameMicros.reserve(1 << 16);
    for (auto _ : state) {
        refill();
        player.BeforeFrame();
        if (++frame % 12 == 0) player.Tap({0.5f, 0.55f});
        const auto start = std::chrono::steady_clock::now();
        app.Frame(1.0f / 60.0f);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        frameMicros.push_back(took.count() * 1e6);
        cubeSum += app.GetWorld().Physics().BodyCount();
        for (pm::Hole* h : app.Hub()->HoleManager->CurrentHoles) pulledSum += h->VacuumingPixelList.size();
        tweenSum += app.GetWorld().Tweens().ActiveCount();
        objSum += app.Hub()->PixelObjectManager->pixelObjects.size();
        if (frame % kFloorBlock == 0) {
            for (int i = 0; i < kFloorBlock; ++i) {
                const auto floorStart = std::chrono::steady_clock::now();
                floor.Step(1.0f / 60.0f);
                const std::chrono::duration<double> floorTook = std::chrono::steady_clock::now() - floorStart;
                floorMicros.push_back(floorTook.count() * 1e6);
            }
        }
    }
    benchmark::DoNotOptimize(floor.Checksum());
    state.counters["pulled"] = frame ? pulledSum / frame : 0;  // cubes being pulled into holes
    state.counters["tweens"] = frame ? tweenSum / frame : 0;
    state.counters["objects"] = frame ? objSum / frame : 0;  // pixel objects riding
    state.counters["cubes"] = frame ? cubeSum / frame : 0;
    auto at = [](std::vector<double>& micros, double q) {
        if (micros.empty()) return 0.0;
        auto nth = micros.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(micros.size() - 1));
        std::nth_element(micros.begin(), nth, micros.end());
        return *nth;
    };
    const double median = at(frameMicros, 0.5), floorMedian = at(floorMicros, 0.5);
    state.counters["median_us"] = median;
    state.counters["p90_us"] = at(frameMicros, 0.9);
    // The floor program at this frame's counts, and the frame's median as a multiple of it.
    state.counters["floor_us"] = floorMedian;
    state.counters["x_floor"] = floorMedian > 0 ? median / floorMedian : 0;
    app.Store().WaitForWrites();
}

BENCHMARK(BM_LateGameFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(13)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

}  // namespace
