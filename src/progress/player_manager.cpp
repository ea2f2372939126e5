/*
 * Applies progress changes to one record in memory and has JsonConverter write it out. Initialize
 * points at the converter's own record, not a copy; without a converter the same updaters change a
 * detached record and Save does nothing. Updaters therefore belong after Initialize, or their
 * change lands in the detached record and is not stored. Coin changes also keep lifetime totals
 * and a sum for the level.
 */
#include "progress/player_manager.h"

#include <cmath>

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "progress/json_converter.h"
#include "progress/money.h"

namespace pm {

void PlayerManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    mHub = gameManager;
    if (gameManager && gameManager->JsonConverter) {
        mData = &gameManager->JsonConverter->GetPlayerData();
    } else {
        mData = nullptr;
        LogError("PlayerManager: no JsonConverter in the scene; progress will not be saved");
    }
    if (gameManager) gameManager->OnResetToMainMenu.Subscribe(this, &PlayerManager::OnResetToMainMenu);
}

void PlayerManager::OnDestroy() {
    // The hub is held weakly because it may be destroyed first; then there is nothing left to
    // unsubscribe from.
    if (GameManager* hub = mHub.Get()) hub->OnResetToMainMenu.Unsubscribe(this, &PlayerManager::OnResetToMainMenu);
}

void PlayerManager::OnResetToMainMenu() { collectedCoinCountOnLevel = 0; }

void PlayerManager::Save() {
    GameManager* hub = mHub.Get();
    if (mData && hub && hub->JsonConverter) hub->JsonConverter->SavePlayerData();
}

void PlayerManager::CoinCountUpdated(int coinCount) {
    UpdateCoinCountData(coinCount);
    collectedCoinCountOnLevel = AddMoney(collectedCoinCountOnLevel, coinCount);
    // Raised last, so a listener that reads the getters sees the new state: from a balance of 200,
    // a change of -50 is announced when the balance is already 150 and saved.
    OnCoinCountChanged.Raise(coinCount);
}

void PlayerManager::UpdateCoinCountData(int collectedCoin) {
    PlayerData& data = Data();
    data.CoinCount = AddMoney(data.CoinCount, collectedCoin);
    if (collectedCoin > 0) {
        data.TotalEarnings += collectedCoin;
    } else {
        // Converted to double before the sign is dropped, because the lowest int has no positive
        // int counterpart. A change of zero also lands here and adds nothing.
        data.TotalSpends += std::fabs(static_cast<double>(collectedCoin));
    }
    Save();
}

void PlayerManager::UpdateLevelData() {
    Data().LevelNumber += 1;
    Save();
}

void PlayerManager::UpdateHoleDataNumber() {
    Data().HoleDataNumber += 1;
    Save();
}

void PlayerManager::UpdateNameData(const std::string& name) {
    Data().Name = name;
    Save();
}

void PlayerManager::UpdateSelectedPlayerId(int id) {
    Data().SelectedPlayerId = id;
    Save();
}

void PlayerManager::UpdateSelectedLevelNumber(int number) {
    Data().SelectedLevelNumber = number;
    Save();
}

void PlayerManager::UpdateIncrementalDatas(const PlayerIncrementalData& data) {
    Data().PlayerIncrementalDatas = data;  // usually the record itself, changed in place
    Save();
}

void PlayerManager::UpdateHoleDatas(const HoleDataList& holes) {
    // A null list would break the "never null" promise of the record; treat it as no holes.
    Data().HoleDatas = holes ? holes : std::make_shared<std::vector<HoleData>>();
    Save();
}

void PlayerManager::UpdateNewMapHoleDataNumber(int value) {
    Data().NewMapHoleDataNumber = value;
    Save();
}

void PlayerManager::SetTutorialData(const TutorialData& data) {
    Data().TutorialDatas = data;
    Save();
}

void PlayerManager::UpdateLevelBarValue(float value) {
    Data().LevelBarValue = value;
    Save();
}

void PlayerManager::UpdateWatchedRewardedCount() {
    Data().WatchedRewardedCount += 1;
    Save();
}

std::string PlayerManager::GetName() const {
    // The fallback is only returned, so the record's name stays empty.
    const std::string& name = Data().Name;
    return name.empty() ? std::string("Player") : name;
}

}  // namespace pm
