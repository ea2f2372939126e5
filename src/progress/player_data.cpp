/*
 * Converts the player record between its in-memory structs and JSON, and builds the record of a
 * new player. Tables of keys paired with member pointers drive the reading, the JSON tree and the
 * directly written text, so a plain field or tutorial flag added as one row reaches all three.
 * Stored text goes through ParsePlayerData into RecordFrom, which fills a default record with
 * whatever it finds. Saving goes through SerializePlayerData, which skips the tree and must stay
 * in step with ToJson by hand wherever no table covers the layout. Nothing here keeps state
 * between calls.
 */
#include "progress/player_data.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/base/json_writer.h"

#include "core/constants.h"
#include "upgrades/incremental_type.h"

namespace pm {

namespace {

// A 32-bit field: an integer out of range is clamped, and a fractional number (a hand edit, an
// older writer) is cut toward zero, so a balance of 1e12 reads as the maximum rather than 0.
template <class J>
void ReadInt32(const J& object, const char* key, int32_t& out) {
    // On a non-object, a missing key or a non-number, `out` keeps what the caller put there, so
    // callers set the default first.
    if (!object.is_object()) return;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    // Unsigned is tested first because is_number_integer() is also true for unsigned values, and
    // one above the int64 range would turn negative in that branch. Here 3000000000 is read as
    // 2147483647.
    if (it->is_number_unsigned()) {
        uint64_t v = it->template get<uint64_t>();
        out = v > static_cast<uint64_t>(kMax) ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(v);
    } else if (it->is_number_integer()) {
        int64_t v = it->template get<int64_t>();
        // The limits are doubles, so the comparison and its result are doubles too. Every 32-bit
        // value is exact in a double, so an in-range number comes through unchanged.
        out = static_cast<int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
    } else {
        // The clamp comes before the cast because converting an out-of-range double to int32_t is
        // undefined. 2.9 gives 2, and -1e12 gives the minimum.
        double v = std::trunc(it->template get<double>());
        out = static_cast<int32_t>(v < kMin ? kMin : v > kMax ? kMax : v);
    }
}

template <class J>
const J& Member(const J& object, const char* key) {
    // A static null lets a missing member be returned by reference without dangling. Otherwise the
    // reference points into `object`, which must outlive its use.
    static const J kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

// The record's plain fields, in stored order; reading, ToJson and the fast writer all walk this.
// The lists and nested records follow them under the keys below, and the upgrade levels are the
// rows of IncrementalKinds().
using PlayerDataMember =
    std::variant<std::string PlayerData::*, int32_t PlayerData::*, float PlayerData::*, double PlayerData::*>;
// The variant remembers each member's type, so one table can hold strings, integers and
// floating-point fields, and std::visit picks the matching code for each row.
struct PlayerDataField {
    const char* key;
    PlayerDataMember member;
};
// Row order is the order in the written text. Changing a key string makes records already stored
// lose that field on the next load, since readers look it up by this exact text.
const PlayerDataField kPlayerDataFields[] = {
    {"Name", &PlayerData::Name},
    {"LevelNumber", &PlayerData::LevelNumber},
    {"HoleDataNumber", &PlayerData::HoleDataNumber},
    {"CoinCount", &PlayerData::CoinCount},
    {"SelectedPlayerId", &PlayerData::SelectedPlayerId},
    {"SelectedLevelNumber", &PlayerData::SelectedLevelNumber},
    {"NewMapHoleDataNumber", &PlayerData::NewMapHoleDataNumber},
    {"WatchedRewardedCount", &PlayerData::WatchedRewardedCount},
    {"LevelBarValue", &PlayerData::LevelBarValue},
    {"TotalEarnings", &PlayerData::TotalEarnings},
    {"TotalSpends", &PlayerData::TotalSpends},
};
constexpr const char* kPurchasesKey = "PlayerPurchaseData";
constexpr const char* kTutorialsKey = "TutorialDatas";
constexpr const char* kLevelsKey = "PlayerIncrementalDatas";
constexpr const char* kHolesKey = "HoleDatas";
constexpr const char* kPurchaseIdKey = "Id";
constexpr const char* kPurchaseStateKey = "PurchaseState";
constexpr const char* kHoleLevelKey = "Level";

constexpr std::pair<const char*, bool TutorialData::*> kTutorialFields[] = {
    {"isHoleAddTutorialShowed", &TutorialData::isHoleAddTutorialShowed},
    {"isChooseOneTutorialShowed", &TutorialData::isChooseOneTutorialShowed},
    {"isClickerTutorialShowed", &TutorialData::isClickerTutorialShowed},
    {"isCameraZoomingShowed", &TutorialData::isCameraZoomingShowed},
};

Json ToJson(const PlayerPurchaseData& data) {
    Json j = Json::object();
    WriteField(j, kPurchaseIdKey, data.Id);
    // The state is stored as its number, for example 2 for Purchase, so renumbering PlayerStates
    // would change the meaning of existing records.
    WriteField(j, kPurchaseStateKey, static_cast<int32_t>(data.PurchaseState));
    return j;
}

template <class J>
PlayerPurchaseData PlayerPurchaseDataFromJson(const J& json) {
    PlayerPurchaseData data;
    ReadInt32(json, kPurchaseIdKey, data.Id);
    // A missing state stays 0, which is PlayerStates::Selected, the same as the struct's default.
    int32_t state = 0;
    ReadInt32(json, kPurchaseStateKey, state);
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
        // Ids match positions in the list: entry 0 is {0, Selected}, entry 1 is {1, Purchase}, and
        // so on.
        data.PlayerPurchaseData.push_back({id, id == 0 ? PlayerStates::Selected : PlayerStates::Purchase});
    }
    return data;
}

Json ToJson(const PlayerIncrementalData& data) {
    Json j = Json::object();
    for (const IncrementalKind& kind : IncrementalKinds()) {
        // A kind with a null `level` has no field in the record. The reader and the direct writer
        // make the same test, and dereferencing a null member pointer would be undefined.
        if (kind.level) WriteField(j, kind.levelKey, data.*(kind.level));
    }
    return j;
}

Json ToJson(const TutorialData& data) {
    Json j = Json::object();
    for (const auto& [key, member] : kTutorialFields) WriteField(j, key, data.*member);
    return j;
}

Json ToJson(const PlayerData& data) {
    Json j = Json::object();
    for (const PlayerDataField& field : kPlayerDataFields) {
        std::visit([&](auto member) { WriteField(j, field.key, data.*member); }, field.member);
    }
    Json purchases = Json::array();
    for (const auto& p : data.PlayerPurchaseData) purchases.push_back(ToJson(p));
    j[kPurchasesKey] = std::move(purchases);
    j[kTutorialsKey] = ToJson(data.TutorialDatas);
    j[kLevelsKey] = ToJson(data.PlayerIncrementalDatas);
    Json holes = Json::array();
    if (data.HoleDatas) {
        // The nested braces make an object from one key and value, so a hole of level 3 becomes
        // {"Level":3}.
        for (const HoleData& h : *data.HoleDatas) holes.push_back(Json{{kHoleLevelKey, h.Level}});
    }
    j[kHolesKey] = std::move(holes);
    return j;
}

// The readers take either JSON tree: the stored text is read into the sorted one, whose members
// are found in log time however many a hand-edited record holds.
template <class J>
PlayerIncrementalData IncrementalLevelsFrom(const J& json) {
    PlayerIncrementalData data;
    for (const IncrementalKind& kind : IncrementalKinds()) {
        if (kind.level) ReadInt32(json, kind.levelKey, data.*(kind.level));
    }
    return data;
}

template <class J>
TutorialData TutorialsFrom(const J& json) {
    TutorialData data;
    for (const auto& [key, member] : kTutorialFields) ReadField(json, key, data.*member);
    return data;
}

template <class J>
PlayerData RecordFrom(const J& json) {
    PlayerData data;
    for (const PlayerDataField& field : kPlayerDataFields) {
        std::visit(
            [&](auto member) {
                auto& out = data.*member;
                // Integers take the clamping reader, and the other types go to ReadField. The
                // choice must be made at compile time because ReadInt32 only accepts an int32_t.
                if constexpr (std::is_same_v<std::decay_t<decltype(out)>, int32_t>)
                    ReadInt32(json, field.key, out);
                else
                    ReadField(json, field.key, out);
            },
            field.member);
    }
    if (const J& list = Member(json, kPurchasesKey); list.is_array()) {
        // Each entry adds one element, even one that is not an object, so later entries keep their
        // positions.
        for (const J& entry : list) data.PlayerPurchaseData.push_back(PlayerPurchaseDataFromJson(entry));
    }
    data.TutorialDatas = TutorialsFrom(Member(json, kTutorialsKey));
    // When the key is missing, Member gives null, ReadInt32 returns early for each kind, and every
    // level stays 0.
    data.PlayerIncrementalDatas = IncrementalLevelsFrom(Member(json, kLevelsKey));
    if (const J& list = Member(json, kHolesKey); list.is_array()) {
        for (const J& entry : list) {
            HoleData hole;
            ReadInt32(entry, kHoleLevelKey, hole.Level);
            // The default PlayerData has just made its own list, so appending here cannot touch
            // the holes of another record.
            data.HoleDatas->push_back(hole);
        }
    }
    return data;
}

// The reader templates are defined only in this source file, so these wrappers are how other code
// reaches them for a Json tree.
PlayerIncrementalData PlayerIncrementalDataFromJson(const Json& json) { return IncrementalLevelsFrom(json); }
TutorialData TutorialDataFromJson(const Json& json) { return TutorialsFrom(json); }
PlayerData PlayerDataFromJson(const Json& json) { return RecordFrom(json); }

// Sections must follow the order of ToJson(const PlayerData&): plain fields, purchases, tutorials,
// levels, holes. A section added to one has to be added to the other at the same place.
void SerializePlayerData(const PlayerData& data, std::string& out) {
    // Written field by field into a reused buffer: saves run several times a second. The text is
    // the one ToJson(data).dump() gives (broken UTF-8 in a name becomes U+FFFD).
    JsonTextWriter w(out);
    w.BeginObject();
    for (const PlayerDataField& field : kPlayerDataFields) {
        w.Key(field.key);
        std::visit(
            [&](auto member) {
                const auto& value = data.*member;
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, std::string>)
                    w.String(value);
                else if constexpr (std::is_same_v<V, int32_t>)
                    w.Int(value);
                else
                    w.Double(value);
            },
            field.member);
    }
    w.Key(kPurchasesKey);
    w.BeginArray();
    for (const PlayerPurchaseData& p : data.PlayerPurchaseData) {
        w.BeginObject();
        w.Key(kPurchaseIdKey);
        w.Int(p.Id);
        w.Key(kPurchaseStateKey);
        w.Int(static_cast<int32_t>(p.PurchaseState));
        w.EndObject();
    }
    w.EndArray();
    w.Key(kTutorialsKey);
    w.BeginObject();
    for (const auto& [key, member] : kTutorialFields) {
        w.Key(key);
        w.Bool(data.TutorialDatas.*member);
    }
    w.EndObject();
    w.Key(kLevelsKey);
    w.BeginObject();
    for (const IncrementalKind& kind : IncrementalKinds()) {
        // Skipping comes before Key(), since a key written without a value would break the text.
        if (!kind.level) continue;
        w.Key(kind.levelKey);
        w.Int(data.PlayerIncrementalDatas.*(kind.level));
    }
    w.EndObject();
    w.Key(kHolesKey);
    w.BeginArray();
    // The array is opened before this test, so a null list still gives "[]", as in ToJson.
    if (data.HoleDatas) {
        for (const HoleData& h : *data.HoleDatas) {
            w.BeginObject();
            w.Key(kHoleLevelKey);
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
    std::optional<LookupJson> json = ParseJson<LookupJson>(text, error);
    if (!json) return std::nullopt;
    // Text such as [1,2] parses, but RecordFrom would turn it into an all-zero record. Refusing it
    // here lets JsonConverter::LoadPlayerData keep the text aside and start from the first-run
    // record instead.
    if (!json->is_object()) {
        if (error) *error = std::string("the text is JSON but not an object (") + json->type_name() + ")";
        return std::nullopt;
    }
    return RecordFrom(*json);
}

}  // namespace pm
