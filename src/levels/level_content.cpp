/*
 * Starts one playing field and gives access to its holes. Initialize stores the hub, starts the
 * hole factory and then the spawners, and subscribes to the game events last; OnDestroy takes
 * those subscriptions back.
 */
#include "levels/level_content.h"

#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "holes/hole.h"
#include "holes/hole_creat.h"
#include "pixels/pixels_object_creat.h"
#include "platform/world/clone_map.h"

namespace pm {

void LevelContent::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    InitializeCustomOptions();
    // The factory and the spawners have been started by now; a failed check skips only the
    // subscriptions.
    if (MissingManagers(gameManager)) return;
    gameManager->OnStartGame.Subscribe(this, &LevelContent::OnStartGame);
    gameManager->OnLevelFailed.Subscribe(this, &LevelContent::OnLevelFailed);
    gameManager->OnGameFinished.Subscribe(this, &LevelContent::OnGameFinished);
    gameManager->OnLevelCompleted.Subscribe(this, &LevelContent::OnLevelCompleted);
    gameManager->OnResetToMainMenu.Subscribe(this, &LevelContent::OnResetToMainMenu);
}

void LevelContent::InitializeCustomOptions() {
    // Holes first: the spawners look at the holes when the game starts.
    if (HoleCreat) HoleCreat->Initialize(GetGameManager());
    for (PixelsObjectCreat* spawner : pixelsObjectCreat) {
        if (spawner) spawner->Initialize(GetGameManager());
    }
}

// The size is used directly as an index into the active hole list, so 0 asks for the first entry;
// anything outside the list gives null.
Hole* LevelContent::HoleGet(int size) const {
    if (!HoleCreat || size < 0 || size >= static_cast<int>(HoleCreat->ActivedHoleList.size())) return nullptr;
    return HoleCreat->ActivedHoleList[static_cast<size_t>(size)].Get();
}

void LevelContent::OnDestroy() {
    GameManager* hub = mHub.Get();
    if (MissingManagers(hub)) return;
    hub->OnStartGame.Unsubscribe(this, &LevelContent::OnStartGame);
    hub->OnLevelFailed.Unsubscribe(this, &LevelContent::OnLevelFailed);
    hub->OnGameFinished.Unsubscribe(this, &LevelContent::OnGameFinished);
    hub->OnLevelCompleted.Unsubscribe(this, &LevelContent::OnLevelCompleted);
    hub->OnResetToMainMenu.Unsubscribe(this, &LevelContent::OnResetToMainMenu);
}

// Points the copy's fields at its own spawners, factory and parent node instead of the template's,
// so that Initialize starts the copied objects.
void LevelContent::RemapReferences(const CloneMap& map) {
    map.RemapAll(pixelsObjectCreat);
    map.Remap(HoleCreat);
    map.Remap(ObjectParentForInstantiniate);
}

}  // namespace pm
