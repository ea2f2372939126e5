/*
 * Fills every remote setting from the remote config service, or from its built-in value when the
 * service has none or sends a bad one. One table, Settings(), ties each key to its default, range
 * and member, and the rest of the code walks that table. The constructor applies the compiled-in
 * defaults and links upgrade kinds to their lists; Initialize then reads every row, loading the
 * content-file tables on the way. Getters hand out pointers into this object, so file-based price
 * lists are reported as null until Initialize has run.
 */
#include "config/remote_config_manager.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "config/default_config_values.h"
#include "config/remote_config_keys.h"
#include "platform/base/assert.h"
#include "platform/base/log.h"
#include "platform/base/number_format.h"
#include "platform/services/remote_config_service.h"
#include "platform/world/world.h"

namespace pm {

namespace Keys = RemoteConfigKeys;
namespace Defaults = DefaultConfigValues;

namespace {

using M = RemoteConfigManager;

// A double holds every 32-bit integer exactly, so integer settings can share the double-based
// range check without rounding.
constexpr double kIntMax = std::numeric_limits<int32_t>::max();

// Sane ranges. Prices and coin amounts may be zero (a designer may make something free), never
// negative. Timers count seconds from now and cannot run backwards.
constexpr RemoteRange kCoins{0, kIntMax};
constexpr RemoteRange kSeconds{0, kIntMax};
// Seconds between two pixel objects of a spawner: zero would produce without limit.
constexpr RemoteRange kSpawnSeconds{0.1, 3600};
// Income per cube multiplier: the tuned table ends at 30.1; a million times the base income is
// far past any design and keeps money-per-second figures finite.
constexpr RemoteRange kIncomeMultiplier{0, 1e6};

// Booleans share builtInNumber with integers, stored as 1 or 0; ApplyBuiltIn turns them back with
// a test against zero.
RemoteSetting Bool(const char* key, bool builtIn, bool M::*field) {
    RemoteSetting row(key, field);
    row.builtInNumber = builtIn ? 1.0 : 0.0;
    return row;
}
RemoteSetting Int(const char* key, int builtIn, RemoteRange range, int M::*field) {
    RemoteSetting row(key, field);
    row.builtInNumber = builtIn;
    row.range = range;
    return row;
}
template <class T>
RemoteSetting List(const char* key, std::string_view builtIn, RemoteRange range, std::vector<T> M::*field) {
    RemoteSetting row(key, field);
    row.builtInText = builtIn;
    row.range = range;
    return row;
}
// Fixes the element type, so pairing an integer table with a float member does not compile.
RemoteSetting IntList(const char* key, std::string_view builtIn, RemoteRange range, std::vector<int> M::*field) {
    return List(key, builtIn, range, field);
}
RemoteSetting FloatList(const char* key, std::string_view builtIn, RemoteRange range, std::vector<float> M::*field) {
    return List(key, builtIn, range, field);
}
// The built-in text stays empty and builtInFile is set instead. That pointer is what makes the
// constructor skip the row and Read load the file.
RemoteSetting IntListInFile(const char* key, const char* file, RemoteRange range, std::vector<int> M::*field) {
    RemoteSetting row = List(key, {}, range, field);
    row.builtInFile = file;
    return row;
}
// Keeps the address of the record, not a copy, so `builtIn` must outlive the table. It is
// dereferenced when defaults are applied, which is why no manager may be constructed before the
// built-in records are initialised.
RemoteSetting Booster(const char* key, const BoosterRemoteProperties& builtIn, BoosterRemoteProperties M::*field) {
    RemoteSetting row(key, field);
    row.builtInRecord = &builtIn;
    return row;
}

// Splits at every ","; empty pieces stay (and then fail to parse).
template <class T, class Parse>
std::optional<std::vector<T>> ParseList(std::string_view text, Parse parse) {
    std::vector<T> list;
    while (true) {
        const size_t comma = text.find(',');
        // Without a comma, substr(0, npos) takes all that is left. One bad piece rejects the whole
        // list, so a caller never gets a shortened table whose levels have shifted.
        std::optional<T> value = parse(text.substr(0, comma));
        if (!value) return std::nullopt;
        list.push_back(*value);
        // Must return before remove_prefix: npos + 1 wraps to 0, which would remove nothing and
        // parse the same piece forever.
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
    // A valid double such as 1e39 does not fit a float and turns infinite, so it is refused here.
    if (!std::isfinite(narrowed)) return std::nullopt;
    return narrowed;
}

template <class T>
std::optional<std::vector<T>> ParseListOf(std::string_view text) {
    // The element type picks the piece parser at compile time; any type but int takes the float
    // branch.
    if constexpr (std::is_same_v<T, int>)
        return ParseList<int>(text, ParseIntPiece);
    else
        return ParseList<float>(text, ParseFloatPiece);
}

// A number for a log line: 0.1, 2147483647, 1e+38.
std::string Shown(double value) {
    char text[32];
    // Ten significant digits show 2147483647 in full, where plain %g would round it to
    // 2.14748e+09.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

// Both ends belong to the range, and NaN is always outside. A spawn time of "0.1" passes its lower
// limit of 0.1 because the nearest float lies slightly above it.
bool InRange(double value, RemoteRange range) { return value >= range.min && value <= range.max; }

// The start of a remote text for a log line: a bad value may be megabytes long.
std::string Excerpt(std::string_view text) {
    constexpr size_t kMaxShown = 40;
    return text.size() <= kMaxShown ? std::string(text) : std::string(text.substr(0, kMaxShown)) + "...";
}

// `why` continues the sentence after the key, as in: "StartMoney" = -5 is outside 0 .. 2147483647;
// using the built-in value. This only logs; the caller still has to apply the default.
void WarnBuiltIn(const char* key, const std::string& why) {
    LogWarningF("RemoteConfigManager : \"%s\" %s; using the built-in value", key, why.c_str());
}

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. It stores member pointers rather than addresses, so one table serves any manager
// instance. A new setting needs a row here to be read at all, and the compiler cannot notice a key
// paired with the wrong member of the same type.
std::span<const RemoteSetting> RemoteConfigManager::Settings() {
    // clang-format off
    static const RemoteSetting kSettings[] = {
        // Debugging
        Bool(Keys::REMOTE_IS_SRDEBUGGER_ON, Defaults::DEFAULT_IS_SRDEBUGGER_ON, &M::mIsSRDebuggerOn),
        // Upgrades
        Int(Keys::REMOTE_START_MONEY, Defaults::DEFAULT_START_MONEY, kCoins, &M::mStartMoney),
        Int(Keys::REMOTE_NEW_MAP_UNLOCK_PRICE, Defaults::DEFAULT_NEW_MAP_UNLOCK_PRICE, kCoins, &M::mNewMapUnlockPrice),
        IntListInFile(Keys::REMOTE_INCREMENTAL_PRICES_MERGE, Defaults::DEFAULT_INCREMENTAL_PRICES_MERGE_FILE, kCoins, &M::mIncrementalPricesMerge),
        IntList(Keys::REMOTE_INCREMENTAL_PRICES_INCOME, Defaults::DEFAULT_INCREMENTAL_PRICES_INCOME, kCoins, &M::mIncrementalPricesIncome),
        IntList(Keys::REMOTE_INCREMENTAL_PRICES_SPAWNRATE, Defaults::DEFAULT_INCREMENTAL_PRICES_SPAWNRATE, kCoins, &M::mIncrementalPricesSpawnRate),
        IntListInFile(Keys::REMOTE_INCREMENTAL_PRICES_ADDHOLE, Defaults::DEFAULT_INCREMENTAL_PRICES_ADDHOLE_FILE, kCoins, &M::mIncrementalPricesAddHole),
        FloatList(Keys::REMOTE_INCREMENTAL_VALUES_INCOME, Defaults::DEFAULT_INCREMENTAL_VALUES_INCOME, kIncomeMultiplier, &M::mIncrementalValuesIncome),
        FloatList(Keys::REMOTE_INCREMENTAL_VALUES_SPAWNRATE, Defaults::DEFAULT_INCREMENTAL_VALUES_SPAWNRATE, kSpawnSeconds, &M::mIncrementalValuesSpawnRate),
        // Boosters
        Booster(Keys::BOOSTER_SPEED_PROPERTIES, Defaults::BOOSTER_SPEED_PROPERTIES, &M::mBoosterSpeedProperties),
        Booster(Keys::BOOSTER_INCOME_PROPERTIES, Defaults::BOOSTER_INCOME_PROPERTIES, &M::mBoosterIncomeProperties),
        Booster(Keys::BOOSTER_FEVER_PROPERTIES, Defaults::BOOSTER_FEVER_PROPERTIES, &M::mBoosterFeverRemoteProperties),
        Booster(Keys::BOOSTER_GOLDEN_FISH_PROPERTIES, Defaults::BOOSTER_GOLDEN_FISH_PROPERTIES, &M::mBoosterGoldenFishProperties),
        Booster(Keys::BOOSTER_POWER_PROPERTIES, Defaults::BOOSTER_POWER_ON_PROPERTIES, &M::mBoosterPowerProperties),
        Booster(Keys::BOOSTER_EXTRA_HOLE_PROPERTIES, Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES, &M::mBoosterExtraHoleProperties),
        Booster(Keys::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES, Defaults::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES, &M::mBoosterAllHolesUpgradeProperties),
        Booster(Keys::BOOSTER_AUTO_TAP_PROPERTIES, Defaults::BOOSTER_AUTO_TAP_PROPERTIES, &M::mBoosterAutoTapProperties),
        // Ads
        Bool(Keys::IS_BANNER_ON, Defaults::IS_BANNER_ON, &M::mIsBannerOn),
        Bool(Keys::IS_INTERSTITIAL_ON, Defaults::IS_INTERSTITIAL_ON, &M::mIsInterstitialOn),
        Int(Keys::DEFAULT_INTERSTITIAL_TIMER, Defaults::DEFAULT_INTERSTITIAL_TIMER, kSeconds, &M::mDefaultInterstitialTimer),
        Int(Keys::NO_THANKS_TIMER, Defaults::NO_THANKS_TIMER, kSeconds, &M::mNoThanksTimer),
        Int(Keys::FIRST_INTERSTITIAL_TIMER, Defaults::FIRST_INTERSTITIAL_TIMER, kSeconds, &M::mFirstInterstitialTimer),
        Bool(Keys::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED, Defaults::IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED, &M::mIsResetInterstitialTimerAfterRewarded),
        Bool(Keys::IS_INCREMENTAL_REWARDED_ON, Defaults::IS_INCREMENTAL_REWARDED_ON, &M::mIsIncrementalRewardedOn),
        // Holes
        Bool(Keys::REMOTE_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE, Defaults::DEFAULT_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE, &M::mIsHoleColoredMoneyEffectActive),
        Bool(Keys::REMOTE_IS_HOLE_EFFECT_ACTIVE, Defaults::DEFAULT_IS_HOLE_EFFECT_ACTIVE, &M::mIsHoleEffectActive),
        // UI
        Bool(Keys::REMOTE_IS_LEVEL_INFO_BUTTON_ACTIVE, Defaults::DEFAULT_IS_LEVEL_INFO_BUTTON_ACTIVE, &M::mIsLevelInfoButtonActive),
        // Paths
        Bool(Keys::REMOTE_IS_NONLINEAR_PATH_SORTING_ACTIVE, Defaults::DEFAULT_IS_NONLINEAR_PATH_SORTING_ACTIVE, &M::mIsNonlinearPathSortingActive),
    };
    // clang-format on
    return kSettings;
}

// Compares the characters of the key, not its address, and is case-sensitive. Null when no row has
// that key.
const RemoteSetting* RemoteConfigManager::FindSetting(std::string_view key) {
    for (const RemoteSetting& row : Settings()) {
        if (key == row.key) return &row;
    }
    return nullptr;
}

RemoteConfigManager::RemoteConfigManager() {
    // Content-file tables stay empty until Initialize knows the assets directory.
    for (const RemoteSetting& row : Settings()) {
        // builtInText is empty for rows that are not lists, and ApplyBuiltIn ignores it for them.
        if (!row.builtInFile) ApplyBuiltIn(row, std::string(row.builtInText));
    }
    // The remote lists of each upgrade kind, found once by their keys.
    for (const IncrementalKind& kind : IncrementalKinds()) {
        // The type of `out` decides which kind of list is expected: a pointer to an int list for
        // prices, to a float list for values.
        auto listOf = [](const char* key, auto& out) {
            // A null key means the upgrade kind has no such list; its slot is left alone, and the
            // getters report null for an unset slot.
            const RemoteSetting* row = key ? FindSetting(key) : nullptr;
            using Member = std::decay_t<decltype(out)>;
            PM_ASSERT(!key || (row && std::holds_alternative<Member>(row->field)));
            // Tested again apart from the assertion, because std::get throws when the row holds
            // another type.
            if (row && std::holds_alternative<Member>(row->field)) out = std::get<Member>(row->field);
        };
        listOf(kind.pricesKey, mPricesByKind[static_cast<size_t>(kind.type)]);
        listOf(kind.valuesKey, mValuesByKind[static_cast<size_t>(kind.type)]);
    }
}

// Replaces the constructor's defaults with the final values. A directory set in AssetsDirectory
// beforehand wins over the one found next to the executable.
void RemoteConfigManager::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    const std::filesystem::path assets = AssetsDirectory.empty() ? Defaults::DefaultAssetsDirectory() : AssetsDirectory;
    for (const RemoteSetting& row : Settings()) Read(row, assets);
}

// May be null; Read treats a missing service like a service that has no keys.
RemoteConfigService* RemoteConfigManager::Service() { return GetWorld().GetServices().remoteConfig; }

// The list text comes from the caller because a content-file table is not stored in its row.
// Booleans, numbers and booster records take their default from the row and ignore `listText`.
void RemoteConfigManager::ApplyBuiltIn(const RemoteSetting& row, const std::string& listText) {
    // The row's variant holds a pointer to a member, and its type selects the branch at compile
    // time, so each branch only has to be valid for its own field type.
    std::visit(
        [&](auto member) {
            auto& field = this->*member;
            using F = std::decay_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>) {
                field = row.builtInNumber != 0;
            } else if constexpr (std::is_same_v<F, int>) {
                field = static_cast<int>(row.builtInNumber);
            } else if constexpr (std::is_same_v<F, BoosterRemoteProperties>) {
                field = *row.builtInRecord;
            } else {
                // An empty file table only happens when its content file is broken, which its
                // loader has logged already.
                field = listText.empty() ? F{} : ParseListOf<typename F::value_type>(listText).value_or(F{});
            }
        },
        row.field);
}

// Works in three steps: prepare the built-in value, take it silently if the service has nothing
// for the key, otherwise parse and check the remote text. Each successful branch stores the value
// and returns; a failing one logs a warning and drops through to the built-in value at the end.
// The field is never left half updated.
void RemoteConfigManager::Read(const RemoteSetting& row, const std::filesystem::path& assets) {
    RemoteConfigService* service = Service();
    std::visit(
        [&](auto member) {
            auto& field = this->*member;
            using F = std::decay_t<decltype(field)>;
            // The built-in text of a list (read once: a content file logs its own faults) or a
            // booster record; tempValue holds the last text fetched, as the service's default.
            std::string builtInList;
            if constexpr (std::is_same_v<F, BoosterRemoteProperties>) {
                // Booleans and integers do not touch tempValue, so after a full pass it still
                // belongs to the last list or record read.
                tempValue = row.builtInRecord->ToJson();
            } else if constexpr (std::is_same_v<F, std::vector<int>> || std::is_same_v<F, std::vector<float>>) {
                // The content file is loaded even when the service has the key, since its text is
                // also the fallback if the remote list turns out to be bad.
                builtInList = row.builtInFile ? Defaults::LoadDefaultPriceTable(assets, row.builtInFile)
                                              : std::string(row.builtInText);
                tempValue = builtInList;
            }
            // An absent key is a normal case, so nothing is logged here.
            if (!service || !service->Has(row.key)) {
                ApplyBuiltIn(row, builtInList);
                return;
            }
            const std::string text = service->GetText(row.key, {});
            if constexpr (std::is_same_v<F, bool>) {
                if (std::optional<bool> value = RemoteConfigService::ParseBoolean(text)) {
                    field = *value;
                    return;
                }
                WarnBuiltIn(row.key, "is not true or false (\"" + Excerpt(text) + "\")");
            } else if constexpr (std::is_same_v<F, int>) {
                std::optional<int32_t> value = RemoteConfigService::ParseInteger(text);
                // Parsing and range are tested together, but the warning below tells them apart:
                // "-5" for StartMoney is reported as outside its range, "abc" as not an integer.
                if (value && InRange(*value, row.range)) {
                    field = *value;
                    return;
                }
                WarnBuiltIn(row.key, value ? "= " + std::to_string(*value) + " is outside " + Shown(row.range.min) +
                                                 " .. " + Shown(row.range.max)
                                           : "is not a 32-bit integer (\"" + Excerpt(text) + "\")");
            } else if constexpr (std::is_same_v<F, BoosterRemoteProperties>) {
                tempValue = text;
                std::string error;
                // The checks below run from form to content, and only the first problem is
                // reported. Missing lists matter only for an active booster: the text "{}" is
                // accepted and gives an inactive record, while {"IsActive":true,"OfferLevels":[5]}
                // is refused for having no Prices.
                std::optional<BoosterRemoteProperties> record = BoosterRemoteProperties::FromJson(text, &error);
                // The booster manager prices an active booster by its last price and shows its
                // button from its first offer level; an active record without them would leave it
                // unpriceable.
                if (record && !record->IsUsable())
                    error = std::string("is active but has no ") + (record->Prices.empty() ? "Prices" : "OfferLevels");
                else if (record && record->OutOfRangeMember())
                    error = std::string("has ") + record->OutOfRangeMember() + " out of range";
                else if (record) {
                    // `record` is not used after the move, as the function returns straight away.
                    field = std::move(*record);
                    return;
                } else
                    error = "is not a booster record (" + error + ")";
                WarnBuiltIn(row.key, error);
            } else {
                using T = typename F::value_type;
                tempValue = text;
                std::optional<F> list = ParseListOf<T>(text);
                // Becomes the index of the first entry out of range, or the list's size when all
                // are inside. For the prices "200,-5,400" it stops at 1, and the warning says: has
                // entry 1 = -5 outside 0 .. 2147483647.
                size_t bad = 0;
                while (list && bad < list->size() && InRange((*list)[bad], row.range)) ++bad;
                if (list && bad == list->size()) {
                    // A list is taken whole or not at all; good remote entries are never mixed
                    // with built-in ones, which would break the order of the levels.
                    field = std::move(*list);
                    return;
                }
                if (!list)
                    WarnBuiltIn(row.key, std::string("is not a list of ") +
                                             (std::is_same_v<T, int> ? "32-bit integers" : "numbers"));
                else
                    WarnBuiltIn(row.key, "has entry " + std::to_string(bad) + " = " + Shown((*list)[bad]) +
                                             " outside " + Shown(row.range.min) + " .. " + Shown(row.range.max));
            }
            // Reached only after one of the warnings above, because every accepted value has
            // already returned.
            ApplyBuiltIn(row, builtInList);
        },
        row.field);
}

// Null when the kind has no price list, the list is empty or the type is outside the table, so a
// non-null result has at least one entry. The pointer refers to this manager's own list: it must
// not outlive the manager, and Initialize may replace the contents.
const std::vector<int>* RemoteConfigManager::GetIncrementalPrices(IncrementalType type) const {
    // A negative enum value turns into a huge index here, so the single upper-bound test also
    // catches it.
    const auto i = static_cast<size_t>(type);
    if (i >= mPricesByKind.size() || !mPricesByKind[i]) return nullptr;
    const std::vector<int>& list = this->*mPricesByKind[i];
    return list.empty() ? nullptr : &list;
}

// Follows the same rules as GetIncrementalPrices. The two are looked up separately, so a kind may
// have prices and yet get null here.
const std::vector<float>* RemoteConfigManager::GetIncrementalValues(IncrementalType type) const {
    const auto i = static_cast<size_t>(type);
    if (i >= mValuesByKind.size() || !mValuesByKind[i]) return nullptr;
    const std::vector<float>& list = this->*mValuesByKind[i];
    return list.empty() ? nullptr : &list;
}

// The record is returned whether or not the booster is active, so callers must look at IsActive
// themselves. A new booster type needs its own case here as well as a row in Settings().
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
    // Reached for a type without a case above; callers must be ready for the null.
    LogError("THERE IS NO BOOSTER REMOTE PROPERTIES WITH GIVEN BOOSTER TYPE");
    return nullptr;
}

}  // namespace pm
