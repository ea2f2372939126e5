// A late-game frame of the real game scene: 20 holes, every ring producing at its limit,
// thousands of cubes riding and being pulled. Measures the frame step (World::Step and the
// scene service), not drawing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "platform/file_system.h"
#include "platform/key_value_store.h"
#include "platform/physics.h"
#include "progress/player_data.h"

namespace {

// A saved game with the full field: four holes of each level.
std::filesystem::path LateGameDataDir() {
    auto dir = std::filesystem::temp_directory_path() / "pixelmaw-bench-late-game";
    std::filesystem::remove_all(dir);
    pm::PlayerData data = pm::MakeFirstRunPlayerData(100);
    for (int level = 5; level >= 1; --level) {
        for (int i = 0; i < 4; ++i) data.HoleDatas->push_back({level});
    }
    data.PlayerIncrementalDatas.HoleCount = 20;
    pm::KeyValueStore store;
    store.Open(dir);
    store.SetString("PlayerData", pm::SerializePlayerData(data));
    store.Flush();
    return dir;
}

void BM_LateGameFrame(benchmark::State& state) {
    pm::AppConfig config;
    config.dataDir = LateGameDataDir();
    pm::GameApp app(config);
    while (!app.IsGameSceneUp()) app.Frame(1.0f / 60.0f);
    pm::SimPlayer player(app);
    player.PressPlay();
    for (int i = 0; i < 60 * 60; ++i) {  // a minute of play to fill the rings
        player.BeforeFrame();
        if (i % 12 == 0) player.Tap({0.5f, 0.55f});
        app.Frame(1.0f / 60.0f);
    }
    int frame = 0;
    for (auto _ : state) {
        player.BeforeFrame();
        if (++frame % 12 == 0) player.Tap({0.5f, 0.55f});
        app.Frame(1.0f / 60.0f);
    }
    state.counters["cubes"] = app.GetWorld().Physics().BodyCount();
}
BENCHMARK(BM_LateGameFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
