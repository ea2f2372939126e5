// A hub with its remote configuration and the ads manager over the simulated mediation, a real
// store in a private data directory, and a screen. Frames drive the service and the world the
// way GameApp::Frame does.
//
//   AdsScene scene;
//   scene.remote.Set("FirstInterstitialTimer", "20");
//   scene.Boot();      // the ads manager registers and initialises the service (boot scene)
//   scene.StartUp();   // start-up steps 3 and 4 (BootAndStart: both, 3 s of boot between)
//   scene.Run(10);     // ten seconds of frames
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "ads/ads_manager.h"
#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "platform/services/ads_service.h"
#include "platform/services/input.h"
#include "platform/services/key_value_store.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"
#include "support/captured_log.h"
#include "support/test_directory.h"

namespace pm::testing {

inline std::filesystem::path AdsTestDirectory() { return TestDirectoryPath("ads"); }

struct AdsScene {
    // Frame length: a power of two, so real seconds add up exactly.
    static constexpr float kFrame = 1.0f / 64.0f;

    AdsService ads;  // outlives the world, as in GameApp
    RemoteConfigService remote;
    KeyValueStore store;
    ScreenInfo screen;
    std::filesystem::path dir;
    World world;
    GameManager* gm = nullptr;
    RemoteConfigManager* config = nullptr;
    AdsManager* manager = nullptr;

    explicit AdsScene(std::filesystem::path dataDir = {}, AdsService::Settings settings = {})
        : ads(settings), dir(dataDir.empty() ? AdsTestDirectory() : dataDir), mOwnsDir(dataDir.empty()) {
        if (mOwnsDir) std::filesystem::remove_all(dir);
        store.Open(dir);
        Services& services = world.GetServices();
        services.ads = &ads;
        services.remoteConfig = &remote;
        services.store = &store;
        services.screen = &screen;
        GameObject& hub = world.CreateObject("GameManager");
        hub.SetActive(false);  // started by hand
        gm = &hub.AddComponent<GameManager>();
        gm->RemoteConfigManager = config = &hub.AddComponent<RemoteConfigManager>();
    }
    ~AdsScene() {
        if (mOwnsDir) std::filesystem::remove_all(dir);
    }
    AdsScene(const AdsScene&) = delete;
    AdsScene& operator=(const AdsScene&) = delete;

    void Boot() { gm->AdsManager = manager = &AdsManager::Instance(world); }
    void StartUp() {
        config->Initialize(gm);
        manager->Initialize(gm);
    }
    // As the app does it: the boot screen takes its three seconds of real time first.
    void BootAndStart() {
        Boot();
        Run(3);
        StartUp();
    }
    void Frame() {
        ads.Update(kFrame);
        world.Step(kFrame);
    }
    void Run(double seconds) {
        for (auto frames = static_cast<long>(seconds / kFrame + 0.5); frames > 0; --frames) Frame();
    }
    int StoredTimer() const { return store.GetInt("InterstitialTimer", -1); }

private:
    bool mOwnsDir;
};

// How many captured lines are exactly `line`.
inline int CountLines(const CapturedLog& log, const std::string& line) {
    return static_cast<int>(
        std::count_if(log.lines.begin(), log.lines.end(), [&](const auto& l) { return l.second == line; }));
}

}  // namespace pm::testing
