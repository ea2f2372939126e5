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
#include "platform/base/log.h"
#include "platform/services/debug_console.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"
#include "support/captured_log.h"
#include "support/test_hub.h"

namespace pm::testing {

struct ConfigScene {
    RemoteConfigService remote;  // services outlive the world, as in the game
    DebugConsoleService console;
    TestHub hub;
    World& world = hub.world;
    GameManager* gm = &hub.gm;
    RemoteConfigManager* config = &hub.Add(&GameManager::RemoteConfigManager);
    DebuggingManager* debugging = &hub.Add(&GameManager::DebuggingManager);

    // `withService` false: the host provides no remote configuration at all.
    explicit ConfigScene(bool withService = true) {
        if (withService) world.GetServices().remoteConfig = &remote;
        world.GetServices().debugConsole = &console;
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

}  // namespace pm::testing
