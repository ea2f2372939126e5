/*
 * Starts the host's debug console during start-up if the remote switch allows it. A missing game
 * manager or config manager counts as switched off.
 */
#include "config/debugging_manager.h"

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/services/debug_console.h"
#include "platform/world/world.h"

namespace pm {

void DebuggingManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeDebugOptions();
}

void DebuggingManager::InitializeDebugOptions() {
    GameManager* gm = GetGameManager();
    const bool isOn = gm && gm->RemoteConfigManager && gm->RemoteConfigManager->IsSRDebuggerOn();
    if (!isOn) return;
    DebugConsoleService* console = GetWorld().GetServices().debugConsole;
    // Checked after the switch, so a host without a console is warned about only when one was
    // asked for.
    if (!console) {
        LogWarning("DebuggingManager : the debug console is switched on but this host has none");
        return;
    }
    console->Start();
}

}  // namespace pm
