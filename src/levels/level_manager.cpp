/*
 * Keeps one entry of the level list live and counts the player's progress. Start-up takes the
 * level number from the player record, starts the levels, activates one and then listens to game,
 * upgrade and galaxy events. Two numbers run side by side: the level number picks the list index,
 * while the progress count grows with certain upgrades and is what analytics receives. A return to
 * the main menu builds the level afresh, whereas a galaxy change only swaps the node under the
 * live content.
 */
#include "levels/level_manager.h"

#include "core/game_manager.h"
#include "core/manager_guard.h"
#include "levels/galaxy_manager.h"
#include "levels/level.h"
#include "levels/level_content.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "upgrades/incremental_manager.h"

namespace pm {

namespace {

// Like the two helpers below, this drops the event when the world has no such service, so callers
// need no check.
void SendLevelStarted(World& world, int level) {
    if (AnalyticsService* analytics = world.GetServices().analytics) analytics->LevelStarted(level);
}
void SendLevelCompleted(World& world, int level) {
    if (AnalyticsService* analytics = world.GetServices().analytics) analytics->LevelCompleted(level);
}
void SendAttributionEvent(World& world, const std::string& token) {
    if (AttributionService* attribution = world.GetServices().attribution) attribution->TrackEvent(token);
}

}  // namespace

void LevelManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    int stored = gameManager && gameManager->PlayerManager ? gameManager->PlayerManager->GetLevelNumber() : 1;
    CurrentLevelNumber = stored;
    // A level number only until ActivateCurrentLevel puts an index here. With an empty list it
    // stays, and the range check in GetActivatedLevel then gives null.
    ActivatedLevelNumber = stored;
    for (Level* level : Levels) {
        if (level) level->Initialize(gameManager);
    }
    // Comes after the loop because Level::Activate hands its own game manager on to the content
    // copy.
    ActivateCurrentLevel();
    if (MissingManagers(gameManager)) return;
    gameManager->OnStartGame.Subscribe(this, &LevelManager::OnStartGame);
    gameManager->OnResetToMainMenu.Subscribe(this, &LevelManager::OnResetToMainMenu);
    gameManager->OnLevelCompleted.Subscribe(this, &LevelManager::OnLevelCompleted);
    gameManager->OnLevelFailed.Subscribe(this, &LevelManager::OnLevelFailed);
    if (gameManager->GalaxyManager) {
        gameManager->GalaxyManager->OnGalaxyChanged.Subscribe(this, &LevelManager::OnGalaxyChanged);
        // Remembered so that OnDestroy unsubscribes from the same object that was subscribed to
        // here.
        mGalaxyManager = gameManager->GalaxyManager;
    }
    if (gameManager->IncrementalManager) {
        gameManager->IncrementalManager->OnIncrementalUpgraded.Subscribe(this, &LevelManager::OnIncrementalUpgraded);
        mIncrementalManager = gameManager->IncrementalManager;
    }
}

int LevelManager::LevelIndexFor(int levelNumber, int levelCount) {
    if (levelCount <= 0) return -1;
    if (levelNumber < 1) return 0;
    if (levelNumber - 1 < levelCount) return levelNumber - 1;
    // With a single level there is nothing else to repeat.
    if (levelCount == 1) return 0;
    // Past the end of the list the cycle runs over the last levelCount - 1 entries. With 4 levels,
    // number 5 gives 4 % 3 = 1 and number 6 gives 2; number 7 gives 0, which becomes 3, and number
    // 8 is back at 1.
    int index = (levelNumber - 1) % (levelCount - 1);
    return index == 0 ? levelCount - 1 : index;
}

void LevelManager::ActivateCurrentLevel() {
    GameManager* hub = GetGameManager();
    // The record is read again, so a level number that changed since the last activation takes
    // effect here.
    int stored = hub && hub->PlayerManager ? hub->PlayerManager->GetLevelNumber() : CurrentLevelNumber;
    CurrentLevelNumber = stored;
    const int count = static_cast<int>(Levels.size());
    if (count == 0) {
        LogError("LevelManager: the level list is empty");
        return;
    }
    if (stored - 1 >= count) mCurrentLevelPassed = false;
    ActivatedLevelNumber = LevelIndexFor(stored, count);
    // Goes through the whole list, since the index of the level that was live until now has just
    // been overwritten.
    DeactiveLevelSystem();
    if (Level* level = Levels[static_cast<size_t>(ActivatedLevelNumber)]) level->Activate();
}

Level* LevelManager::GetActivatedLevel() const {
    if (ActivatedLevelNumber < 0 || ActivatedLevelNumber >= static_cast<int>(Levels.size())) return nullptr;
    return Levels[static_cast<size_t>(ActivatedLevelNumber)];
}

Transform* LevelManager::ParentObjectForInstatiniate() const {
    Level* level = GetActivatedLevel();
    LevelContent* content = level ? level->TemplateLevel.Get() : nullptr;
    return content ? content->ObjectParentForInstantiniate.Get() : nullptr;
}

// True only beyond the end of the list: with 3 levels, number 3 gives 2 >= 3, which is false, and
// number 4 gives true.
bool LevelManager::IsLastLevelPlayed() const { return CurrentLevelNumber - 1 >= static_cast<int>(Levels.size()); }

// If the galaxy was opened at a count of 9 and the count is now 12, the result is 3.
int LevelManager::GetUniqueHoleDataNumber() const {
    GameManager* hub = GetGameManager();
    int atGalaxyStart = hub && hub->PlayerManager ? hub->PlayerManager->GetNewMapHoleDataNumber() : 0;
    return CurrentHoleDataNumber - atGalaxyStart;
}

// Draws an index and passes it to the player record; the live level does not change.
int LevelManager::SelectRandomLevel() {
    int index = DefaultRandom().Range(0, static_cast<int>(Levels.size()));
    if (GameManager* hub = GetGameManager(); hub && hub->PlayerManager)
        hub->PlayerManager->UpdateSelectedLevelNumber(index);
    return index;
}

void LevelManager::DeactiveLevelSystem() {
    for (Level* level : Levels) {
        if (level) level->Deactivate();
    }
}

void LevelManager::InitializeHoleDataNumber() {
    GameManager* hub = GetGameManager();
    CurrentHoleDataNumber = hub && hub->PlayerManager ? hub->PlayerManager->GetHoleDataNumber() : 0;
    // At a count of 0 there is no level to report yet; the first counted upgrade sends the start
    // of level 1.
    if (CurrentHoleDataNumber > 0) SendLevelStarted(GetWorld(), CurrentHoleDataNumber);
}

void LevelManager::UpdateCurrentHoleDataNumber() {
    const int n = CurrentHoleDataNumber;
    // At a count of 4 this reports level 4 as completed, then level 5 as started. At 0 nothing was
    // started before, so only the start of level 1 is sent.
    if (n > 0) {
        SendLevelCompleted(GetWorld(), n);
        TrackAdjustEvent();
    }
    CurrentHoleDataNumber = n + 1;
    SendLevelStarted(GetWorld(), n + 1);
    if (GameManager* hub = GetGameManager(); hub && hub->PlayerManager) hub->PlayerManager->UpdateHoleDataNumber();
}

void LevelManager::TrackAdjustEvent() {
    // Keyed by the level number, not the progress count.
    for (const auto& [level, token] : AdjustEventsID) {
        // The loop does not stop at a match, so several tokens listed under one level number are
        // all sent.
        if (level == CurrentLevelNumber) SendAttributionEvent(GetWorld(), token);
    }
}

void LevelManager::OnStartGame() { InitializeHoleDataNumber(); }

void LevelManager::OnResetToMainMenu() { ActivateCurrentLevel(); }

// Only the flag and the record are updated here; the next level goes live when
// ActivateCurrentLevel runs on the return to the main menu.
void LevelManager::OnLevelCompleted() {
    mCurrentLevelPassed = true;
    if (GameManager* hub = GetGameManager(); hub && hub->PlayerManager) hub->PlayerManager->UpdateLevelData();
}

void LevelManager::OnLevelFailed() { mCurrentLevelPassed = false; }

void LevelManager::OnGalaxyChanged() {
    Level* level = GetActivatedLevel();
    LevelContent* content = level ? level->TemplateLevel.Get() : nullptr;
    if (!content) return;
    // At once, so later handlers of the same change already find the new, empty node.
    if (Transform* old = content->ObjectParentForInstantiniate.Get()) {
        if (!old->Object().IsDestroyed()) GetWorld().DestroyImmediate(old->Object());
    }
    GameObject& fresh = GetWorld().CreateObject("ObjectParentForInstantiniate");
    // From here on ParentObjectForInstatiniate returns the new node.
    content->ObjectParentForInstantiniate = &fresh.GetTransform();
}

void LevelManager::OnIncrementalUpgraded(IncrementalType type) {
    // Other upgrade types leave the progress count alone and send no level events.
    if (type == IncrementalType::HoleAdd || type == IncrementalType::Merge || type == IncrementalType::NewGalaxy) {
        UpdateCurrentHoleDataNumber();
    }
}

void LevelManager::OnDestroy() {
    if (GameManager* hub = mHub.Get()) {
        hub->OnStartGame.Unsubscribe(this, &LevelManager::OnStartGame);
        hub->OnResetToMainMenu.Unsubscribe(this, &LevelManager::OnResetToMainMenu);
        hub->OnLevelCompleted.Unsubscribe(this, &LevelManager::OnLevelCompleted);
        hub->OnLevelFailed.Unsubscribe(this, &LevelManager::OnLevelFailed);
    }
    if (IncrementalManager* incremental = mIncrementalManager.Get()) {
        incremental->OnIncrementalUpgraded.Unsubscribe(this, &LevelManager::OnIncrementalUpgraded);
    }
    if (GalaxyManager* galaxy = mGalaxyManager.Get()) {
        galaxy->OnGalaxyChanged.Unsubscribe(this, &LevelManager::OnGalaxyChanged);
    }
}

}  // namespace pm
