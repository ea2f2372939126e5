#include "core/game_options.h"

namespace pm {

void GameOptions::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeCustomOptions();
}

void GameOptions::InitializeCustomOptions() {
    // The countdown, the name field and the mechanics come with the input and menu screens.
}

}  // namespace pm
