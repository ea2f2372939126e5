// The game as every host runs it: the world, the store and the services, and the one frame
// function that the desktop, web and headless hosts all call once per frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/key_value_store.h"
#include "platform/scene_service.h"
#include "platform/world.h"

namespace pm {

class GameManager;

struct AppConfig {
    std::filesystem::path dataDir;       // where prefs.json and events.jsonl live
    std::filesystem::path remoteConfig;  // remote settings file; empty = <dataDir>/remote_config.json
    uint64_t seed = 1;
};

class GameApp {
public:
    explicit GameApp(AppConfig config);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // One frame of `realSeconds`; the same call on every host.
    void Frame(float realSeconds);

    // The application quits normally: stores what must survive, then flushes the store.
    void Quit();

    World& GetWorld() { return *mWorld; }
    KeyValueStore& Store() { return mStore; }
    const AppConfig& Config() const { return mConfig; }

    // True once the boot screen has handed over to the game scene.
    bool IsGameSceneUp() const;
    // The game scene's hub, or null while booting.
    GameManager* Hub();

private:
    AppConfig mConfig;
    KeyValueStore mStore;
    SceneService mScenes;
    std::unique_ptr<World> mWorld;
};

}  // namespace pm
