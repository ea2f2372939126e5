// The real game for booster and galaxy tests: a data directory seeded with what a test needs
// (a player record, a booster record, remote settings), booted, play pressed, and a simulated
// finger to press the real controls.
//
//   BoosterGame game("offers", BoosterSave().Progress(5).Holes({2, 1, 1}));
//   game.player.Buy(IncrementalType::HoleAdd);
//   game.Run(0.5);
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "boosters/booster_base.h"
#include "boosters/booster_manager.h"
#include "core/game_manager.h"
#include "platform/services/key_value_store.h"
#include "progress/player_data.h"
#include "support/booted_game.h"

namespace pm::testing {

struct BoosterSave {
    int coins = 5000;
    int galaxy = 0;
    int progressCount = 0;
    std::vector<int> holes;
    std::optional<std::string> boosterData;  // the stored "BoosterData" text
    std::string remoteConfig;                // remote_config.json; empty: none

    BoosterSave& Coins(int n) { return coins = n, *this; }
    BoosterSave& Galaxy(int n) { return galaxy = n, *this; }
    BoosterSave& Progress(int n) { return progressCount = n, *this; }
    BoosterSave& Holes(std::vector<int> levels) { return holes = std::move(levels), *this; }
    BoosterSave& Stored(std::optional<std::string> text) { return boosterData = std::move(text), *this; }
    BoosterSave& Remote(std::string json) { return remoteConfig = std::move(json), *this; }
};

class BoosterGame {
public:
    BoosterGame(const std::string& name, const BoosterSave& save) : mConfig(FreshDataDirectory(name)) {
        PlayerData data = MakeFirstRunPlayerData(save.coins);
        for (int level : save.holes) data.HoleDatas->push_back({level});
        data.PlayerIncrementalDatas.HoleCount = static_cast<int>(save.holes.size());
        data.PlayerIncrementalDatas.NewGalaxy = save.galaxy;
        data.HoleDataNumber = save.progressCount;
        {
            KeyValueStore store;
            store.Open(mConfig.dataDir);
            store.SetString("PlayerData", SerializePlayerData(data));
            if (save.boosterData) store.SetString("BoosterData", *save.boosterData);
            store.Flush();
        }
        if (!save.remoteConfig.empty()) std::ofstream(mConfig.dataDir / "remote_config.json") << save.remoteConfig;
        app = std::make_unique<GameApp>(mConfig);
        BootToGameScene(*app);
        player = std::make_unique<SimPlayer>(*app);
        player->PressPlay();
        // Through the picture book a level-1 player is shown first, then until the first
        // rewarded video has loaded (1 s).
        for (int i = 0; i < 600 && !Hub().isGameStarted; ++i) Run(1.0 / 60);
        Run(1.5);
    }
    ~BoosterGame() {
        player.reset();
        app.reset();
        std::filesystem::remove_all(mConfig.dataDir);
    }
    BoosterGame(const BoosterGame&) = delete;
    BoosterGame& operator=(const BoosterGame&) = delete;

    GameManager& Hub() { return *app->Hub(); }
    BoosterManager& Boosters() { return *Hub().BoosterManager; }
    BoosterBase& Booster(BoosterType type) { return *Boosters().GetBooster(type); }
    World& GetWorld() { return app->GetWorld(); }
    // Real seconds of frames (game time stands still while something pauses it).
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            player->BeforeFrame();
            app->Frame(kFrameSeconds);
        }
    }
    // A stored string as prefs.json holds it now; "" when the key is not there.
    std::string Stored(const std::string& key) {
        app->Store().WaitForWrites();
        std::ifstream in(mConfig.dataDir / "prefs.json");
        const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() && prefs.contains(key) && prefs[key].is_string() ? prefs[key].get<std::string>() : "";
    }

    std::unique_ptr<GameApp> app;
    std::unique_ptr<SimPlayer> player;

private:
    AppConfig mConfig;
};

}  // namespace pm::testing
