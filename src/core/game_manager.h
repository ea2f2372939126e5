// GameManager: the hub of the game scene. It holds every manager, starts them one by one in a
// fixed order when the scene comes up, raises the game-flow events and pauses the game.
//
// Managers reach each other only through these references: a component asks its hub,
//   GetGameManager()->PlayerManager->CoinCountUpdated(price);
// The fields carry the managers' own names, as the scene assigns them.
#pragma once

#include <vector>
#include "core/custom_behaviour.h"

#include "platform/world/event.h"

namespace pm {

class GameOptions;
class UIManager;
class JsonConverter;
class SoundManager;
class InputManager;
class PlayerManager;
class LevelManager;
class VibrationsManager;
class RewardManager;
class CameraManager;
class Confetti;
class RemoteConfigManager;
class PathManager;
class PixelObjectManager;
class HoleManager;
class TutorialManager;
class IncrementalManager;
class GalaxyManager;
class DebuggingManager;
class FirebaseManager;
class AdsManager;
class BoosterManager;
class EventManager;

class GameManager final : public CustomBehaviour {
    PM_COMPONENT(GameManager)
public:
    // Manager references, assigned by the scene (the two singletons at start-up).
    class GameOptions* GameOptions = nullptr;
    class UIManager* UIManager = nullptr;
    class JsonConverter* JsonConverter = nullptr;
    class SoundManager* SoundManager = nullptr;
    class InputManager* InputManager = nullptr;
    class PlayerManager* PlayerManager = nullptr;
    class LevelManager* LevelManager = nullptr;
    class VibrationsManager* VibrationsManager = nullptr;
    class RewardManager* RewardManager = nullptr;
    class CameraManager* CameraManager = nullptr;
    class Confetti* Confetti = nullptr;
    class RemoteConfigManager* RemoteConfigManager = nullptr;
    class PathManager* PathManager = nullptr;
    class PixelObjectManager* PixelObjectManager = nullptr;
    class HoleManager* HoleManager = nullptr;
    class TutorialManager* TutorialManager = nullptr;
    class IncrementalManager* IncrementalManager = nullptr;
    class GalaxyManager* GalaxyManager = nullptr;
    class DebuggingManager* DebuggingManager = nullptr;
    class FirebaseManager* FirebaseManager = nullptr;
    class AdsManager* AdsManager = nullptr;
    class BoosterManager* BoosterManager = nullptr;
    class EventManager* EventManager = nullptr;

    // Game flow. Each raise calls the subscribers in order and does nothing without any.
    Event<> OnStartGame;
    Event<> OnCountdownFinished;
    Event<> OnGameFinished;
    Event<> OnRestartGame;
    Event<> OnResumeGame;
    Event<> OnResetToMainMenu;
    Event<> OnLevelCompleted;
    Event<> OnLevelFailed;
    Event<> OnLevelPause;
    Event<> OnLevelContinue;
    Event<bool> OnInfoViewActive;
    Event<float> OnTargetPressed;

    // False until the first StartGame(); LevelCompleted() sets it back.
    bool isGameStarted = false;

    void StartGame();  // then isGameStarted = true (when anyone listens)
    void CountdownFinished();
    void GameFinished();
    void RestartGame();
    void ResumeGame();
    void ResetToMainMenu();
    void LevelCompleted();  // then isGameStarted = false (when anyone listens)
    void LevelFailed();
    void LevelPaused();
    void LevelContinued();
    void InfoViewActive(bool isActive);
    void TargetPressed(float Multiplier);

    // Global time scale 0 / 1. No counter: the last call wins.
    void PauseGame();
    void UnpauseGame();

    // Runs once when the scene comes up: frame rate, screen, then every manager's Initialize in
    // the fixed order. A manager that is not assigned stops the sequence there (logged).
    // Returns how many managers were started.
    int StartUp();

    // Names of the managers started so far, in order (for tests and the simulator).
    const std::vector<const char*>& StartedManagers() const { return mStarted; }

protected:
    void Awake() override { StartUp(); }

private:
    std::vector<const char*> mStarted;
};

}  // namespace pm
