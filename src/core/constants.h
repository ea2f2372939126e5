// Shared literals: stored-setting keys, label texts, tags, the pixel layer and animation states.
#pragma once

#include <array>

namespace pm {

struct Constants {
    static constexpr const char* PLAYER_DATA = "PlayerData";
    static constexpr const char* INCREMENTAL_DATA = "IncrementalData";  // reserved, never read or written
    static constexpr const char* BOOSTER_DATA = "BoosterData";
    static constexpr const char* FREE = "FREE";
    static constexpr int TOTAL_PLAYER_COUNT = 20;  // entries in the player's purchase list
    static constexpr int TOTAL_LEVEL_COUNT = 2;    // reserved
    static constexpr const char* SOUND_STATE = "SoundState";
    static constexpr const char* VIBRATION_STATE = "VibrationState";
    static constexpr const char* SWIPE_TO_PLAY = "SWIPE TO PLAY";
    static constexpr const char* TAP_TO_PLAY = "TAP TO PLAY";
    static constexpr const char* LEVEL = "LEVEL";      // labels read "LEVEL " + number
    static constexpr const char* LEVEL_SHORT = "Lv.";  // over holes and objects: "Lv." + number
    static constexpr const char* MAX = "MAX";
    static constexpr const char* INCREMENTAL = "Incremental_";  // spending-transaction prefix
    static constexpr const char* BOOSTER = "Booster_";          // spending-transaction prefix
    static constexpr const char* INTERSTITIAL_TIMER_KEY = "InterstitialTimer";
    static constexpr int LEVEL_COMPLETE_REWARD = 1000;
    static constexpr int LEVEL_FAIL_REWARD = 50;
    static constexpr int HOLE_VACUUM_POWER = 7;  // cubes a hole takes per frame before boosters
    static constexpr int EVENT_TIMER = 120;      // seconds between the periodic analytics events
    static constexpr const char* EXTRA_HOLE_BOOSTER_FEEDBACK = "+1 EXTRA HOLE \n AT YOUR SERVICE";
    static constexpr const char* ALL_HOLE_UPGRADE_BOOSTER_FEEDBACK = "All Holes Are \n UPGRADED!";
    static constexpr const char* GOLDEN_FIST_BOOSTER_FEEDBACK = "GOLDEN FISH \n INCOMING!";
    // Level numbers that have an attribution event; the tokens themselves (AdjustEventsID) are
    // a publisher's setting in ADJUST_EVENTS_ID_FILE under the content folder.
    static constexpr std::array<int, 5> AdjustEventsIDLevels = {10, 20, 30, 40, 50};
    static constexpr const char* ADJUST_EVENTS_ID_FILE = "services/attribution.json";
    // Watched-rewarded-video counts at which the analytics event goes out.
    static constexpr std::array<int, 12> FirebaseEventLevels = {5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100};
};

struct TAGS {
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* HOLE = "Hole";
    static constexpr const char* PIXEL_OBJECT = "PixelObject";
    static constexpr const char* PIXEL = "Pixel";  // every cube; holes swallow only these
    static constexpr const char* VIBRATION_PLANE = "VibrationPlane";
    static constexpr const char* COLLIDING_OBJECT = "CollidingObject";
};

struct LAYER {
    static constexpr const char* PIXEL = "Pixel";  // cubes; hidden by the camera in the info view
};

struct StateMachines {
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* RUN = "Run";
    static constexpr const char* DIE = "Die";
    static constexpr const char* WIN = "Win";
    static constexpr const char* FAIL = "Fail";
};

}  // namespace pm
