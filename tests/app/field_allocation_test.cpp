// A late-game field (20 holes, every ring at its production limit, thousands of cubes riding and
// being pulled) must not touch the heap once warm: pictures, cubes and popups come from pools,
// and the per-frame work walks data that is already there.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "levels/level_manager.h"
#include "pixels/pixels_object_creat.h"
#include "platform/physics/physics.h"
#include "platform/services/key_value_store.h"
#include "progress/player_data.h"
#include "progress/player_manager.h"
#include "support/allocation_counter.h"
#include "support/late_game_save.h"

namespace pm {
namespace {

std::filesystem::path LateGameDataDir() { return pm::support::WriteLateGameSave("test-field-allocation"); }

void RunWarmLateGameFrames(const AppConfig& config) {
    GameApp app(config);
    while (!app.IsGameSceneUp()) app.Frame(1.0f / 60.0f);
    SimPlayer player(app);
    player.PressPlay();

    std::vector<PixelsObjectCreat*> spawners;
    Level* level = app.Hub()->LevelManager->GetActivatedLevel();
    ASSERT_TRUE(level && level->TemplateLevel.Get());  // (returns from this helper only)
    spawners = level->TemplateLevel->pixelsObjectCreat;
    // Every ring kept at its production limit: a spawner refills as soon as an object goes.
    auto refill = [&] {
        for (PixelsObjectCreat* spawner : spawners) {
            while (static_cast<int>(spawner->CreatPixelObjectList.size()) < spawner->CountMaxPixelObject) {
                spawner->CreatePixelObject(false);
            }
        }
    };
    int frame = 0;
    long long harness = 0;  // allocations of the simulated finger's own queue, not the game's
    auto step = [&] {
        refill();
        player.BeforeFrame();
        if (++frame % 12 == 0) {
            const long long before = testing::HeapAllocations();
            player.Tap({0.5f, 0.55f});
            harness += testing::HeapAllocations() - before;
        }
        app.Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 60 * 60; ++i) step();  // a minute of play warms every pool, list and label

    const long long swallowedBefore = [&] {
        long long n = 0;
        for (Hole* h : app.Hub()->HoleManager->CurrentHoles) n += static_cast<long long>(h->VacuumingPixelList.size());
        return n;
    }();
    const long long before = testing::HeapAllocations();
    harness = 0;
    for (int i = 0; i < 300; ++i) step();
    EXPECT_EQ(testing::HeapAllocations() - before - harness, 0);
    EXPECT_GT(app.GetWorld().Physics().BodyCount(), 1500) << "the field must be full";
    EXPECT_GT(swallowedBefore, 100) << "holes must be pulling cubes";
}

TEST(FieldAllocation, WarmLateGameFramesAllocateNothing) {
    AppConfig config;
    config.dataDir = LateGameDataDir();
    RunWarmLateGameFrames(config);
    std::filesystem::remove_all(config.dataDir);
}

}  // namespace
}  // namespace pm
