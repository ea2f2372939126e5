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
// table). Every setting is one row of Settings(): its key, its built-in value, the range a remote
// value must lie in, and the field it fills. A remote text that cannot be read, or whose value (or
// any list entry) is outside the row's range, falls back to the built-in value with one warning
// line naming the key. A new setting is a field, its getter and one row.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "boosters/booster_type.h"
#include "config/booster_remote_properties.h"
#include "core/custom_behaviour.h"
#include "upgrades/incremental_type.h"

namespace pm {

class RemoteConfigService;
class RemoteConfigManager;

// A closed range a remote number must lie in (for a list: every entry).
struct RemoteRange {
    double min = 0;
    double max = 0;
};

// One row of the remote settings table.
struct RemoteSetting {
    using Field =
        std::variant<bool RemoteConfigManager::*, int RemoteConfigManager::*, std::vector<int> RemoteConfigManager::*,
                     std::vector<float> RemoteConfigManager::*, BoosterRemoteProperties RemoteConfigManager::*>;

    RemoteSetting(const char* settingKey, Field settingField) : key(settingKey), field(settingField) {}

    const char* key;  // as the server knows it (a RemoteConfigKeys constant)
    Field field;
    // The built-in value: the number of a switch or an integer; the text of a list, or the content
    // file (under the assets directory) that holds it; the record of a booster.
    double builtInNumber = 0;
    std::string_view builtInText;
    const char* builtInFile = nullptr;
    const BoosterRemoteProperties* builtInRecord = nullptr;
    // Integers and list entries; switches have none and booster records check their own members.
    RemoteRange range;
};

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

    // Every setting, in reading order: debugging, upgrades, boosters, ads, holes, UI, paths.
    static std::span<const RemoteSetting> Settings();
    // The row of a key; null when the game has no such setting.
    static const RemoteSetting* FindSetting(std::string_view key);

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
    // Sets a row's field to its built-in value; a list to `listText` (its built-in text, or the
    // table read from its content file).
    void ApplyBuiltIn(const RemoteSetting& row, const std::string& listText);
    void Read(const RemoteSetting& row, const std::filesystem::path& assets);
    RemoteConfigService* Service();

    // Each kind's remote price and value list (from IncrementalKinds()), null where it has none.
    std::array<std::vector<int> RemoteConfigManager::*, kIncrementalTypeCount> mPricesByKind{};
    std::array<std::vector<float> RemoteConfigManager::*, kIncrementalTypeCount> mValuesByKind{};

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
