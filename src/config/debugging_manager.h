// DebuggingManager: starts the in-game debug console when the remote switch "IsSRDebuggerOn" is
// on. It adds no options of its own and keeps no state.
#pragma once

#include "core/custom_behaviour.h"

namespace pm {

class DebuggingManager final : public CustomBehaviour {
    PM_COMPONENT(DebuggingManager)
public:
    // Base start-up, then InitializeDebugOptions(). Remote values must already be read.
    void Initialize(GameManager* gameManager) override;

    // Starts the world's debug console service when the remote switch is on. Without a
    // RemoteConfigManager the switch reads as its default (off).
    void InitializeDebugOptions();
};

}  // namespace pm
