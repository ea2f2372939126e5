// A saved game with the full field, for the late-game tests and benchmarks: four holes of each
// level (20, the most the field holds), the first-hole hint already seen, written to a fresh
// data directory.
#pragma once

#include <filesystem>
#include <string>

#include "platform/services/key_value_store.h"
#include "progress/player_data.h"
#include "support/scratch_path.h"

namespace pm::testing {

// <tmp>/pixelmaw-<name>-<pid>, emptied first; returns the directory.
inline std::filesystem::path WriteLateGameSave(const std::string& name) {
    auto dir = ScratchPath(name);
    std::filesystem::remove_all(dir);
    PlayerData data = MakeFirstRunPlayerData(100);
    for (int level = 5; level >= 1; --level) {
        for (int i = 0; i < 4; ++i) data.HoleDatas->push_back({level});
    }
    data.PlayerIncrementalDatas.HoleCount = 20;
    // A player with a full field bought a first hole long ago: its hint is behind them.
    data.TutorialDatas.isHoleAddTutorialShowed = true;
    KeyValueStore store;
    store.Open(dir);
    store.SetString("PlayerData", SerializePlayerData(data));
    store.Flush();
    return dir;
}

}  // namespace pm::testing
