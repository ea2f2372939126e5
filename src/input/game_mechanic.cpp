/*
 * Start-up of the game mechanics: each stores the options, takes their game manager, and Swipe and
 * Tap then run their custom options, which end in Deactivate. Null options give a null game
 * manager.
 */
#include "input/game_mechanic.h"

#include "core/game_options.h"

namespace pm {

void GameMechanic::Initialize(GameOptions* gameOptions) {
    mGameOptions = gameOptions;
    SetGameManager(gameOptions ? gameOptions->GetGameManager() : nullptr);
}

void Swipe::Initialize(GameOptions* gameOptions) {
    GameMechanic::Initialize(gameOptions);
    InitializeCustomOptions();
}

void Swipe::InitializeCustomOptions() {
    GameMechanic::InitializeCustomOptions();
    Deactivate();
}

void Tap::Initialize(GameOptions* gameOptions) {
    GameMechanic::Initialize(gameOptions);
    InitializeCustomOptions();
}

void Tap::InitializeCustomOptions() {
    GameMechanic::InitializeCustomOptions();
    Deactivate();
}

}  // namespace pm
