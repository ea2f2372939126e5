// Panels: the index of every panel in UIManager's list, and how a broadcast message animates.
#pragma once

#include <cstdint>

namespace pm {

enum class Panels : int32_t {
    Loading = 0,
    MainMenu = 1,
    Hud = 2,
    Settings = 3,
    Finish = 4,
    MessageBroadccast = 5,  // sic: the name the rest of the game uses
    Tutorial = 6,
    Incremental = 7,
    BannerBackground = 8,
    SpeedUpBooster = 9,
    IncomeBooster = 10,
    GoldenFishBooster = 11,
    AllHolesUpgradeBooster = 12,
    ExtraHoleBooster = 13,
    PowerBooster = 14,
    FeverModeBooster = 15,
    AutoTapBooster = 16,
    HoleInfo = 17,
    MAX = 18,  // count of panels, not a panel
};

enum class MessageAnimation : int32_t { Pop = 0, Shrink = 1, MAX = 2 };

// The enumeration name of a panel ("MainMenu", "Hud", ...); "" outside the list.
constexpr const char* PanelsName(Panels panel) {
    constexpr const char* kNames[] = {"Loading",
                                      "MainMenu",
                                      "Hud",
                                      "Settings",
                                      "Finish",
                                      "MessageBroadccast",
                                      "Tutorial",
                                      "Incremental",
                                      "BannerBackground",
                                      "SpeedUpBooster",
                                      "IncomeBooster",
                                      "GoldenFishBooster",
                                      "AllHolesUpgradeBooster",
                                      "ExtraHoleBooster",
                                      "PowerBooster",
                                      "FeverModeBooster",
                                      "AutoTapBooster",
                                      "HoleInfo"};
    const auto i = static_cast<int32_t>(panel);
    return i >= 0 && i < static_cast<int32_t>(Panels::MAX) ? kNames[i] : "";
}

}  // namespace pm
