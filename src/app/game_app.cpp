#include "app/game_app.h"

#include "ads/ads_manager.h"
#include "platform/base/heap.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/services/file_system.h"
#include "scene/scenes.h"

namespace pm {

std::filesystem::path DefaultAssetsDirectory() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

GameApp::GameApp(AppConfig config, std::unique_ptr<AudioService> audio, std::unique_ptr<HapticsService> haptics)
    : mConfig(std::move(config)),
      mAudio(audio ? std::move(audio) : std::make_unique<AudioService>()),
      mHaptics(haptics ? std::move(haptics) : std::make_unique<HapticsService>()) {
    PrepareHeapForManyObjects();
    if (mConfig.remoteConfig.empty()) mConfig.remoteConfig = mConfig.dataDir / "remote_config.json";
    if (mConfig.assetsDir.empty()) mConfig.assetsDir = DefaultAssetsDirectory();
    DefaultRandom().Seed(mConfig.seed);
    mStore.Open(mConfig.dataDir);
    mStore.SetBackgroundWrites(mConfig.backgroundSaves);
    // The remote file is optional: without it every remote value is its built-in default.
    if (FileExists(mConfig.remoteConfig)) mRemoteConfig.LoadFromFile(mConfig.remoteConfig);
    mWorld = std::make_unique<World>();
    mAudio->SetClock(&mWorld->GetTime());
    mHaptics->SetClock(&mWorld->GetTime());
    mEvents.Open(mConfig.dataDir);
    mEvents.SetClock(&mWorld->GetTime());
    Services& services = mWorld->GetServices();
    services.assetsDirectory = mConfig.assetsDir.string();
    services.application.drawn = mConfig.drawn;
    services.store = &mStore;
    services.remoteConfig = &mRemoteConfig;
    services.debugConsole = &mDebugConsole;
    services.audio = mAudio.get();
    services.haptics = mHaptics.get();
    services.scenes = &mScenes;
    services.ads = &mAds;
    services.analytics = &mAnalytics;
    services.crashReporting = &mCrashReporting;
    services.attribution = &mAttribution;
    services.events = &mEvents;
    services.input = &mInput;
    services.screen = &mScreen;
    RegisterScenes(mScenes);
    mScenes.LoadScene(kBootScene, *mWorld);
}

GameApp::~GameApp() {
    mWorld.reset();
    mEvents.SetClock(nullptr);  // the clock went with the world
}

void GameApp::Frame(float realSeconds) {
    mAds.Update(realSeconds);  // adverts run on real time and answer between frames
    mCrashReporting.Update(realSeconds);
    mWorld->Step(realSeconds);
    mScenes.Update(*mWorld);  // between frames: a scene change may destroy what Step runs
    mInput.BeginFrame();      // events that arrive before the next frame belong to it
    mStore.Update();          // a save that waited for the writer's rest
    mEvents.Flush();          // a killed process loses at most this frame's events
}

bool GameApp::IsGameSceneUp() const { return mScenes.ActiveSceneName() == kGameScene; }

GameManager* GameApp::Hub() { return IsGameSceneUp() ? FindGameManager(*mWorld) : nullptr; }

bool GameApp::Quit() {
    if (AdsManager* ads = AdsManager::Find(*mWorld)) ads->OnApplicationQuit();
    mEvents.Flush();  // every event of the run is on disk, whatever the store says
    if (mStore.FlushFinal()) return true;
    const std::string why = mStore.LastWriteError();
    LogErrorF("could not save the game store on quit%s%s", why.empty() ? "" : ": ", why.c_str());
    return false;
}

}  // namespace pm
