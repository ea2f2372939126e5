#include "app/game_app.h"

#include "platform/log.h"
#include "platform/random.h"

namespace pm {

GameApp::GameApp(AppConfig config) : mConfig(std::move(config)) {
    if (mConfig.remoteConfig.empty()) mConfig.remoteConfig = mConfig.dataDir / "remote_config.json";
    DefaultRandom().Seed(mConfig.seed);
    mStore.Open(mConfig.dataDir);
    mWorld = std::make_unique<World>();
}

GameApp::~GameApp() = default;

void GameApp::Frame(float realSeconds) { mWorld->Step(realSeconds); }

void GameApp::Quit() {
    if (mStore.IsDirty() && !mStore.Flush()) LogError("could not save the game store on quit");
}

}  // namespace pm
