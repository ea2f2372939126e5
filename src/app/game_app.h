// The game as every host runs it: the world, the store and the services, and the one frame
// function that the desktop, web and headless hosts all call once per frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/ads_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/attribution_service.h"
#include "platform/services/audio.h"
#include "platform/services/crash_reporting_service.h"
#include "platform/services/debug_console.h"
#include "platform/services/event_log.h"
#include "platform/services/haptics.h"
#include "platform/services/input.h"
#include "platform/services/key_value_store.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/scene_service.h"
#include "platform/world/world.h"

namespace pm {

class GameManager;

struct AppConfig {
    std::filesystem::path dataDir;       // where prefs.json and events.jsonl live
    std::filesystem::path remoteConfig;  // remote settings file; empty = <dataDir>/remote_config.json
    std::filesystem::path assetsDir;     // authored content; empty = "assets" next to the executable
    uint64_t seed = 1;
    // Saves are written by a background thread, so a frame never waits for the disk (the
    // hosts turn this on; tests that look at the data directory mid-run leave it off).
    bool backgroundSaves = false;
    // Whether a host draws this game's frames (false for the headless simulator, unless it is
    // asked to simulate the visuals anyway).
    bool drawn = true;
};

// The "assets" folder next to the running executable.
std::filesystem::path DefaultAssetsDirectory();

class GameApp {
public:
    // `audio`, `haptics`: the device back ends; null = record only (headless).
    explicit GameApp(AppConfig config, std::unique_ptr<AudioService> audio = nullptr,
                     std::unique_ptr<HapticsService> haptics = nullptr);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // One frame of `realSeconds`; the same call on every host.
    void Frame(float realSeconds);

    // The application quits normally: stores what must survive, then flushes the store.
    // False (and one log line saying why) when the final save did not reach the disk.
    bool Quit();

    World& GetWorld() { return *mWorld; }
    KeyValueStore& Store() { return mStore; }
    AudioService& Audio() { return *mAudio; }
    // The host feeds pointer events here between frames (Frame starts a fresh input frame).
    PointerInput& Input() { return mInput; }
    ScreenInfo& Screen() { return mScreen; }
    HapticsService& Haptics() { return *mHaptics; }
    // The simulated ad mediation: headless answers at once (SetRewardedAnswer); a windowed host
    // switches it to overlays (SetMode) and draws and closes them.
    AdsService& Ads() { return mAds; }
    // Analytics, attribution and crash-reporting events, flushed to events.jsonl every frame.
    EventLog& Events() { return mEvents; }
    CrashReportingService& CrashReporting() { return mCrashReporting; }
    const AppConfig& Config() const { return mConfig; }

    // True once the boot screen has handed over to the game scene.
    bool IsGameSceneUp() const;
    // The game scene's hub, or null while booting.
    GameManager* Hub();

private:
    AppConfig mConfig;
    KeyValueStore mStore;
    RemoteConfigService mRemoteConfig;
    DebugConsoleService mDebugConsole;
    std::unique_ptr<AudioService> mAudio;  // a host may plug in a device back end
    std::unique_ptr<HapticsService> mHaptics;
    AdsService mAds;  // before the world: the ads manager unsubscribes when the world goes
    EventLog mEvents;
    AnalyticsService mAnalytics{mEvents, "publisher"};
    CrashReportingService mCrashReporting{mEvents, "firebase"};
    AttributionService mAttribution{mEvents, "attribution"};
    PointerInput mInput;
    ScreenInfo mScreen;
    SceneService mScenes;
    std::unique_ptr<World> mWorld;
};

}  // namespace pm
