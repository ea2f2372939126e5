#include "progress/player_data.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/base/json_writer.h"

#include "core/constants.h"

namespace pm {

namespace {

// A 32-bit field: an integer out of range is clamped, and a fractional number (a hand edit, an
// older writer) is cut toward zero, so a balance of 1e12 reads as the maximum rather than 0.
void ReadInt32(const Json& object, const char* key, int32_t& out) {
    if (!object.is_object()) return;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    if (it->is_number_unsigned()) {
        uint64_t v = it->get<uint64_t>();
        out = v > static_cast<uint64_t>(kMax) ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
    } else if (it->is_number_integer()) {
        int64_t v = it->get<int64_t>();
        out = static_cast<int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
    } else {
        double v = std::trunc(it->get<double>());
        out = static_cast<int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
    }
}

const Json& Member(const Json& object, const char* key) {
    static const Json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

Json ToJson(const PlayerPurchaseData& data) {
    Json j = Json::object();
    WriteField(j, "Id", data.Id);
    WriteField(j, "PurchaseState", static_cast<int32_t>(data.PurchaseState));
    return j;
}

PlayerPurchaseData PlayerPurchaseDataFromJson(const Json& json) {
    PlayerPurchaseData data;
    ReadInt32(json, "Id", data.Id);
    int32_t state = 0;
    ReadInt32(json, "PurchaseState", state);
    data.PurchaseState = static_cast<PlayerStates>(state);
    return data;
}

}  // namespace

PlayerData MakeFirstRunPlayerData(int32_t startMoney) {
    PlayerData data;
    data.LevelNumber = 1;
    data.CoinCount = startMoney;
    data.PlayerPurchaseData.reserve(Constants::TOTAL_PLAYER_COUNT);
    for (int32_t id = 0; id < Constants::TOTAL_PLAYER_COUNT; ++id) {
        data.PlayerPurchaseData.push_back({id, id == 0 ? PlayerStates::Selected : PlayerStates::Purchase});
    }
    return data;
}

Json ToJson(const PlayerIncrementalData& data) {
    Json j = Json::object();
    WriteField(j, "HoleCount", data.HoleCount);
    WriteField(j, "HoleSize", data.HoleSize);
    WriteField(j, "Income", data.Income);
    WriteField(j, "HoleShake", data.HoleShake);
    WriteField(j, "HoleSpeed", data.HoleSpeed);
    WriteField(j, "DropSpeed", data.DropSpeed);
    WriteField(j, "Merge", data.Merge);
    WriteField(j, "NewGalaxy", data.NewGalaxy);
    return j;
}

Json ToJson(const TutorialData& data) {
    Json j = Json::object();
    WriteField(j, "isHoleAddTutorialShowed", data.isHoleAddTutorialShowed);
    WriteField(j, "isChooseOneTutorialShowed", data.isChooseOneTutorialShowed);
    WriteField(j, "isClickerTutorialShowed", data.isClickerTutorialShowed);
    WriteField(j, "isCameraZoomingShowed", data.isCameraZoomingShowed);
    return j;
}

Json ToJson(const PlayerData& data) {
    Json j = Json::object();
    WriteField(j, "Name", data.Name);
    WriteField(j, "LevelNumber", data.LevelNumber);
    WriteField(j, "HoleDataNumber", data.HoleDataNumber);
    WriteField(j, "CoinCount", data.CoinCount);
    WriteField(j, "SelectedPlayerId", data.SelectedPlayerId);
    WriteField(j, "SelectedLevelNumber", data.SelectedLevelNumber);
    WriteField(j, "NewMapHoleDataNumber", data.NewMapHoleDataNumber);
    WriteField(j, "WatchedRewardedCount", data.WatchedRewardedCount);
    WriteField(j, "LevelBarValue", data.LevelBarValue);
    WriteField(j, "TotalEarnings", data.TotalEarnings);
    WriteField(j, "TotalSpends", data.TotalSpends);
    Json purchases = Json::array();
    for (const auto& p : data.PlayerPurchaseData) purchases.push_back(ToJson(p));
    j["PlayerPurchaseData"] = std::move(purchases);
    j["TutorialDatas"] = ToJson(data.TutorialDatas);
    j["PlayerIncrementalDatas"] = ToJson(data.PlayerIncrementalDatas);
    Json holes = Json::array();
    if (data.HoleDatas) {
        for (const HoleData& h : *data.HoleDatas) holes.push_back(Json{{"Level", h.Level}});
    }
    j["HoleDatas"] = std::move(holes);
    return j;
}

PlayerIncrementalData PlayerIncrementalDataFromJson(const Json& json) {
    PlayerIncrementalData data;
    ReadInt32(json, "HoleCount", data.HoleCount);
    ReadInt32(json, "HoleSize", data.HoleSize);
    ReadInt32(json, "Income", data.Income);
    ReadInt32(json, "HoleShake", data.HoleShake);
    ReadInt32(json, "HoleSpeed", data.HoleSpeed);
    ReadInt32(json, "DropSpeed", data.DropSpeed);
    ReadInt32(json, "Merge", data.Merge);
    ReadInt32(json, "NewGalaxy", data.NewGalaxy);
    return data;
}

TutorialData TutorialDataFromJson(const Json& json) {
    TutorialData data;
    ReadField(json, "isHoleAddTutorialShowed", data.isHoleAddTutorialShowed);
    ReadField(json, "isChooseOneTutorialShowed", data.isChooseOneTutorialShowed);
    ReadField(json, "isClickerTutorialShowed", data.isClickerTutorialShowed);
    ReadField(json, "isCameraZoomingShowed", data.isCameraZoomingShowed);
    return data;
}

PlayerData PlayerDataFromJson(const Json& json) {
    PlayerData data;
    ReadField(json, "Name", data.Name);
    ReadInt32(json, "LevelNumber", data.LevelNumber);
    ReadInt32(json, "HoleDataNumber", data.HoleDataNumber);
    ReadInt32(json, "CoinCount", data.CoinCount);
    ReadInt32(json, "SelectedPlayerId", data.SelectedPlayerId);
    ReadInt32(json, "SelectedLevelNumber", data.SelectedLevelNumber);
    ReadInt32(json, "NewMapHoleDataNumber", data.NewMapHoleDataNumber);
    ReadInt32(json, "WatchedRewardedCount", data.WatchedRewardedCount);
    ReadField(json, "LevelBarValue", data.LevelBarValue);
    ReadField(json, "TotalEarnings", data.TotalEarnings);
    ReadField(json, "TotalSpends", data.TotalSpends);
    if (const Json& list = Member(json, "PlayerPurchaseData"); list.is_array()) {
        for (const Json& entry : list) data.PlayerPurchaseData.push_back(PlayerPurchaseDataFromJson(entry));
    }
    data.TutorialDatas = TutorialDataFromJson(Member(json, "TutorialDatas"));
    data.PlayerIncrementalDatas = PlayerIncrementalDataFromJson(Member(json, "PlayerIncrementalDatas"));
    if (const Json& list = Member(json, "HoleDatas"); list.is_array()) {
        for (const Json& entry : list) {
            HoleData hole;
            ReadInt32(entry, "Level", hole.Level);
            data.HoleDatas->push_back(hole);
        }
    }
    return data;
}

void SerializePlayerData(const PlayerData& data, std::string& out) {
    // Written field by field into a reused buffer: saves run several times a second. The text is
    // the one ToJson(data).dump() gives (broken UTF-8 in a name becomes U+FFFD).
    JsonTextWriter w(out);
    w.BeginObject();
    w.Key("Name");
    w.String(data.Name);
    const std::pair<const char*, int32_t> counts[] = {
        {"LevelNumber", data.LevelNumber},
        {"HoleDataNumber", data.HoleDataNumber},
        {"CoinCount", data.CoinCount},
        {"SelectedPlayerId", data.SelectedPlayerId},
        {"SelectedLevelNumber", data.SelectedLevelNumber},
        {"NewMapHoleDataNumber", data.NewMapHoleDataNumber},
        {"WatchedRewardedCount", data.WatchedRewardedCount},
    };
    for (const auto& [key, value] : counts) {
        w.Key(key);
        w.Int(value);
    }
    w.Key("LevelBarValue");
    w.Double(data.LevelBarValue);
    w.Key("TotalEarnings");
    w.Double(data.TotalEarnings);
    w.Key("TotalSpends");
    w.Double(data.TotalSpends);
    w.Key("PlayerPurchaseData");
    w.BeginArray();
    for (const PlayerPurchaseData& p : data.PlayerPurchaseData) {
        w.BeginObject();
        w.Key("Id");
        w.Int(p.Id);
        w.Key("PurchaseState");
        w.Int(static_cast<int32_t>(p.PurchaseState));
        w.EndObject();
    }
    w.EndArray();
    const TutorialData& t = data.TutorialDatas;
    w.Key("TutorialDatas");
    w.BeginObject();
    w.Key("isHoleAddTutorialShowed");
    w.Bool(t.isHoleAddTutorialShowed);
    w.Key("isChooseOneTutorialShowed");
    w.Bool(t.isChooseOneTutorialShowed);
    w.Key("isClickerTutorialShowed");
    w.Bool(t.isClickerTutorialShowed);
    w.Key("isCameraZoomingShowed");
    w.Bool(t.isCameraZoomingShowed);
    w.EndObject();
    const PlayerIncrementalData& u = data.PlayerIncrementalDatas;
    const std::pair<const char*, int32_t> levels[] = {
        {"HoleCount", u.HoleCount}, {"HoleSize", u.HoleSize},   {"Income", u.Income}, {"HoleShake", u.HoleShake},
        {"HoleSpeed", u.HoleSpeed}, {"DropSpeed", u.DropSpeed}, {"Merge", u.Merge},   {"NewGalaxy", u.NewGalaxy},
    };
    w.Key("PlayerIncrementalDatas");
    w.BeginObject();
    for (const auto& [key, value] : levels) {
        w.Key(key);
        w.Int(value);
    }
    w.EndObject();
    w.Key("HoleDatas");
    w.BeginArray();
    if (data.HoleDatas) {
        for (const HoleData& h : *data.HoleDatas) {
            w.BeginObject();
            w.Key("Level");
            w.Int(h.Level);
            w.EndObject();
        }
    }
    w.EndArray();
    w.EndObject();
}

std::string SerializePlayerData(const PlayerData& data) {
    std::string out;
    SerializePlayerData(data, out);
    return out;
}

std::optional<PlayerData> ParsePlayerData(std::string_view text, std::string* error) {
    std::optional<Json> json = ParseJson(text, error);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        if (error) *error = std::string("the text is JSON but not an object (") + json->type_name() + ")";
        return std::nullopt;
    }
    return PlayerDataFromJson(*json);
}

}  // namespace pm
