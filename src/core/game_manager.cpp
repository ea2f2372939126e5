#include "core/game_manager.h"

#include "ads/ads_manager.h"
#include "ads/event_manager.h"
#include "ads/firebase_manager.h"
#include "boosters/booster_manager.h"
#include "config/debugging_manager.h"
#include "config/remote_config_manager.h"
#include "core/game_options.h"
#include "feedback/camera_manager.h"
#include "feedback/confetti.h"
#include "feedback/sound_manager.h"
#include "feedback/vibrations_manager.h"
#include "holes/hole_manager.h"
#include "input/input_manager.h"
#include "levels/galaxy_manager.h"
#include "levels/level_manager.h"
#include "pixels/path_manager.h"
#include "pixels/pixel_object_manager.h"
#include "progress/json_converter.h"
#include "progress/player_manager.h"
#include "progress/reward_manager.h"
#include "tutorials/tutorial_manager.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"

#include "platform/base/log.h"
#include "platform/world/world.h"

namespace pm {

namespace {

// Raises `event` and applies `after` only when someone listens: the flag changes of the game
// flow belong to a running game, which always has subscribers.
template <class... Args, class After>
void RaiseThen(const Event<Args...>& event, After after, Args... args) {
    if (event.Empty()) return;
    event.Raise(args...);
    after();
}

}  // namespace

void GameManager::StartGame() {
    RaiseThen(OnStartGame, [this] { isGameStarted = true; });
}
void GameManager::CountdownFinished() { OnCountdownFinished.Raise(); }
void GameManager::GameFinished() { OnGameFinished.Raise(); }
void GameManager::RestartGame() { OnRestartGame.Raise(); }
void GameManager::ResumeGame() { OnResumeGame.Raise(); }
void GameManager::ResetToMainMenu() { OnResetToMainMenu.Raise(); }
void GameManager::LevelCompleted() {
    RaiseThen(OnLevelCompleted, [this] { isGameStarted = false; });
}
void GameManager::LevelFailed() { OnLevelFailed.Raise(); }
void GameManager::LevelPaused() { OnLevelPause.Raise(); }
void GameManager::LevelContinued() { OnLevelContinue.Raise(); }
void GameManager::InfoViewActive(bool isActive) { OnInfoViewActive.Raise(isActive); }
void GameManager::TargetPressed(float Multiplier) { OnTargetPressed.Raise(Multiplier); }

void GameManager::PauseGame() { GetWorld().GetTime().timeScale = 0.0f; }
void GameManager::UnpauseGame() { GetWorld().GetTime().timeScale = 1.0f; }

int GameManager::StartUp() {
    if (!mStarted.empty()) return static_cast<int>(mStarted.size());
    Application& app = GetWorld().GetServices().application;
    app.targetFrameRate = 60;
    app.neverSleep = true;

    // The fixed order. Each manager's start-up relies on the ones before it: remote values are
    // read at the third step and the stored record is loaded at the seventh. Managers this
    // build does not have yet are not listed; the full order is
    //   FirebaseManager, EventManager, RemoteConfigManager, AdsManager, DebuggingManager,
    //   GameOptions, JsonConverter, InputManager, SoundManager, PlayerManager, GalaxyManager,
    //   VibrationsManager, RewardManager, IncrementalManager, HoleManager, LevelManager,
    //   PathManager, PixelObjectManager, TutorialManager, GalaxyManager (again), UIManager,
    //   CameraManager, Confetti, BoosterManager.
    struct Step {
        const char* name;
        CustomBehaviour* manager;
        bool optional = false;  // reports only: a scene without it plays the same
    };
    const Step steps[] = {
        {"FirebaseManager", FirebaseManager, true},
        {"EventManager", EventManager, true},
        {"RemoteConfigManager", RemoteConfigManager},
        {"AdsManager", AdsManager},
        {"DebuggingManager", DebuggingManager},
        {"GameOptions", GameOptions},
        {"JsonConverter", JsonConverter},
        {"InputManager", InputManager},
        {"SoundManager", SoundManager},
        {"PlayerManager", PlayerManager},
        {"GalaxyManager", GalaxyManager},
        {"VibrationsManager", VibrationsManager},
        {"RewardManager", RewardManager},
        {"IncrementalManager", IncrementalManager},
        {"HoleManager", HoleManager},
        {"LevelManager", LevelManager},
        {"PathManager", PathManager},
        {"PixelObjectManager", PixelObjectManager},
        {"TutorialManager", TutorialManager},
        // Again, now that the field is up: every subscription of the first start is made twice.
        {"GalaxyManager", GalaxyManager},
        {"UIManager", UIManager},
        {"CameraManager", CameraManager},
        {"Confetti", Confetti},
        {"BoosterManager", BoosterManager},
    };
    for (const Step& step : steps) {
        if (!step.manager && step.optional) continue;
        if (!step.manager) {
            LogErrorF("GameManager: %s is not assigned in the scene; start-up stops here", step.name);
            break;
        }
        step.manager->Initialize(this);
        mStarted.push_back(step.name);
    }
    return static_cast<int>(mStarted.size());
}

}  // namespace pm
