/*
 * Answers what level an upgrade kind has, what it is worth and what the next step costs, and
 * records purchases. Levels are linked to the player's record during Initialize and clamped before
 * other managers read them. Values and prices come from a non-empty remote list if there is one,
 * otherwise from the authored tables; the new-galaxy price has its own remote source.
 * UpgradeIncremental checks neither price nor maximum, so the caller must have done both.
 */
#include "upgrades/incremental_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "config/remote_config_manager.h"
#include "core/game_manager.h"
#include "platform/base/log.h"
#include "progress/player_manager.h"

namespace pm {

namespace {

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Entry `level` of a remote list, the last entry past its end (levels are never negative, but a
// bad caller must not read before the first entry either).
template <class List>
auto EntryOrLast(const List& list, int level) {
    // The list must not be empty, or size() - 1 would wrap around; callers test this first. With
    // three entries, level 1 reads entry 1, level 7 reads entry 2 and level -1 reads entry 0.
    size_t i = static_cast<size_t>(std::max(level, 0));
    return list[std::min(i, list.size() - 1)];
}

}  // namespace

void IncrementalManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // Taken here already, not only when the component starts: managers started after this one
    // (holes, levels) read levels during start-up and must see the stored ones.
    GetPlayerIncrementalData();
    // Runs after the link is made, so the limits apply to the player's stored levels.
    ClampLoadedLevels();
    if (IncrementalDatas.empty())
        LogError("IncrementalManager: no upgrade tables assigned; kinds without a remote list have no price or value");
}

void IncrementalManager::GetPlayerIncrementalData() {
    GameManager* hub = GetGameManager();
    // Keeps the address of the player's record, not a copy. Without a player manager the link
    // stays as it was.
    if (hub && hub->PlayerManager) mLinkedLevels = &hub->PlayerManager->GetPlayerIncrementalDatas();
}

int IncrementalManager::HighestReachableLevel(IncrementalType type) const {
    const IncrementalData* data = GetIncrementalData(type);
    // A finite table with MaxLevel 4 gives 4. An endless kind, or one without a table, is bounded
    // only by kMaxIncrementalLevel, which also caps larger authored maximums.
    return data && !data->IsInfinity ? std::clamp(data->MaxLevel, 0, kMaxIncrementalLevel) : kMaxIncrementalLevel;
}

void IncrementalManager::ClampLoadedLevels() {
    for (const IncrementalKind& kind : IncrementalKinds()) {
        if (!kind.level) continue;
        // A reference into the level record, so the assignment at the end of the loop corrects the
        // record itself. With a highest level of 4, a stored 9 becomes 4 and a stored -2 becomes
        // 0. Nothing is saved here.
        int& level = Levels().*(kind.level);
        const int highest = HighestReachableLevel(kind.type);
        if (level >= 0 && level <= highest) continue;
        const int clamped = std::clamp(level, 0, highest);
        LogWarningF("IncrementalManager: the stored %s level %d is outside 0 .. %d; it becomes %d",
                    std::string(kind.name).c_str(), level, highest, clamped);
        level = clamped;
    }
}

int* IncrementalManager::LevelField(IncrementalType type) {
    const IncrementalKind* kind = FindIncrementalKind(type);
    // Null covers both an unknown kind and a kind that has no stored level.
    return kind && kind->level ? &(Levels().*(kind->level)) : nullptr;
}

int IncrementalManager::GetIncrementalLevel(IncrementalType type) const {
    // The cast only lets this const method share the lookup; the field is read, not written.
    const int* field = const_cast<IncrementalManager*>(this)->LevelField(type);
    return field ? *field : 1;
}

const IncrementalData* IncrementalManager::GetIncrementalData(IncrementalType type) const {
    for (const IncrementalData& data : IncrementalDatas) {
        if (data.IncrementalType == type) return &data;
    }
    return nullptr;
}

const IncrementalData* IncrementalManager::TableOrWarn(IncrementalType type) const {
    const IncrementalData* data = GetIncrementalData(type);
    // An empty table is treated like a missing one, so callers may use the last record without
    // checking.
    if (data && !data->IncrementalDataRecords.empty()) return data;
    auto kind = static_cast<size_t>(type);
    // Logged once per kind, because prices and values can be asked for repeatedly. The index test
    // keeps an out-of-range kind from reading past the flags.
    if (kind < mWarnedNoTable.size() && !mWarnedNoTable[kind]) {
        mWarnedNoTable[kind] = true;
        LogErrorF("IncrementalManager: no table for %s; its price and value read as 0",
                  std::string(IncrementalTypeName(type)).c_str());
    }
    return nullptr;
}

float IncrementalManager::GetIncrementalValue(IncrementalType type) const {
    return GetIncrementalValue(type, GetIncrementalLevel(type));
}

float IncrementalManager::GetIncrementalValue(IncrementalType type, int level) const {
    GameManager* hub = GetGameManager();
    if (hub && hub->RemoteConfigManager) {
        auto list = hub->RemoteConfigManager->GetIncrementalValues(type);
        // Past its end a remote list repeats its last entry, whereas the authored table keeps
        // growing.
        if (list && !list->empty()) return static_cast<float>(EntryOrLast(*list, level));
    }
    return GetValueOnList(type, level);
}

float IncrementalManager::GetValueOnList(IncrementalType type, int level) const {
    const IncrementalData* data = TableOrWarn(type);
    if (!data) return 0;
    const auto& records = data->IncrementalDataRecords;
    int count = static_cast<int>(records.size());
    level = std::max(level, 0);
    if (level < count) return records[static_cast<size_t>(level)].value;
    // The first level past the end already gets one step. With three records, a last value of 2
    // and a step of 0.5, level 3 gives 2.5 and level 5 gives 3.5.
    return records.back().value + data->IncreaseValuePerLevel * static_cast<float>(level - count + 1);
}

int IncrementalManager::NeededMoney(IncrementalType type) const { return NeededMoney(GetIncrementalLevel(type), type); }

int IncrementalManager::NeededMoney(int mLevel, IncrementalType type) const {
    // A galaxy has one price, the same for every galaxy; the new-galaxy button shows it, so
    // anything else asking for this kind's price gets the same figure.
    if (type == IncrementalType::NewGalaxy) return GetNewGalaxyPrice();
    GameManager* hub = GetGameManager();
    if (hub && hub->RemoteConfigManager) {
        auto list = hub->RemoteConfigManager->GetIncrementalPrices(type);
        if (list && !list->empty()) return static_cast<int>(EntryOrLast(*list, mLevel));
    }
    return GetMoneyOnList(type, mLevel);
}

int IncrementalManager::GetMoneyOnList(IncrementalType type, int level) const {
    const IncrementalData* data = TableOrWarn(type);
    if (!data) return 0;
    const auto& records = data->IncrementalDataRecords;
    int count = static_cast<int>(records.size());
    level = std::max(level, 0);
    if (level < count) return records[static_cast<size_t>(level)].needMoney;
    // Computed in 64 bits and then clamped, since a high level times the step can exceed an int.
    // With three records, a last price of 500 and a step of 5, level 4 costs 500 + 5 * 2 = 510.
    return ClampToInt(int64_t{records.back().needMoney} +
                      int64_t{data->IncreaseMoneyPerLevel} * (int64_t{level} - count + 1));
}

int IncrementalManager::GetNewGalaxyPrice() const {
    GameManager* hub = GetGameManager();
    // With a remote configuration present its figure is final; the table is used only when there
    // is none.
    if (hub && hub->RemoteConfigManager) return hub->RemoteConfigManager->GetNewMapUnlockPrice();
    return GetMoneyOnList(IncrementalType::NewGalaxy, GetIncrementalLevel(IncrementalType::NewGalaxy));
}

int IncrementalManager::MaxLevel(IncrementalType type) const {
    const IncrementalData* data = GetIncrementalData(type);
    return data ? data->MaxLevel : 0;
}

bool IncrementalManager::IsInfinity(IncrementalType type) const {
    const IncrementalData* data = GetIncrementalData(type);
    return data && data->IsInfinity;
}

bool IncrementalManager::IsMaxLevel(IncrementalType type) const {
    const IncrementalData* data = GetIncrementalData(type);
    // A kind without a table is not at its maximum, even though MaxLevel reports 0 for it.
    return data && !data->IsInfinity && GetIncrementalLevel(type) >= data->MaxLevel;
}

void IncrementalManager::Save() {
    GameManager* hub = GetGameManager();
    if (hub && hub->PlayerManager) {
        hub->PlayerManager->UpdateIncrementalDatas(Levels());
    } else {
        LogError("IncrementalManager: no PlayerManager; upgrade levels are not saved");
    }
}

void IncrementalManager::UpgradeIncremental(IncrementalType type) {
    // A kind without a stored level, or one already at the largest int, keeps its state, yet the
    // save and the event still follow.
    if (int* field = LevelField(type); field && *field < std::numeric_limits<int>::max()) *field += 1;
    // Saved before the handlers run: the caller has already paid, and a game killed inside a
    // handler must not lose the level that was paid for. Handlers see the new level either way.
    Save();
    OnIncrementalUpgraded.Raise(type);
}

// Raises the event alone: no level changes and nothing is saved.
void IncrementalManager::IncrementalUpgraded(IncrementalType type) { OnIncrementalUpgraded.Raise(type); }

void IncrementalManager::ResetIncremental() {
    PlayerIncrementalData& levels = Levels();
    int galaxy = levels.NewGalaxy;
    // Assigning through the reference resets the linked record in place, so the link stays valid.
    // The galaxy level is carried over because it counts progress across resets.
    levels = PlayerIncrementalData{};
    levels.NewGalaxy = galaxy;
    GameManager* hub = GetGameManager();
    // Coins are touched only below the threshold, so a player who has that many or more keeps the
    // present total.
    if (hub && hub->PlayerManager && hub->PlayerManager->GetTotalCoinCount() < kGalaxyTopUpCoins) {
        hub->PlayerManager->CoinCountUpdated(kGalaxyTopUpCoins);
    }
    // Saved last, when the levels are reset and the galaxy level is back in place.
    Save();
}

}  // namespace pm
