// PlayerManager: the one gateway to the player record. Every other component reads progress
// through the getters here and changes it through the updaters, and every updater writes the
// whole record (store + flush) before it returns, so a killed game loses at most the change in
// flight.
//
//   hub->PlayerManager->CoinCountUpdated(-price);   // pay; OnCoinCountChanged(-price) follows
//   if (hub->PlayerManager->CanPurchase(price)) ...
//
// Coins are a signed 32-bit balance that stops at the 32-bit limits rather than wrapping; the
// totals earned and spent are doubles. The store does not refuse a change that makes the balance
// negative: buyers check CanPurchase first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/event.h"
#include "platform/world/weak.h"
#include "progress/player_data.h"

namespace pm {

class PlayerManager final : public CustomBehaviour {
    PM_COMPONENT(PlayerManager)
public:
    // Raised after every coin change, with the change (not the new balance).
    Event<int> OnCoinCountChanged;

    // Sum of the coin changes since start-up or the last return to the main menu; not stored.
    int collectedCoinCountOnLevel = 0;

    // Base start-up, takes the record loaded by JsonConverter, listens for OnResetToMainMenu.
    void Initialize(GameManager* gameManager) override;

    // Updaters; each saves before it returns.
    void CoinCountUpdated(int coinCount);         // UpdateCoinCountData, level sum, then the event
    void UpdateCoinCountData(int collectedCoin);  // balance and totals only, no event
    void UpdateLevelData();                       // LevelNumber + 1
    void UpdateHoleDataNumber();                  // HoleDataNumber + 1
    void UpdateNameData(const std::string& name);
    void UpdateSelectedPlayerId(int id);
    void UpdateSelectedLevelNumber(int number);
    void UpdateIncrementalDatas(const PlayerIncrementalData& data);
    // The record takes the hole manager's list (the same object from then on) and is saved.
    void UpdateHoleDatas(const HoleDataList& holes);
    void UpdateNewMapHoleDataNumber(int value);
    void SetTutorialData(const TutorialData& data);
    void UpdateLevelBarValue(float value);
    void UpdateWatchedRewardedCount();  // WatchedRewardedCount + 1

    // Getters.
    std::string GetName() const;  // "Player" while no name is stored
    int GetLevelNumber() const { return Data().LevelNumber; }
    int GetHoleDataNumber() const { return Data().HoleDataNumber; }
    int GetLevelCoinCount() const { return collectedCoinCountOnLevel; }
    int GetTotalCoinCount() const { return Data().CoinCount; }
    double GetTotalEarnings() const { return Data().TotalEarnings; }
    double GetTotalSpends() const { return Data().TotalSpends; }
    int GetSelectedPlayerId() const { return Data().SelectedPlayerId; }
    int GetSelectedLevelNumber() const { return Data().SelectedLevelNumber; }
    float GetLevelBarValue() const { return Data().LevelBarValue; }
    int GetActiveGalaxyIndex() const { return Data().PlayerIncrementalDatas.NewGalaxy; }
    int GetNewMapHoleDataNumber() const { return Data().NewMapHoleDataNumber; }
    int GetWatchedRewardedCount() const { return Data().WatchedRewardedCount; }
    // The stored objects themselves: change them in place, then call the matching updater.
    const HoleDataList& GetHoleDatas() { return Data().HoleDatas; }
    PlayerIncrementalData& GetPlayerIncrementalDatas() { return Data().PlayerIncrementalDatas; }
    TutorialData& GetTutorialDatas() { return Data().TutorialDatas; }

    bool CanPurchase(int cost) const { return Data().CoinCount >= cost; }

protected:
    void OnDestroy() override;

private:
    void OnResetToMainMenu();
    void Save();
    PlayerData& Data() { return mData ? *mData : mDetached; }
    const PlayerData& Data() const { return mData ? *mData : mDetached; }

    PlayerData* mData = nullptr;  // JsonConverter's record
    PlayerData mDetached;         // used only when the scene has no JsonConverter
    Weak<GameManager> mHub;
};

}  // namespace pm
