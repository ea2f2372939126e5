// RemoteConfigKeys: the names of the remote settings, as the server knows them.
#pragma once

namespace pm::RemoteConfigKeys {

// These strings are the contract with the server. Changing one makes the lookup miss, and the
// setting then takes its built-in value without any log line; renaming a constant has no such
// effect.
inline constexpr const char* REMOTE_IS_SRDEBUGGER_ON = "IsSRDebuggerOn";

inline constexpr const char* REMOTE_START_MONEY = "StartMoney";
inline constexpr const char* REMOTE_NEW_MAP_UNLOCK_PRICE = "NewMapUnlockPrice";
// The merge and add-hole prices have built-in tables in content files, unlike the other lists,
// whose defaults are compiled in.
inline constexpr const char* REMOTE_INCREMENTAL_PRICES_MERGE = "IncrementalPricesMerge";
inline constexpr const char* REMOTE_INCREMENTAL_PRICES_INCOME = "IncrementalPricesIncome";
inline constexpr const char* REMOTE_INCREMENTAL_PRICES_SPAWNRATE = "IncrementalPricesSpawnRate";
inline constexpr const char* REMOTE_INCREMENTAL_PRICES_ADDHOLE = "IncrementalPricesAddHole";
// Value lists may hold fractions, with "." as the decimal point; price lists take whole numbers
// only.
inline constexpr const char* REMOTE_INCREMENTAL_VALUES_INCOME = "IncrementalValuesIncome";
inline constexpr const char* REMOTE_INCREMENTAL_VALUES_SPAWNRATE = "IncrementalValuesSpawnRate";

// Each booster key carries one JSON object as its text, not a separate key for each member.
inline constexpr const char* BOOSTER_SPEED_PROPERTIES = "BoosterSpeedProperties";
inline constexpr const char* BOOSTER_INCOME_PROPERTIES = "BoosterIncomeProperties";
inline constexpr const char* BOOSTER_FEVER_PROPERTIES = "BoosterFeverProperties";
inline constexpr const char* BOOSTER_GOLDEN_FISH_PROPERTIES = "BoosterGoldenFishProperties";
// Its built-in record has a slightly different name, BOOSTER_POWER_ON_PROPERTIES.
inline constexpr const char* BOOSTER_POWER_PROPERTIES = "BoosterPowerProperties";
inline constexpr const char* BOOSTER_EXTRA_HOLE_PROPERTIES = "BoosterExtraHoleProperties";
inline constexpr const char* BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES = "BoosterAllHolesUpgradeProperties";
inline constexpr const char* BOOSTER_AUTO_TAP_PROPERTIES = "BoosterAutoTapProperties";

// Several names from here on also exist in DefaultConfigValues, where they are the values instead
// of the keys, so qualify them with their namespace.
inline constexpr const char* IS_BANNER_ON = "IsBannerOn";
inline constexpr const char* IS_INTERSTITIAL_ON = "IsInterstitialOn";
inline constexpr const char* DEFAULT_INTERSTITIAL_TIMER = "DefaultInterstitialTimer";
inline constexpr const char* NO_THANKS_TIMER = "NoThanksTimer";
inline constexpr const char* FIRST_INTERSTITIAL_TIMER = "FirstInterstitialTimer";
inline constexpr const char* IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED = "IsResetInterstitialTimerAfterRewarded";
inline constexpr const char* IS_INCREMENTAL_REWARDED_ON = "IsIncrementalRewardedOn";

inline constexpr const char* REMOTE_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE = "IsHoleColoredMoneyEffectActive";
inline constexpr const char* REMOTE_IS_HOLE_EFFECT_ACTIVE = "IsHoleEffectActive";
inline constexpr const char* REMOTE_IS_LEVEL_INFO_BUTTON_ACTIVE = "IsLevelInfoButtonActive";
inline constexpr const char* REMOTE_IS_NONLINEAR_PATH_SORTING_ACTIVE = "IsNonlinearPathSortingActive";

}  // namespace pm::RemoteConfigKeys
