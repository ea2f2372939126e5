#include "config/remote_config_manager.h"

#include <cmath>

#include "config/default_config_values.h"
#include "config/remote_config_keys.h"
#include "platform/base/log.h"
#include "platform/base/number_format.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"

namespace pm {

namespace Keys = RemoteConfigKeys;
namespace Defaults = DefaultConfigValues;

namespace {

// Splits at every ","; empty pieces stay (and then fail to parse).
template <class T, class Parse>
std::optional<std::vector<T>> ParseList(std::string_view text, Parse parse) {
    std::vector<T> list;
    while (true) {
        const size_t comma = text.find(',');
        std::optional<T> value = parse(text.substr(0, comma));
        if (!value) return std::nullopt;
        list.push_back(*value);
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

std::optional<int> ParseIntPiece(std::string_view piece) { return RemoteConfigService::ParseInteger(piece); }

// "." is the decimal point whatever the device's language: the server writes it that way.
std::optional<float> ParseFloatPiece(std::string_view piece) {
    std::optional<double> value = ParseDecimal(piece, NumberCulture::Invariant());
    if (!value) return std::nullopt;
    const float narrowed = static_cast<float>(*value);
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

template <class T, class Parse>
void ReadList(RemoteConfigService* service, const char* key, const std::string& defaultText, std::string& tempValue,
              std::vector<T>& field, Parse parse, const char* what) {
    tempValue = service ? service->GetText(key, defaultText) : defaultText;
    if (auto list = ParseList<T>(tempValue, parse)) {
        field = std::move(*list);
        return;
    }
    // A remote text that is not a list must not cost the player a working price table. An
    // empty default only happens when its content file was broken, which is logged already.
    if (tempValue != defaultText)
        LogWarningF("RemoteConfigManager : \"%s\" is not a list of %s; using the built-in value", key, what);
    field = defaultText.empty() ? std::vector<T>{} : ParseList<T>(defaultText, parse).value_or(std::vector<T>{});
}

}  // namespace

RemoteConfigManager::RemoteConfigManager()
    : mIsSRDebuggerOn(Defaults::DEFAULT_IS_SRDEBUGGER_ON),
      mStartMoney(Defaults::DEFAULT_START_MONEY),
      mNewMapUnlockPrice(Defaults::DEFAULT_NEW_MAP_UNLOCK_PRICE),
      mIncrementalPricesIncome(*ParseList<int>(Defaults::DEFAULT_INCREMENTAL_PRICES_INCOME, ParseIntPiece)),
      mIncrementalPricesSpawnRate(*ParseList<int>(Defaults::DEFAULT_INCREMENTAL_PRICES_SPAWNRATE, ParseIntPiece)),
      mIncrementalValuesIncome(*ParseList<float>(Defaults::DEFAULT_INCREMENTAL_VALUES_INCOME, ParseFloatPiece)),
      mIncrementalValuesSpawnRate(*ParseList<float>(Defaults::DEFAULT_INCREMENTAL_VALUES_SPAWNRATE, ParseFloatPiece)),
      mBoosterSpeedProperties(Defaults::BOOSTER_SPEED_PROPERTIES),
      mBoosterIncomeProperties(Defaults::BOOSTER_INCOME_PROPERTIES),
      mBoosterFeverRemoteProperties(Defaults::BOOSTER_FEVER_PROPERTIES),
      mBoosterGoldenFishProperties(Defaults::BOOSTER_GOLDEN_FISH_PROPERTIES),
      mBoosterPowerProperties(Defaults::BOOSTER_POWER_ON_PROPERTIES),
      mBoosterExtraHoleProperties(Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES),
      mBoosterAllHolesUpgradeProperties(Defaults::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES),
      mBoosterAutoTapProperties(Defaults::BOOSTER_AUTO_TAP_PROPERTIES),
      mIsBannerOn(Defaults::IS_BANNER_ON),
      mIsInterstitialOn(Defaults::IS_INTERSTITIAL_ON),
      mIsResetInterstitialTimerAfterRewarded(Defaults::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED),
      mIsIncrementalRewardedOn(Defaults::IS_INCREMENTAL_REWARDED_ON),
      mDefaultInterstitialTimer(Defaults::DEFAULT_INTERSTITIAL_TIMER),
      mNoThanksTimer(Defaults::NO_THANKS_TIMER),
      mFirstInterstitialTimer(Defaults::FIRST_INTERSTITIAL_TIMER),
      mIsHoleColoredMoneyEffectActive(Defaults::DEFAULT_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE),
      mIsHoleEffectActive(Defaults::DEFAULT_IS_HOLE_EFFECT_ACTIVE),
      mIsLevelInfoButtonActive(Defaults::DEFAULT_IS_LEVEL_INFO_BUTTON_ACTIVE),
      mIsNonlinearPathSortingActive(Defaults::DEFAULT_IS_NONLINEAR_PATH_SORTING_ACTIVE) {}

void RemoteConfigManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    InitializeDebuggingConfigs();
    InitializeIncrementalConfigs();
    InitializeBoosterConfigs();
    InitializeAdConfigs();
    InitializeHoleConfigs();
    InitializeUIConfigs();
    InitializePathConfigs();
}

RemoteConfigService* RemoteConfigManager::Service() { return GetWorld().GetServices().remoteConfig; }

bool RemoteConfigManager::ReadBool(const char* key, bool fallback) {
    RemoteConfigService* service = Service();
    return service ? service->GetBool(key, fallback) : fallback;
}

int RemoteConfigManager::ReadInt(const char* key, int fallback) {
    RemoteConfigService* service = Service();
    return service ? service->GetInt(key, fallback) : fallback;
}

void RemoteConfigManager::ReadIntList(const char* key, const std::string& defaultText, std::vector<int>& field) {
    ReadList<int>(Service(), key, defaultText, tempValue, field, ParseIntPiece, "32-bit integers");
}

void RemoteConfigManager::ReadFloatList(const char* key, const std::string& defaultText, std::vector<float>& field) {
    ReadList<float>(Service(), key, defaultText, tempValue, field, ParseFloatPiece, "numbers");
}

void RemoteConfigManager::ReadBooster(const char* key, const BoosterRemoteProperties& defaultRecord,
                                      BoosterRemoteProperties& field) {
    tempValue = defaultRecord.ToJson();
    RemoteConfigService* service = Service();
    const std::string text = service ? service->GetText(key, tempValue) : tempValue;
    std::string error;
    std::optional<BoosterRemoteProperties> record = BoosterRemoteProperties::FromJson(text, &error);
    if (!record) {
        LogWarningF("RemoteConfigManager : \"%s\" is not a booster record (%s); using the built-in value", key,
                    error.c_str());
        field = defaultRecord;
        return;
    }
    // The booster manager prices an active booster by its last price and shows its button from
    // its first offer level; an active record without them would leave it unpriceable.
    if (!record->IsUsable()) {
        LogWarningF("RemoteConfigManager : \"%s\" is active but has no %s; using the built-in value", key,
                    record->Prices.empty() ? "Prices" : "OfferLevels");
        field = defaultRecord;
        return;
    }
    field = std::move(*record);
}

void RemoteConfigManager::InitializeDebuggingConfigs() {
    mIsSRDebuggerOn = ReadBool(Keys::REMOTE_IS_SRDEBUGGER_ON, Defaults::DEFAULT_IS_SRDEBUGGER_ON);
}

void RemoteConfigManager::InitializeIncrementalConfigs() {
    mStartMoney = ReadInt(Keys::REMOTE_START_MONEY, Defaults::DEFAULT_START_MONEY);
    mNewMapUnlockPrice = ReadInt(Keys::REMOTE_NEW_MAP_UNLOCK_PRICE, Defaults::DEFAULT_NEW_MAP_UNLOCK_PRICE);

    const std::filesystem::path assets = AssetsDirectory.empty() ? Defaults::DefaultAssetsDirectory() : AssetsDirectory;
    ReadIntList(Keys::REMOTE_INCREMENTAL_PRICES_MERGE,
                Defaults::LoadDefaultPriceTable(assets, Defaults::DEFAULT_INCREMENTAL_PRICES_MERGE_FILE),
                mIncrementalPricesMerge);
    ReadIntList(Keys::REMOTE_INCREMENTAL_PRICES_INCOME, std::string(Defaults::DEFAULT_INCREMENTAL_PRICES_INCOME),
                mIncrementalPricesIncome);
    ReadIntList(Keys::REMOTE_INCREMENTAL_PRICES_SPAWNRATE, std::string(Defaults::DEFAULT_INCREMENTAL_PRICES_SPAWNRATE),
                mIncrementalPricesSpawnRate);
    ReadIntList(Keys::REMOTE_INCREMENTAL_PRICES_ADDHOLE,
                Defaults::LoadDefaultPriceTable(assets, Defaults::DEFAULT_INCREMENTAL_PRICES_ADDHOLE_FILE),
                mIncrementalPricesAddHole);
    ReadFloatList(Keys::REMOTE_INCREMENTAL_VALUES_INCOME, std::string(Defaults::DEFAULT_INCREMENTAL_VALUES_INCOME),
                  mIncrementalValuesIncome);
    ReadFloatList(Keys::REMOTE_INCREMENTAL_VALUES_SPAWNRATE,
                  std::string(Defaults::DEFAULT_INCREMENTAL_VALUES_SPAWNRATE), mIncrementalValuesSpawnRate);
}

void RemoteConfigManager::InitializeBoosterConfigs() {
    ReadBooster(Keys::BOOSTER_SPEED_PROPERTIES, Defaults::BOOSTER_SPEED_PROPERTIES, mBoosterSpeedProperties);
    ReadBooster(Keys::BOOSTER_INCOME_PROPERTIES, Defaults::BOOSTER_INCOME_PROPERTIES, mBoosterIncomeProperties);
    ReadBooster(Keys::BOOSTER_FEVER_PROPERTIES, Defaults::BOOSTER_FEVER_PROPERTIES, mBoosterFeverRemoteProperties);
    ReadBooster(Keys::BOOSTER_GOLDEN_FISH_PROPERTIES, Defaults::BOOSTER_GOLDEN_FISH_PROPERTIES,
                mBoosterGoldenFishProperties);
    ReadBooster(Keys::BOOSTER_POWER_PROPERTIES, Defaults::BOOSTER_POWER_ON_PROPERTIES, mBoosterPowerProperties);
    ReadBooster(Keys::BOOSTER_EXTRA_HOLE_PROPERTIES, Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES,
                mBoosterExtraHoleProperties);
    ReadBooster(Keys::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES, Defaults::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES,
                mBoosterAllHolesUpgradeProperties);
    ReadBooster(Keys::BOOSTER_AUTO_TAP_PROPERTIES, Defaults::BOOSTER_AUTO_TAP_PROPERTIES, mBoosterAutoTapProperties);
}

void RemoteConfigManager::InitializeAdConfigs() {
    mIsBannerOn = ReadBool(Keys::IS_BANNER_ON, Defaults::IS_BANNER_ON);
    mIsInterstitialOn = ReadBool(Keys::IS_INTERSTITIAL_ON, Defaults::IS_INTERSTITIAL_ON);
    mDefaultInterstitialTimer = ReadInt(Keys::DEFAULT_INTERSTITIAL_TIMER, Defaults::DEFAULT_INTERSTITIAL_TIMER);
    mNoThanksTimer = ReadInt(Keys::NO_THANKS_TIMER, Defaults::NO_THANKS_TIMER);
    mFirstInterstitialTimer = ReadInt(Keys::FIRST_INTERSTITIAL_TIMER, Defaults::FIRST_INTERSTITIAL_TIMER);
    mIsResetInterstitialTimerAfterRewarded = ReadBool(Keys::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED,
                                                      Defaults::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED);
    mIsIncrementalRewardedOn = ReadBool(Keys::IS_INCREMENTAL_REWARDED_ON, Defaults::IS_INCREMENTAL_REWARDED_ON);
}

void RemoteConfigManager::InitializeHoleConfigs() {
    mIsHoleColoredMoneyEffectActive = ReadBool(Keys::REMOTE_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE,
                                               Defaults::DEFAULT_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE);
    mIsHoleEffectActive = ReadBool(Keys::REMOTE_IS_HOLE_EFFECT_ACTIVE, Defaults::DEFAULT_IS_HOLE_EFFECT_ACTIVE);
}

void RemoteConfigManager::InitializeUIConfigs() {
    mIsLevelInfoButtonActive =
        ReadBool(Keys::REMOTE_IS_LEVEL_INFO_BUTTON_ACTIVE, Defaults::DEFAULT_IS_LEVEL_INFO_BUTTON_ACTIVE);
}

void RemoteConfigManager::InitializePathConfigs() {
    mIsNonlinearPathSortingActive =
        ReadBool(Keys::REMOTE_IS_NONLINEAR_PATH_SORTING_ACTIVE, Defaults::DEFAULT_IS_NONLINEAR_PATH_SORTING_ACTIVE);
}

const std::vector<int>* RemoteConfigManager::GetIncrementalPrices(IncrementalType type) const {
    const std::vector<int>* list = nullptr;
    switch (type) {
        case IncrementalType::HoleAdd: list = &mIncrementalPricesAddHole; break;
        case IncrementalType::DropSpeed: list = &mIncrementalPricesSpawnRate; break;
        case IncrementalType::Income: list = &mIncrementalPricesIncome; break;
        case IncrementalType::Merge: list = &mIncrementalPricesMerge; break;
        default: break;
    }
    return list && !list->empty() ? list : nullptr;
}

const std::vector<float>* RemoteConfigManager::GetIncrementalValues(IncrementalType type) const {
    const std::vector<float>* list = nullptr;
    switch (type) {
        case IncrementalType::DropSpeed: list = &mIncrementalValuesSpawnRate; break;
        case IncrementalType::Income: list = &mIncrementalValuesIncome; break;
        default: break;
    }
    return list && !list->empty() ? list : nullptr;
}

const BoosterRemoteProperties* RemoteConfigManager::GetBoosterRemoteProperties(BoosterType type) const {
    switch (type) {
        case BoosterType::SpeedUp: return &mBoosterSpeedProperties;
        case BoosterType::Income: return &mBoosterIncomeProperties;
        case BoosterType::GoldenFish: return &mBoosterGoldenFishProperties;
        case BoosterType::AllHole: return &mBoosterAllHolesUpgradeProperties;
        case BoosterType::ExtraHole: return &mBoosterExtraHoleProperties;
        case BoosterType::Power: return &mBoosterPowerProperties;
        case BoosterType::Fever: return &mBoosterFeverRemoteProperties;
        case BoosterType::AutoTap: return &mBoosterAutoTapProperties;
        default: break;
    }
    LogError("THERE IS NO BOOSTER REMOTE PROPERTIES WITH GIVEN BOOSTER TYPE");
    return nullptr;
}

}  // namespace pm
