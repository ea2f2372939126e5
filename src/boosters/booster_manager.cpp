/*
 * Owns the claim counts that set booster prices and passes remote settings on to the boosters.
 * Start-up loads the counts first, then initializes and announces each remotely active booster. A
 * claim goes through ActivateBooster, which starts the booster, saves the higher count and
 * announces the next price. A galaxy change sets the counts back to zero, announces again and ends
 * the boosters. BoosterType values index both Boosters and BoosterData.Levels, so the two lists
 * must keep the enumeration's order.
 */
#include "boosters/booster_manager.h"

#include <string>

#include "boosters/booster_base.h"
#include "config/remote_config_manager.h"
#include "core/constants.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "levels/galaxy_manager.h"
#include "platform/base/log.h"
#include "platform/services/key_value_store.h"
#include "platform/world/world.h"
#include "ui/ui_manager.h"

namespace pm {

void BoosterManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    if (gameManager && gameManager->GalaxyManager) {
        gameManager->GalaxyManager->OnGalaxyChanged.Subscribe(this, &BoosterManager::OnGalaxyChanged);
        mGalaxyManager = gameManager->GalaxyManager;
    }
    // Must come before the loop, because each announced price depends on the loaded level.
    LoadData();
    for (size_t i = 0; i < Boosters.size() && i < static_cast<size_t>(BoosterType::MAX); ++i) {
        const auto type = static_cast<BoosterType>(i);
        // A booster skipped here is never initialized, so it hears neither upgrades nor the start
        // of play.
        if (!Boosters[i] || !IsRemotelyActive(type)) continue;
        Boosters[i]->Initialize(gameManager);
        BoosterValuesChange(type);
    }
}

void BoosterManager::OnDestroy() {
    if (GalaxyManager* galaxy = mGalaxyManager.Get()) {
        galaxy->OnGalaxyChanged.Unsubscribe(this, &BoosterManager::OnGalaxyChanged);
    }
}

BoosterBase* BoosterManager::GetBooster(BoosterType type) const {
    const auto i = static_cast<size_t>(type);
    return i < Boosters.size() ? Boosters[i] : nullptr;
}

bool BoosterManager::IsRemotelyActive(BoosterType type) const {
    const GameManager* gm = GetGameManager();
    const BoosterRemoteProperties* props =
        gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetBoosterRemoteProperties(type) : nullptr;
    // A booster without remote settings counts as switched off.
    return props && props->IsActive;
}

int BoosterManager::GetLevelOfBooster(BoosterType type) const {
    const auto i = static_cast<size_t>(type);
    return i < BoosterData.Levels.size() ? BoosterData.Levels[i] : 0;
}

void BoosterManager::IncreaseLevel(BoosterType type) {
    const auto i = static_cast<size_t>(type);
    // A type beyond the list is ignored and nothing is written.
    if (i >= BoosterData.Levels.size()) return;
    BoosterData.Levels[i] += 1;
    SaveData();
}

void BoosterManager::ActivateBooster(BoosterType type) {
    BoosterBase* booster = GetBooster(type);
    if (!booster) return;
    // A refused start, as when the timer already runs, leaves the count and so the price
    // unchanged. From level 0, a successful one saves level 1 and the announcement below uses
    // PriceAtLevel(1).
    if (booster->CanActivate()) IncreaseLevel(type);
    // The next claim costs the next price.
    BoosterValuesChange(type);
}

bool BoosterManager::HasActiveTwoBooster() {
    int running = 0;
    for (const BoosterBase* booster : Boosters) {
        // Untimed boosters are left out: they stay running until a galaxy change and would
        // otherwise hold a place all that time.
        if (booster && booster->HasTimer && booster->IsRunning()) ++running;
    }
    if (running < 2) return false;
    GameManager* gm = GetGameManager();
    // The check itself shows the wait message, so call it only when a claim is being attempted.
    if (gm && gm->UIManager) gm->UIManager->ShowBroadcastMessageTo(kWaitMessage, MessageAnimation::Pop);
    return true;
}

int BoosterManager::CurrentPrice(BoosterType type) const {
    const GameManager* gm = GetGameManager();
    const BoosterRemoteProperties* props =
        gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetBoosterRemoteProperties(type) : nullptr;
    // Without settings the result is -1, the value the booster button treats as a rewarded claim.
    return props ? props->PriceAtLevel(GetLevelOfBooster(type)) : -1;
}

void BoosterManager::BoosterValuesChange(BoosterType type) {
    GameManager* gm = GetGameManager();
    const BoosterRemoteProperties* props =
        gm && gm->RemoteConfigManager ? gm->RemoteConfigManager->GetBoosterRemoteProperties(type) : nullptr;
    BoosterBase* booster = GetBooster(type);
    if (!props || !booster) return;
    // Raised before the booster's fields are updated, so listeners must use the event's arguments;
    // the booster still holds its previous values.
    OnBoosterValuesChange.Raise(type, props->PriceAtLevel(GetLevelOfBooster(type)), props->EffectValue,
                                static_cast<float>(props->Duration));
    booster->OfferLevels.assign(props->OfferLevels.begin(), props->OfferLevels.end());
    booster->EffectValue = props->EffectValue;
    booster->Duration = static_cast<float>(props->Duration);
    booster->IsActive = props->IsActive;
    // The holes take a booster's value when it starts, and a golden-fish cube counts as it always.
    if (gm->HoleManager) gm->HoleManager->SetBoosterEffectValue(type, props->EffectValue);
}

void BoosterManager::SaveData() {
    KeyValueStore* store = GetWorld().GetServices().store;
    // Without a store the counts live in memory only.
    if (!store) return;
    store->SetString(Constants::BOOSTER_DATA, SerializeBoosterData(BoosterData));
    store->Flush();  // logs by itself when the file cannot be replaced
}

void BoosterManager::LoadData() {
    mCorruptRecordKey.clear();
    KeyValueStore* store = GetWorld().GetServices().store;
    if (store && store->HasKey(Constants::BOOSTER_DATA)) {
        const std::string text = store->GetString(Constants::BOOSTER_DATA);
        std::string error;
        if (std::optional<pm::BoosterData> loaded = ParseBoosterData(text, &error)) {
            BoosterData = std::move(*loaded);
        } else {
            // Never thrown away: the text stays readable beside the fresh record.
            std::string key = kCorruptRecordKey;
            // Looks for a free key so earlier kept texts are not overwritten: if the plain key is
            // taken it tries the suffix "-2", then "-3".
            for (int n = 2; store->HasKey(key); ++n) key = std::string(kCorruptRecordKey) + "-" + std::to_string(n);
            store->SetString(key, text);
            mCorruptRecordKey = key;
            LogErrorF(
                "BoosterManager: stored BoosterData is unreadable (%s); kept its text under \"%s\" "
                "and started every booster at level 0",
                error.c_str(), key.c_str());
            BoosterData = {};
            SetDefaultData();
            // Replaces the unreadable record, so the next start loads a valid one. The old text
            // must already be under its new key by now; the flush in SaveData covers both entries.
            SaveData();
        }
    }
    // Also pads a short or absent record: with eight boosters, a stored [0,2] becomes
    // [0,2,0,0,0,0,0,0].
    SetDefaultData();
}

void BoosterManager::SetDefaultData() {
    while (BoosterData.Levels.size() < Boosters.size()) BoosterData.Levels.push_back(0);
}

void BoosterManager::ResetData() {
    // SetDefaultData only appends missing entries, so without clearing first the old counts would
    // survive.
    BoosterData.Levels.clear();
    SetDefaultData();
    SaveData();
}

void BoosterManager::OnGalaxyChanged() {
    // Comes first so the announcements below carry level 0 prices.
    ResetData();
    for (size_t i = 0; i < Boosters.size(); ++i) {
        const auto type = static_cast<BoosterType>(i);
        if (!Boosters[i] || !IsRemotelyActive(type)) continue;
        BoosterValuesChange(type);
        Boosters[i]->Deactivate();
        // Must follow Deactivate, whose OnDeactive event makes the booster's button show itself
        // again.
        Boosters[i]->HideButton();
    }
}

}  // namespace pm
