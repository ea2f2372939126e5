// A game scene holding just the progress and upgrade managers, started the way the hub starts
// them, over a real store in a private temporary data directory.
//
//   ProgressScene scene;                 // store opened, nothing started
//   scene.remote.Set("StartMoney", "250");
//   scene.StartUp();                     // RemoteConfig, JsonConverter, Player, Reward, Incremental
//                                        // (the latter with the authored upgrade tables)
//   scene.StoredFile()["PlayerData"]     // prefs.json as another reader sees it
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/services/key_value_store.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"
#include "progress/json_converter.h"
#include "progress/player_manager.h"
#include "progress/reward_manager.h"
#include "support/captured_log.h"
#include "support/test_directory.h"
#include "upgrades/incremental_data.h"
#include "upgrades/incremental_manager.h"

namespace pm::testing {

// The content folder: $PIXELMAW_ASSETS_DIR when set, else the copy the build places next to the
// executables (build/<preset>/assets), else the source tree's.
inline std::filesystem::path AssetsDirectory() {
    namespace fs = std::filesystem;
    if (const char* env = std::getenv("PIXELMAW_ASSETS_DIR"); env && *env) return env;
    fs::path besideBinary = fs::path(PIXELMAW_BINARY).parent_path() / "assets";
    if (fs::exists(besideBinary)) return besideBinary;
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The authored upgrade tables, as the scene assigns them.
inline std::vector<IncrementalData> AuthoredUpgradeTables() {
    auto tables = LoadIncrementalDatas(AssetsDirectory() / "upgrades" / "incremental_data.json");
    EXPECT_TRUE(tables) << "authored upgrade tables under " << AssetsDirectory();
    return tables ? *tables : std::vector<IncrementalData>{};
}

// A data directory unique to the running test; removed by the owner of the first scene.
inline std::filesystem::path TestDataDirectory() { return TestDirectoryPath("progress"); }

struct ProgressScene {
    World world;
    std::filesystem::path dir;
    KeyValueStore store;
    RemoteConfigService remote;
    GameManager* gm = nullptr;
    RemoteConfigManager* remoteConfig = nullptr;
    JsonConverter* converter = nullptr;
    PlayerManager* player = nullptr;
    RewardManager* reward = nullptr;
    IncrementalManager* incremental = nullptr;

    // `dataDir` empty: a fresh directory for this test (a reload passes the first scene's).
    explicit ProgressScene(std::filesystem::path dataDir = {}, bool withRemoteConfig = true)
        : dir(dataDir.empty() ? TestDataDirectory() : dataDir), mOwnsDir(dataDir.empty()) {
        if (mOwnsDir) std::filesystem::remove_all(dir);
        store.Open(dir);
        world.GetServices().store = &store;
        world.GetServices().remoteConfig = &remote;
        GameObject& object = world.CreateObject("GameManager");
        object.SetActive(false);  // assembled first; started by hand below
        gm = &object.AddComponent<GameManager>();
        if (withRemoteConfig) gm->RemoteConfigManager = remoteConfig = &object.AddComponent<RemoteConfigManager>();
        gm->JsonConverter = converter = &object.AddComponent<JsonConverter>();
        gm->PlayerManager = player = &object.AddComponent<PlayerManager>();
        gm->RewardManager = reward = &object.AddComponent<RewardManager>();
        gm->IncrementalManager = incremental = &object.AddComponent<IncrementalManager>();
        incremental->IncrementalDatas = AuthoredUpgradeTables();
    }
    ~ProgressScene() {
        world.GetServices().store = nullptr;
        world.GetServices().remoteConfig = nullptr;
        if (mOwnsDir) std::filesystem::remove_all(dir);
    }
    ProgressScene(const ProgressScene&) = delete;
    ProgressScene& operator=(const ProgressScene&) = delete;

    // The hub's order: remote values, the record, then the managers that use them.
    void StartUp() {
        if (remoteConfig) remoteConfig->Initialize(gm);
        converter->Initialize(gm);
        player->Initialize(gm);
        reward->Initialize(gm);
        incremental->Initialize(gm);
    }

    // Stores `text` as the player record before start-up, as an earlier run would have.
    void StoreRecord(const std::string& text) {
        store.SetString("PlayerData", text);
        ASSERT_TRUE(store.Flush());
    }

    // prefs.json read back from disk by nlohmann (keys in file order).
    nlohmann::ordered_json StoredFile() const {
        auto text = ReadTextFile(dir / KeyValueStore::kFileName);
        if (!text) return nlohmann::ordered_json();
        return nlohmann::ordered_json::parse(*text, nullptr, false);
    }
    // The player record as written to disk, parsed.
    nlohmann::ordered_json StoredRecord() const {
        nlohmann::ordered_json file = StoredFile();
        if (!file.is_object() || !file.contains("PlayerData") || !file["PlayerData"].is_string()) return {};
        return nlohmann::ordered_json::parse(file["PlayerData"].get<std::string>(), nullptr, false);
    }

private:
    bool mOwnsDir;
};

}  // namespace pm::testing
