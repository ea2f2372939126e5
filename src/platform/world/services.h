// The outside services a host hands to the game: the device store, remote settings, sound,
// haptics, advertising, analytics and the rest. Each world carries one Services record
// (World::GetServices()); the host fills it before the game scene is built, and game code reaches
// a service through its component's world. A service the host does not provide is null.
#pragma once

#include <string>

namespace pm {

class KeyValueStore;
class PointerInput;
struct ScreenInfo;
class RemoteConfigService;
class DebugConsoleService;
class AudioService;
class HapticsService;
class SceneService;
class AdsService;
class AnalyticsService;
class CrashReportingService;
class AttributionService;
class EventLog;

// What the game asks of the application and the device.
struct Application {
    int targetFrameRate = -1;  // frames per second the game wants; -1 = the platform's default
    bool neverSleep = false;   // keep the screen on while the game runs
    bool quitRequested = false;
    // False when no picture of this world is ever made (the headless simulator). Components that
    // only feed the picture — particles, trails, the money popups' flight and fade, the tutorial
    // hand's nod, the world labels' band, the rings' tint, the spawn bar's fill, the background
    // colour's fade — then skip their
    // work; they change no number.
    bool drawn = true;
};

struct Services {
    Application application;
    std::string assetsDirectory;                  // the authored content, next to the executable
    KeyValueStore* store = nullptr;               // "prefs.json": strings and integers, explicit flush
    PointerInput* input = nullptr;                // touches and mouse, refreshed by the host every frame
    ScreenInfo* screen = nullptr;                 // size, density and safe area
    RemoteConfigService* remoteConfig = nullptr;  // remote key -> text, with defaults
    DebugConsoleService* debugConsole = nullptr;  // the in-game console, started on demand
    AudioService* audio = nullptr;                // short sound clips
    HapticsService* haptics = nullptr;            // vibration patterns
    SceneService* scenes = nullptr;               // loading the game scene behind the boot screen
    AdsService* ads = nullptr;                    // banner, interstitial and rewarded adverts (simulated)
    // Analytics: each writes its events as lines of the event log ("events.jsonl").
    AnalyticsService* analytics = nullptr;            // the publisher's analytics
    CrashReportingService* crashReporting = nullptr;  // crash reporting and analytics
    AttributionService* attribution = nullptr;        // install attribution
    EventLog* events = nullptr;                       // the log the three write to
};

}  // namespace pm
