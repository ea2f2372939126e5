// IncrementalManager: the player's upgrade levels, the price and value of every level of every
// kind, and the purchase of a level.
//
//   float perCube = hub->IncrementalManager->GetIncrementalValue(IncrementalType::Income);
//   int price     = hub->IncrementalManager->NeededMoney(IncrementalType::Merge);
//   hub->PlayerManager->CoinCountUpdated(-price);                    // callers pay first
//   hub->IncrementalManager->UpgradeIncremental(IncrementalType::Merge);
//
// Prices and values come from the remote configuration's lists where it has one for the kind
// (past the end of a list its last entry holds), otherwise from the authored tables in
// IncrementalDatas (past the last record they grow by the table's per-level steps).
// The levels are the player record's own PlayerIncrementalData, so every change is a change of
// the stored record.
#pragma once

#include <array>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/event.h"
#include "progress/player_data.h"
#include "upgrades/incremental_data.h"
#include "upgrades/incremental_type.h"

namespace pm {

class IncrementalManager final : public CustomBehaviour {
    PM_COMPONENT(IncrementalManager)
public:
    // Highest level a kind without a finite maximum is taken at from a stored record: far past any
    // play (the longest price list has 483 levels), and level + 1 or a level's price growth stays
    // well inside 32 bits.
    static constexpr int kMaxIncrementalLevel = 1000000;

    // Coins added by a galaxy change to a balance below this many, and the amount added.
    static constexpr int kGalaxyTopUpCoins = 100;

    // One table per kind, assigned by the scene (LoadIncrementalDatas on the tables file).
    std::vector<IncrementalData> IncrementalDatas;

    // Raised after a level was bought (and saved), or by IncrementalUpgraded.
    Event<IncrementalType> OnIncrementalUpgraded;

    // Base start-up, then takes the player record's levels (PlayerManager must be started). A
    // stored level outside 0 .. HighestReachableLevel is brought inside it, with one line per kind.
    void Initialize(GameManager* gameManager) override;

    // The player's level of a kind; HoleIncome (and anything outside the kinds) is always 1.
    int GetIncrementalLevel(IncrementalType type) const;

    // Value at the player's level / at `level`: remote list first, else the table.
    float GetIncrementalValue(IncrementalType type) const;
    float GetIncrementalValue(IncrementalType type, int level) const;
    float GetValueOnList(IncrementalType type, int level) const;  // the table only

    // Price of the next purchase at the player's level / at `mLevel`: remote list first, else
    // the table. NewGalaxy always costs GetNewGalaxyPrice().
    int NeededMoney(IncrementalType type) const;
    int NeededMoney(int mLevel, IncrementalType type) const;
    int GetMoneyOnList(IncrementalType type, int level) const;  // the table only

    // The remote "NewMapUnlockPrice"; the NewGalaxy table's price without a remote configuration.
    int GetNewGalaxyPrice() const;

    // The first table of that kind, null if there is none.
    const IncrementalData* GetIncrementalData(IncrementalType type) const;
    // The table's MaxLevel (0 without a table), IsInfinity (false without a table), and whether
    // the player has reached a finite maximum.
    int MaxLevel(IncrementalType type) const;
    bool IsInfinity(IncrementalType type) const;
    bool IsMaxLevel(IncrementalType type) const;
    // The table's MaxLevel for a kind with a finite maximum, kMaxIncrementalLevel otherwise.
    int HighestReachableLevel(IncrementalType type) const;

    // Buys one level (no money handling): level + 1, save, then OnIncrementalUpgraded(type).
    void UpgradeIncremental(IncrementalType type);
    // Raises OnIncrementalUpgraded(type) without changing a level.
    void IncrementalUpgraded(IncrementalType type);
    // At a galaxy change: every level but NewGalaxy back to 0; a balance below
    // kGalaxyTopUpCoins gets kGalaxyTopUpCoins more; saved; no event.
    void ResetIncremental();
    // Binds the levels to the player record (done at start-up and again when the component
    // starts; harmless to repeat).
    void GetPlayerIncrementalData();

    // The levels in use: the player record's once bound, an all-zero record before.
    const PlayerIncrementalData& PlayerIncrementalDatas() const { return Levels(); }

protected:
    void Start() override { GetPlayerIncrementalData(); }

private:
    PlayerIncrementalData& Levels() { return mLinkedLevels ? *mLinkedLevels : mOwnLevels; }
    const PlayerIncrementalData& Levels() const { return mLinkedLevels ? *mLinkedLevels : mOwnLevels; }
    int* LevelField(IncrementalType type);
    void ClampLoadedLevels();
    const IncrementalData* TableOrWarn(IncrementalType type) const;
    void Save();

    PlayerIncrementalData mOwnLevels;                // all zero until bound
    PlayerIncrementalData* mLinkedLevels = nullptr;  // the player record's
    mutable std::array<bool, kIncrementalTypeCount> mWarnedNoTable{};
};

}  // namespace pm
