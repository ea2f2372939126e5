#include "app/game_app.h"

#include "platform/log.h"
#include "platform/random.h"
#include "scene/scenes.h"

namespace pm {

GameApp::GameApp(AppConfig config) : mConfig(std::move(config)) {
    if (mConfig.remoteConfig.empty()) mConfig.remoteConfig = mConfig.dataDir / "remote_config.json";
    DefaultRandom().Seed(mConfig.seed);
    mStore.Open(mConfig.dataDir);
    mWorld = std::make_unique<World>();
    Services& services = mWorld->GetServices();
    services.store = &mStore;
    services.scenes = &mScenes;
    RegisterScenes(mScenes);
    mScenes.LoadScene(kBootScene, *mWorld);
}

GameApp::~GameApp() = default;

void GameApp::Frame(float realSeconds) {
    mWorld->Step(realSeconds);
    mScenes.Update(*mWorld);  // between frames: a scene change may destroy what Step runs
}

bool GameApp::IsGameSceneUp() const { return mScenes.ActiveSceneName() == kGameScene; }

GameManager* GameApp::Hub() { return IsGameSceneUp() ? FindGameManager(*mWorld) : nullptr; }

void GameApp::Quit() {
    if (mStore.IsDirty() && !mStore.Flush()) LogError("could not save the game store on quit");
}

}  // namespace pm
