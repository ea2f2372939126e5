// Small scene for the remote-configuration tests: a hub with its RemoteConfigManager and
// DebuggingManager, the two services in the world, and a log capture.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/debugging_manager.h"
#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "platform/debug_console.h"
#include "platform/log.h"
#include "platform/remote_config_service.h"
#include "platform/world.h"

namespace pm::test {

// Every line logged while it is alive.
struct CapturedLog : LogSink {
    std::vector<std::pair<LogLevel, std::string>> lines;
    CapturedLog() { AddLogSink(this); }
    ~CapturedLog() override { RemoveLogSink(this); }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;
    void Write(LogLevel level, std::string_view message) override { lines.emplace_back(level, std::string(message)); }

    int WarningsOrWorse() const {
        int n = 0;
        for (const auto& line : lines) n += line.first >= LogLevel::Warning ? 1 : 0;
        return n;
    }
    std::string Text() const {
        std::string all;
        for (const auto& line : lines) all += line.second + "\n";
        return all;
    }
};

struct ConfigScene {
    World world;
    RemoteConfigService remote;
    DebugConsoleService console;
    GameManager* gm = nullptr;
    RemoteConfigManager* config = nullptr;
    DebuggingManager* debugging = nullptr;

    // `withService` false: the host provides no remote configuration at all.
    explicit ConfigScene(bool withService = true) {
        if (withService) world.GetServices().remoteConfig = &remote;
        world.GetServices().debugConsole = &console;
        GameObject& object = world.CreateObject("GameManager");
        object.SetActive(false);  // assembled first; started by hand
        gm = &object.AddComponent<GameManager>();
        gm->RemoteConfigManager = config = &object.AddComponent<RemoteConfigManager>();
        gm->DebuggingManager = debugging = &object.AddComponent<DebuggingManager>();
    }
    ~ConfigScene() {
        world.GetServices().remoteConfig = nullptr;
        world.GetServices().debugConsole = nullptr;
    }
    ConfigScene(const ConfigScene&) = delete;
    ConfigScene& operator=(const ConfigScene&) = delete;

    // Start-up steps 3 and 5.
    void StartUp() {
        config->Initialize(gm);
        debugging->Initialize(gm);
    }
};

}  // namespace pm::test
