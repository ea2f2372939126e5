// The real game as a host runs it, booted past the loading screen, on a fresh data directory
// that is removed again afterwards.
//
//   testing::BootedGame game("my-test");            // data in <tmp>/pixelmaw-my-test-<pid>
//   GameManager& gm = game.Hub();
//   game.Run(60);                          // a second of 1/60 s frames
#pragma once

#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "support/scratch_path.h"

namespace pm::testing {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

inline AppConfig FreshDataDirectory(const std::string& name) {
    AppConfig config;
    config.dataDir = ScratchPath(name);
    std::filesystem::remove_all(config.dataDir);
    return config;
}

// Frames until the boot screen has handed over to the game scene.
inline void BootToGameScene(GameApp& app) {
    while (!app.IsGameSceneUp()) app.Frame(kFrameSeconds);
}

class BootedGame {
public:
    explicit BootedGame(const std::string& name) : mConfig(FreshDataDirectory(name)), mApp(mConfig) {
        BootToGameScene(mApp);
    }
    ~BootedGame() { std::filesystem::remove_all(mConfig.dataDir); }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    GameApp& App() { return mApp; }
    GameManager& Hub() { return *mApp.Hub(); }
    const AppConfig& Config() const { return mConfig; }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) mApp.Frame(kFrameSeconds);
    }

private:
    AppConfig mConfig;
    GameApp mApp;
};

}  // namespace pm::testing
