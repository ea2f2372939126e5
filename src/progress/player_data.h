// PlayerData: everything the player has achieved, as one record stored under "PlayerData".
//
// The JSON object carries the fields below as keys, in this order, compactly:
//   {"Name":"","LevelNumber":1,"HoleDataNumber":0,"CoinCount":100,...,"HoleDatas":[]}
// Reading is forgiving: a missing key (or one of the wrong type) leaves its field at zero, false,
// empty (the defaults of these structs, NOT the first-run values), and unknown keys are ignored.
// Only PlayerManager changes the record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/json.h"

namespace pm {

// Purchase state of one player figure.
enum class PlayerStates : int32_t { Selected = 0, Open = 1, Purchase = 2, MAX = 3 };

struct PlayerPurchaseData {
    int32_t Id = 0;
    PlayerStates PurchaseState = PlayerStates::Selected;
};

// Which first-time hints were shown.
struct TutorialData {
    bool isHoleAddTutorialShowed = false;
    bool isChooseOneTutorialShowed = false;
    bool isClickerTutorialShowed = false;
    bool isCameraZoomingShowed = false;
};

// Bought level of each upgrade kind (purchases counted from 0). NewGalaxy is also the index of
// the galaxy in play.
struct PlayerIncrementalData {
    int32_t HoleCount = 0;  // kind HoleAdd
    int32_t HoleSize = 0;
    int32_t Income = 0;
    int32_t HoleShake = 0;
    int32_t HoleSpeed = 0;
    int32_t DropSpeed = 0;
    int32_t Merge = 0;
    int32_t NewGalaxy = 0;

    bool operator==(const PlayerIncrementalData&) const = default;
};

// One hole on the field.
struct HoleData {
    int32_t Level = 0;
};

// The hole list is one object shared by the record and the hole manager: once the hole manager
// hands its list over (PlayerManager::UpdateHoleDatas), every later change to it is part of the
// next save without another hand-over. Never null inside a PlayerData.
using HoleDataList = std::shared_ptr<std::vector<HoleData>>;

struct PlayerData {
    std::string Name;
    int32_t LevelNumber = 0;
    int32_t HoleDataNumber = 0;
    int32_t CoinCount = 0;
    int32_t SelectedPlayerId = 0;
    int32_t SelectedLevelNumber = 0;
    int32_t NewMapHoleDataNumber = 0;
    int32_t WatchedRewardedCount = 0;
    float LevelBarValue = 0;
    double TotalEarnings = 0;
    double TotalSpends = 0;
    std::vector<pm::PlayerPurchaseData> PlayerPurchaseData;
    TutorialData TutorialDatas;
    PlayerIncrementalData PlayerIncrementalDatas;
    HoleDataList HoleDatas = std::make_shared<std::vector<HoleData>>();
};

// The record of a brand-new player: level 1, `startMoney` coins, figure 0 selected and figures
// 1..TOTAL_PLAYER_COUNT-1 for sale, everything else zero or empty.
PlayerData MakeFirstRunPlayerData(int32_t startMoney);

Json ToJson(const PlayerData& data);
Json ToJson(const PlayerIncrementalData& data);
Json ToJson(const TutorialData& data);

// Reads a JSON value forgivingly (see above); anything that is not an object reads as the
// all-zero record.
PlayerData PlayerDataFromJson(const Json& json);
PlayerIncrementalData PlayerIncrementalDataFromJson(const Json& json);
TutorialData TutorialDataFromJson(const Json& json);

// The stored text: compact JSON.
std::string SerializePlayerData(const PlayerData& data);
// The same text into `out`, reusing its storage.
void SerializePlayerData(const PlayerData& data, std::string& out);
// Nothing when `text` is not a JSON object; `error` then says why.
std::optional<PlayerData> ParsePlayerData(std::string_view text, std::string* error = nullptr);

}  // namespace pm
