/*
 * Holds the built-in booster records and loads the price tables that live in content files. The
 * records are filled by a small helper during static initialisation. LoadDefaultPriceTable reads a
 * file and checks it completely, but hands back text rather than numbers, so built-in tables and
 * remote values go through the same list parser later. DefaultAssetsDirectory supplies the folder
 * when the caller has none of its own.
 */
#include "config/default_config_values.h"

#include <system_error>

#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "platform/services/remote_config_service.h"

namespace pm::DefaultConfigValues {

namespace {

// Fills in what the built-in records share, leaving effect, offer levels and prices to the caller.
// The lists are taken by value and moved into the record.
BoosterRemoteProperties Booster(float effectValue, std::vector<int32_t> offerLevels, std::vector<int32_t> prices) {
    BoosterRemoteProperties record;
    record.IsActive = true;
    record.ShouldShowValueDiff = false;
    record.Duration = 30;
    record.EffectValue = effectValue;
    record.OfferLevels = std::move(offerLevels);
    record.Prices = std::move(prices);
    return record;
}

}  // namespace

// Offer levels are authored by hand: the speed list starts 10, 50, 33 and the all-holes list
// repeats 252; both are kept exactly as tuned.
const BoosterRemoteProperties BOOSTER_SPEED_PROPERTIES =
    Booster(2, {10, 50, 33, 210, 283, 359, 451, 529, 614, 694, 781, 866, 949}, {-1});
const BoosterRemoteProperties BOOSTER_INCOME_PROPERTIES =
    Booster(3, {6, 34, 117, 194, 267, 341, 437, 513, 597, 678, 765, 849, 932}, {-1});
// The only built-in record priced in coins. Prices are indexed by booster level, not by offer, so
// the 26 prices need not match the 13 offer levels; from level 25 upwards PriceAtLevel stays at
// 1628777.
const BoosterRemoteProperties BOOSTER_FEVER_PROPERTIES =
    Booster(2, {14, 70, 153, 230, 301, 377, 474, 549, 633, 714, 801, 885, 968},
            {338,   1670,  2350,  3165,   4263,   5685,   7657,   10314,  13891,  18709,  25198,  33938,   45710,
             61565, 61565, 82919, 111680, 150416, 202589, 272858, 367500, 494969, 666652, 897883, 1209319, 1628777});
const BoosterRemoteProperties BOOSTER_GOLDEN_FISH_PROPERTIES =
    Booster(1, {26,  39,  58,  75,  90,  105, 121, 137, 146, 158, 174, 186, 201, 213, 221, 234, 247, 259, 271, 286,
                298, 306, 319, 332, 344, 357, 370, 382, 394, 409, 421, 429, 442, 455, 466, 479, 492, 504, 516, 531,
                543, 551, 564, 577, 586, 599, 612, 624, 636, 651, 663, 671, 684, 697, 706, 719, 732, 744, 756, 771,
                783, 791, 804, 817, 826, 839, 852, 864, 876, 891, 903, 911, 924, 937, 946, 959, 972, 984, 996},
            {-1});
const BoosterRemoteProperties BOOSTER_POWER_ON_PROPERTIES =
    Booster(2, {22, 101, 184, 261, 334, 405, 502, 580, 661, 747, 832, 917, 999}, {-1});
const BoosterRemoteProperties BOOSTER_EXTRA_HOLE_PROPERTIES = Booster(1, {1}, {-1});
const BoosterRemoteProperties BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES =
    Booster(1, {30,  47,  65,  82,  97,  113, 127, 142, 151, 163, 179, 191, 206, 218, 226, 239, 252, 252, 276, 291,
                303, 311, 324, 352, 252, 349, 362, 252, 252, 399, 414, 426, 434, 447, 252, 471, 484, 252, 252, 521,
                536, 548, 556, 569, 252, 591, 604, 252, 252, 641, 656, 668, 676, 689, 252, 711, 724, 252, 252, 761,
                776, 788, 796, 809, 252, 831, 844, 252, 252, 881, 896, 908, 916, 929, 252, 951, 964, 252, 252},
            {-1});
const BoosterRemoteProperties BOOSTER_AUTO_TAP_PROPERTIES =
    Booster(1, {18, 86, 169, 246, 317, 391, 489, 567, 647, 730, 814, 901, 981}, {-1});

std::string LoadDefaultPriceTable(const std::filesystem::path& assetsDirectory, const char* file) {
    const std::filesystem::path path = assetsDirectory / file;
    // Logs the broken rule and yields the empty text, so each `return fail(...)` both reports and
    // ends the load.
    auto fail = [&](const std::string& rule) {
        LogErrorF("%s: %s; the upgrade falls back to its own table", path.string().c_str(), rule.c_str());
        return std::string();
    };
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) return fail("cannot be read");
    while (!text->empty() && (text->back() == '\n' || text->back() == '\r')) text->pop_back();

    int count = 0;
    int32_t previous = 0;
    size_t start = 0;
    while (true) {
        // For "12,15,19" the pieces start at 0, 3 and 6; the last search finds no comma, and the
        // piece then runs to the end of the text.
        size_t comma = text->find(',', start);
        std::string_view piece =
            std::string_view(*text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::optional<int32_t> price = RemoteConfigService::ParseInteger(piece);
        if (!price || *price <= 0) return fail("price " + std::to_string(count) + " is not a positive 32-bit integer");
        // Equal neighbours fail too: "200,500,500" is refused at price 2, counting from 0. The
        // first price has nothing to be compared with.
        if (count > 0 && *price <= previous)
            return fail("price " + std::to_string(count) + " does not rise above the one before");
        previous = *price;
        ++count;
        // Leaves only after the last piece has been checked and counted, as no comma follows it.
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (count != DEFAULT_PRICE_TABLE_LEVELS)
        return fail("holds " + std::to_string(count) + " prices, not " + std::to_string(DEFAULT_PRICE_TABLE_LEVELS));
    return *text;
}

std::filesystem::path DefaultAssetsDirectory() {
    std::error_code error;
    // The error_code overload reports failure without throwing, so a system lacking this link gets
    // the relative folder instead of an exception.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return "assets";
    return executable.parent_path() / "assets";
}

}  // namespace pm::DefaultConfigValues
