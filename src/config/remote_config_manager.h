// RemoteConfigManager: every remote setting of the game, read once at start-up and fixed for the
// run.
//
// Initialize reads each key through the world's RemoteConfigService (key -> text) and converts
// it; a key the service does not have keeps its built-in default (DefaultConfigValues). Without a
// service at all every value is its default. Before Initialize the getters already answer with
// the defaults, except the add-hole and merge prices: their default tables are content files,
// read by Initialize, so until then those two answer none.
//
//   const std::vector<int>* prices = gm->RemoteConfigManager->GetIncrementalPrices(IncrementalType::Merge);
//   if (prices) price = (*prices)[std::min(std::max(level, 0), int(prices->size()) - 1)];
//
// Price and value lists come back non-empty or as null ("none": the upgrade then uses its own
// table). A remote list or booster text that cannot be read falls back to the built-in default of
// the same key, with one warning line naming the key.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "boosters/booster_type.h"
#include "config/booster_remote_properties.h"
#include "core/custom_behaviour.h"
#include "upgrades/incremental_type.h"

namespace pm {

class RemoteConfigService;

class RemoteConfigManager final : public CustomBehaviour {
    PM_COMPONENT(RemoteConfigManager)
public:
    RemoteConfigManager();

    // Where the default add-hole and merge price tables are read from (<dir>/config/...).
    // Empty: the "assets" directory next to the running executable. Set by the scene.
    std::filesystem::path AssetsDirectory;

    // Base start-up, then the readers in order: debugging, incrementals, boosters, ads, holes,
    // UI, paths.
    void Initialize(GameManager* gameManager) override;

    bool IsSRDebuggerOn() const { return mIsSRDebuggerOn; }
    int GetStartMoney() const { return mStartMoney; }
    int GetNewMapUnlockPrice() const { return mNewMapUnlockPrice; }

    // HoleAdd, DropSpeed, Income, Merge -> that price list by level (from 0); other kinds -> null.
    const std::vector<int>* GetIncrementalPrices(IncrementalType type) const;
    // DropSpeed (spawn interval, seconds), Income (per-cube multiplier) -> values by level;
    // other kinds -> null.
    const std::vector<float>* GetIncrementalValues(IncrementalType type) const;

    // The record of one of the eight boosters; any other value logs
    // "THERE IS NO BOOSTER REMOTE PROPERTIES WITH GIVEN BOOSTER TYPE" and returns null.
    const BoosterRemoteProperties* GetBoosterRemoteProperties(BoosterType type) const;

    bool IsBannerOn() const { return mIsBannerOn; }
    bool IsInterstitialOn() const { return mIsInterstitialOn; }
    int GetDefaultInterstitialTimer() const { return mDefaultInterstitialTimer; }  // seconds
    int GetNoThanksTimer() const { return mNoThanksTimer; }                        // seconds
    int GetFirstInterstitialTimer() const { return mFirstInterstitialTimer; }      // seconds
    bool IsResetInterstitialTimerAfterRewarded() const { return mIsResetInterstitialTimerAfterRewarded; }
    bool IsIncrementalRewardedOn() const { return mIsIncrementalRewardedOn; }
    bool IsHoleColoredMoneyEffectActive() const { return mIsHoleColoredMoneyEffectActive; }
    bool IsHoleEffectActive() const { return mIsHoleEffectActive; }
    bool IsLevelInfoButtonActive() const { return mIsLevelInfoButtonActive; }
    bool IsNonlinearPathSortingActive() const { return mIsNonlinearPathSortingActive; }

private:
    void InitializeDebuggingConfigs();
    void InitializeIncrementalConfigs();
    void InitializeBoosterConfigs();
    void InitializeAdConfigs();
    void InitializeHoleConfigs();
    void InitializeUIConfigs();
    void InitializePathConfigs();

    RemoteConfigService* Service();
    bool ReadBool(const char* key, bool fallback);
    int ReadInt(const char* key, int fallback);
    void ReadIntList(const char* key, const std::string& defaultText, std::vector<int>& field);
    void ReadFloatList(const char* key, const std::string& defaultText, std::vector<float>& field);
    void ReadBooster(const char* key, const BoosterRemoteProperties& defaultRecord, BoosterRemoteProperties& field);

    bool mIsSRDebuggerOn;
    int mStartMoney;
    int mNewMapUnlockPrice;
    std::vector<int> mIncrementalPricesMerge;
    std::vector<int> mIncrementalPricesIncome;
    std::vector<int> mIncrementalPricesSpawnRate;
    std::vector<int> mIncrementalPricesAddHole;
    std::vector<float> mIncrementalValuesIncome;
    std::vector<float> mIncrementalValuesSpawnRate;
    std::string tempValue;  // scratch: the last text fetched
    BoosterRemoteProperties mBoosterSpeedProperties;
    BoosterRemoteProperties mBoosterIncomeProperties;
    BoosterRemoteProperties mBoosterFeverRemoteProperties;
    BoosterRemoteProperties mBoosterGoldenFishProperties;
    BoosterRemoteProperties mBoosterPowerProperties;
    BoosterRemoteProperties mBoosterExtraHoleProperties;
    BoosterRemoteProperties mBoosterAllHolesUpgradeProperties;
    BoosterRemoteProperties mBoosterAutoTapProperties;
    bool mIsBannerOn;
    bool mIsInterstitialOn;
    bool mIsResetInterstitialTimerAfterRewarded;
    bool mIsIncrementalRewardedOn;
    int mDefaultInterstitialTimer;
    int mNoThanksTimer;
    int mFirstInterstitialTimer;
    bool mIsHoleColoredMoneyEffectActive;
    bool mIsHoleEffectActive;
    bool mIsLevelInfoButtonActive;
    bool mIsNonlinearPathSortingActive;
};

}  // namespace pm
