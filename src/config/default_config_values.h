// DefaultConfigValues: the built-in value of every remote setting, used whenever the service has
// none for a key (or sends one that cannot be read).
//
// Price and value tables are texts in the remote format: decimal numbers separated by ",",
// level 0 first. The two long hand-tuned tables (add hole, merge; 483 levels each) are content
// files under the assets directory; every other default is a compile-time constant.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "boosters/booster_type.h"
#include "config/booster_remote_properties.h"

namespace pm::DefaultConfigValues {

inline constexpr bool DEFAULT_IS_SRDEBUGGER_ON = false;

inline constexpr int DEFAULT_START_MONEY = 100;
inline constexpr int DEFAULT_NEW_MAP_UNLOCK_PRICE = 10000;

inline constexpr bool IS_BANNER_ON = true;
inline constexpr bool IS_INTERSTITIAL_ON = true;
inline constexpr bool IS_RESET_INTERSTITIAL_TIMER_AFTER_REWARDED = true;
inline constexpr bool IS_INCREMENTAL_REWARDED_ON = true;
inline constexpr int DEFAULT_INTERSTITIAL_TIMER = 90;  // seconds between interstitials
inline constexpr int NO_THANKS_TIMER = 0;              // seconds before "no thanks" shows
inline constexpr int FIRST_INTERSTITIAL_TIMER = 150;   // seconds of play before the first one

inline constexpr bool DEFAULT_IS_HOLE_COLORED_MONEY_EFFECT_ACTIVE = false;
inline constexpr bool DEFAULT_IS_HOLE_EFFECT_ACTIVE = false;
inline constexpr bool DEFAULT_IS_LEVEL_INFO_BUTTON_ACTIVE = false;
inline constexpr bool DEFAULT_IS_NONLINEAR_PATH_SORTING_ACTIVE = false;

namespace detail {

// A table text built by the compiler.
struct TableText {
    char chars[1024]{};
    size_t length = 0;

    constexpr void Put(char c) { chars[length++] = c; }
    constexpr void PutInteger(long long value) {
        char digits[20]{};
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0);
        while (count > 0) Put(digits[--count]);
    }
    // `scaled` / 10^decimals without trailing zeros: (975, 2) -> "9.75", (900, 2) -> "9".
    constexpr void PutFixed(long long scaled, int decimals) {
        long long unit = 1;
        for (int i = 0; i < decimals; ++i) unit *= 10;
        PutInteger(scaled / unit);
        long long rest = scaled % unit;
        if (rest == 0) return;
        Put('.');
        while (rest > 0) {
            unit /= 10;
            Put(static_cast<char>('0' + rest / unit));
            rest %= unit;
        }
    }
    constexpr std::string_view View() const { return {chars, length}; }
};

// Growth of the income upgrade price at step j (price j = price j-1 x growth).
constexpr double IncomePriceGrowth(int step) {
    if (step <= 3) return 2.5;
    if (step <= 6) return 1.5;
    if (step <= 11) return 1.2;
    if (step <= 15) return 1.15;
    if (step <= 26) return 1.1;
    if (step <= 38) return 1.05;
    if (step <= 47) return 1.03;
    if (step <= 66) return 1.02;
    return 1.01;
}

// 200 x growth 1 x ... x growth k in double precision, each rounded half up.
constexpr TableText IncomePrices() {
    TableText text;
    double price = 200.0;
    text.PutInteger(200);
    for (int step = 1; step <= 96; ++step) {
        price *= IncomePriceGrowth(step);
        text.Put(',');
        text.PutInteger(static_cast<long long>(price + 0.5));
    }
    return text;
}

// 1.3 + 0.3 k, k = 0 ... 96, counted in tenths so every entry is exact.
constexpr TableText IncomeValues() {
    TableText text;
    for (int k = 0; k <= 96; ++k) {
        if (k > 0) text.Put(',');
        text.PutFixed(13 + 3 * k, 1);
    }
    return text;
}

// 10 - 0.25 k, k = 0 ... 18, counted in hundredths.
constexpr TableText SpawnRateValues() {
    TableText text;
    for (int k = 0; k <= 18; ++k) {
        if (k > 0) text.Put(',');
        text.PutFixed(1000 - 25 * k, 2);
    }
    return text;
}

inline constexpr TableText kIncomePrices = IncomePrices();
inline constexpr TableText kIncomeValues = IncomeValues();
inline constexpr TableText kSpawnRateValues = SpawnRateValues();

}  // namespace detail

// Drop-speed upgrade price by level (19 levels).
inline constexpr std::string_view DEFAULT_INCREMENTAL_PRICES_SPAWNRATE =
    "200,500,1250,3125,4688,7031,10547,12656,15188,18225,21870,26244,30181,34708,39914,45901,"
    "50491,55540,61094";
// Income upgrade price by level (97 levels); its first 19 equal the drop-speed prices.
inline constexpr std::string_view DEFAULT_INCREMENTAL_PRICES_INCOME = detail::kIncomePrices.View();
// Seconds between two pixel objects of a spawner, by drop-speed level: 10, 9.75, ..., 5.5.
inline constexpr std::string_view DEFAULT_INCREMENTAL_VALUES_SPAWNRATE = detail::kSpawnRateValues.View();
// Income per cube multiplier by income level: 1.3, 1.6, ..., 30.1.
inline constexpr std::string_view DEFAULT_INCREMENTAL_VALUES_INCOME = detail::kIncomeValues.View();

// The add-hole and merge tables, relative to the assets directory (written by
// tools/generate_price_tables.py).
inline constexpr const char* DEFAULT_INCREMENTAL_PRICES_ADDHOLE_FILE = "config/default_prices_add_hole.txt";
inline constexpr const char* DEFAULT_INCREMENTAL_PRICES_MERGE_FILE = "config/default_prices_merge.txt";
inline constexpr int DEFAULT_PRICE_TABLE_LEVELS = 483;

// The text of a default price table file, checked: one line of DEFAULT_PRICE_TABLE_LEVELS
// positive 32-bit prices that rise level by level. When the file is missing or breaks a rule:
// "" and one error line naming the file and the rule.
std::string LoadDefaultPriceTable(const std::filesystem::path& assetsDirectory, const char* file);

// "assets" next to the running executable (build/<preset>/assets, where the build copies it; the
// test binary sits in the same directory); "assets" in the working directory when the
// executable's location is unknown.
std::filesystem::path DefaultAssetsDirectory();

// Built-in booster records: all active, no value diff, 30 seconds. Defined at start-up; read
// them from code that runs in main() or later, never from another static initialiser.
extern const BoosterRemoteProperties BOOSTER_SPEED_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_INCOME_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_FEVER_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_GOLDEN_FISH_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_POWER_ON_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_EXTRA_HOLE_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES;
extern const BoosterRemoteProperties BOOSTER_AUTO_TAP_PROPERTIES;

}  // namespace pm::DefaultConfigValues
