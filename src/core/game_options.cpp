#include "core/game_options.h"

#include "input/game_mechanic.h"
#include "platform/base/log.h"

namespace pm {

void GameOptions::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
    for (class GameMechanic* mechanic : Mechanics) {
        if (mechanic) mechanic->Deactivate();
    }
    if (GameMechanic == GameMechanics::Other) return;
    const auto index = static_cast<size_t>(GameMechanic);
    if (index >= Mechanics.size() || !Mechanics[index]) {
        LogErrorF("GameOptions: no mechanic component for mechanic %d; none is started", static_cast<int>(index));
        return;
    }
    Mechanics[index]->Initialize(this);
}

void GameOptions::InitializeCustomOptions() {
    // The countdown, the name field and the mechanics come with the input and menu screens.
}

}  // namespace pm
