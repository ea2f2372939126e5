// The built-in tables: every entry the designers fixed, the lengths, and the shape of the two
// hand-tuned curves read from the content files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "config/default_config_values.h"
#include "platform/base/number_format.h"
#include "platform/services/remote_config_service.h"

using namespace pm;
namespace Defaults = pm::DefaultConfigValues;

namespace {

// Splits the built-in price and value texts at their commas and compares them with listed entries,
// growth rules and neighbouring ratios. The spawn-rate and income tables come from constants,
// while the add-hole and merge tables are loaded from the assets directory by FileTable; both
// kinds of price go through Prices. Booster records are checked as objects, through their JSON and
// through PriceAtLevel. The size assertions come before indexing and slicing, which do no range
// checks of their own.
std::vector<std::string> Pieces(std::string_view text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        // For the last piece npos is passed on as the count, which takes the rest of the text.
        // Empty pieces are kept: a trailing comma yields one more, empty piece, which Prices then
        // reports.
        pieces.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

std::vector<long long> Prices(std::string_view text) {
    std::vector<long long> prices;
    for (const std::string& piece : Pieces(text)) {
        auto value = RemoteConfigService::ParseInteger(piece);
        EXPECT_TRUE(value) << "\"" << piece << "\"";
        // A piece that is not an integer fails the test but still adds a 0, so later entries keep
        // their index and their own comparisons stay meaningful.
        prices.push_back(value.value_or(0));
    }
    return prices;
}

// Needs from + count to be within the list: going past the end is undefined, so callers assert the
// size first.
std::vector<long long> Slice(const std::vector<long long>& all, size_t from, size_t count) {
    return {all.begin() + from, all.begin() + from + count};
}

// The assets directory the build copies next to the test binary.
std::vector<long long> FileTable(const char* file) {
    std::string text = Defaults::LoadDefaultPriceTable(Defaults::DefaultAssetsDirectory(), file);
    EXPECT_FALSE(text.empty()) << file << " under " << Defaults::DefaultAssetsDirectory();
    // A missing table returns an empty list without being parsed, which would add a second,
    // misleading failure for an empty piece. The caller's size assertion then ends its test.
    return text.empty() ? std::vector<long long>{} : Prices(text);
}

}  // namespace

TEST(ConfigDefaultTables, DropSpeedAndIncomePricesMatchEveryListedEntry) {
    const std::vector<long long> spawn = Prices(Defaults::DEFAULT_INCREMENTAL_PRICES_SPAWNRATE);
    const std::vector<long long> listed = {200,   500,   1250,  3125,  4688,  7031,  10547, 12656, 15188, 18225,
                                           21870, 26244, 30181, 34708, 39914, 45901, 50491, 55540, 61094};
    EXPECT_EQ(spawn, listed);

    const std::vector<long long> income = Prices(Defaults::DEFAULT_INCREMENTAL_PRICES_INCOME);
    ASSERT_EQ(income.size(), 97u);
    // The first 19 income prices are the whole spawn-rate table.
    EXPECT_EQ(Slice(income, 0, 19), listed);
    EXPECT_EQ(Slice(income, 94, 3), (std::vector<long long>{590676, 596583, 602549}));
    // Every entry against the rule, worked out here at run time in double precision.
    const double growth[][3] = {{1, 3, 2.5},    {4, 6, 1.5},    {7, 11, 1.2},   {12, 15, 1.15}, {16, 26, 1.1},
                                {27, 38, 1.05}, {39, 47, 1.03}, {48, 66, 1.02}, {67, 96, 1.01}};
    // The price is carried unrounded and rounded only for the comparison. Level 4 is 3125 * 1.5 =
    // 4687.5, listed as 4688, and level 5 is 7031.25, listed as 7031; going on from the rounded
    // 4688 would give 7032.
    double price = 200;
    for (int k = 1; k <= 96; ++k) {
        for (const auto& g : growth)
            if (k >= g[0] && k <= g[1]) price *= g[2];
        EXPECT_EQ(income[k], static_cast<long long>(std::floor(price + 0.5))) << "level " << k;
    }
}

TEST(ConfigDefaultTables, ValueTablesAreWrittenWithoutTrailingZeros) {
    // The culture is fixed because a decimal comma would be taken for the separator between
    // entries.
    const NumberCulture invariant = NumberCulture::Invariant();
    const std::vector<std::string> income = Pieces(Defaults::DEFAULT_INCREMENTAL_VALUES_INCOME);
    ASSERT_EQ(income.size(), 97u);
    // The format drops trailing zeros: entry 9 is 1.3 + 2.7, written 4 and not 4.0.
    for (int k = 0; k < 97; ++k) EXPECT_EQ(income[k], FormatNumber(1.3 + 0.3 * k, "0.##", invariant)) << k;
    EXPECT_EQ(income[9], "4");
    EXPECT_EQ(income[29], "10");
    EXPECT_EQ(income[96], "30.1");

    const std::vector<std::string> spawn = Pieces(Defaults::DEFAULT_INCREMENTAL_VALUES_SPAWNRATE);
    ASSERT_EQ(spawn.size(), 19u);
    // The values fall by 0.25 a level, from 10 at level 0 to 10 - 4.5 = 5.5 at level 18.
    for (int k = 0; k < 19; ++k) EXPECT_EQ(spawn[k], FormatNumber(10 - 0.25 * k, "0.##", invariant)) << k;
    EXPECT_EQ(spawn[1], "9.75");
    EXPECT_EQ(spawn[4], "9");
    EXPECT_EQ(spawn[18], "5.5");
}

TEST(ConfigDefaultTables, AddHolePricesMatchEveryListedEntryAndTheirGrowth) {
    const std::vector<long long> p = FileTable(Defaults::DEFAULT_INCREMENTAL_PRICES_ADDHOLE_FILE);
    ASSERT_EQ(p.size(), 483u);
    EXPECT_EQ(Slice(p, 0, 20), (std::vector<long long>{100,  150,  225,  338,  506,  582,  670,  770,  885,  1018,
                                                       1090, 1166, 1247, 1335, 1428, 1528, 1574, 1621, 1670, 1720}));
    EXPECT_EQ(p[100], 5857);
    EXPECT_EQ(p[200], 25960);
    EXPECT_EQ(p[300], 115055);
    EXPECT_EQ(p[400], 509930);
    EXPECT_EQ(Slice(p, 480, 3), (std::vector<long long>{1678007, 1703177, 1728724}));
    // The early levels climb faster, for example 1670 to 1720 at level 19, about 3 %, so the
    // steady 1.5 % is checked only from level 22. The tolerance leaves room for prices being whole
    // numbers.
    for (size_t level = 22; level < p.size(); ++level) {
        const double step = double(p[level]) / double(p[level - 1]);
        EXPECT_NEAR(step, 1.015, 0.0015) << "level " << level;
    }
}

TEST(ConfigDefaultTables, MergePricesMatchEveryListedEntryAndTheirGrowth) {
    const std::vector<long long> p = FileTable(Defaults::DEFAULT_INCREMENTAL_PRICES_MERGE_FILE);
    ASSERT_EQ(p.size(), 483u);
    EXPECT_EQ(Slice(p, 0, 20), (std::vector<long long>{338,  670,  1018, 1247, 1372, 1509, 1660, 1826, 1918, 2014,
                                                       2114, 2220, 2331, 2366, 2401, 2437, 2474, 2504, 2534, 2564}));
    EXPECT_EQ(p[100], 6032);
    EXPECT_EQ(p[200], 16526);
    EXPECT_EQ(p[300], 46967);
    EXPECT_EQ(p[400], 133481);
    EXPECT_EQ(Slice(p, 480, 3), (std::vector<long long>{307836, 310915, 314335}));
    for (size_t level = 20; level < p.size(); ++level) {
        const double step = double(p[level]) / double(p[level - 1]);
        // Past level 150 the factor alternates: level 481 is odd and 310915 / 307836 is about
        // 1.010, while level 482 is even and 314335 / 310915 is about 1.011.
        const double expected = level <= 60 ? 1.011 : level <= 150 ? 1.010 : (level % 2 ? 1.010 : 1.011);
        EXPECT_NEAR(step, expected, 0.0012) << "level " << level;
    }
}

TEST(ConfigDefaultTables, BoosterRecordsKeepTheirAuthoredShapeAndSurviveTheirJson) {
    const BoosterRemoteProperties* all[] = {
        &Defaults::BOOSTER_SPEED_PROPERTIES,
        &Defaults::BOOSTER_INCOME_PROPERTIES,
        &Defaults::BOOSTER_FEVER_PROPERTIES,
        &Defaults::BOOSTER_GOLDEN_FISH_PROPERTIES,
        &Defaults::BOOSTER_POWER_ON_PROPERTIES,
        &Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES,
        &Defaults::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES,
        &Defaults::BOOSTER_AUTO_TAP_PROPERTIES,
    };
    // Both arrays follow the order of the records above, so a record moved there must be moved
    // here too: index 1, income, has 13 offers and effect 3.
    const size_t offerCounts[] = {13, 13, 13, 79, 13, 1, 79, 13};
    const float effects[] = {2, 3, 2, 1, 2, 1, 1, 1};
    for (size_t i = 0; i < std::size(all); ++i) {
        const BoosterRemoteProperties& record = *all[i];
        SCOPED_TRACE(record.ToJson());
        EXPECT_TRUE(record.IsActive);
        EXPECT_FALSE(record.ShouldShowValueDiff);
        EXPECT_EQ(record.Duration, 30);
        EXPECT_EQ(record.EffectValue, effects[i]);
        EXPECT_EQ(record.OfferLevels.size(), offerCounts[i]);
        // Writing a record and reading it back must give an equal one, so no member may be lost in
        // the JSON.
        EXPECT_EQ(BoosterRemoteProperties::FromJson(record.ToJson()), record);
    }
    const auto& speed = Defaults::BOOSTER_SPEED_PROPERTIES.OfferLevels;
    // The offer levels need not ascend: 50 comes before 33.
    EXPECT_EQ(std::vector<int32_t>(speed.begin(), speed.begin() + 3), (std::vector<int32_t>{10, 50, 33}));
    const auto& fever = Defaults::BOOSTER_FEVER_PROPERTIES.Prices;
    ASSERT_EQ(fever.size(), 26u);
    EXPECT_EQ(fever.front(), 338);
    EXPECT_EQ(fever[13], 61565);
    // The same price twice in a row belongs to the table.
    EXPECT_EQ(fever[14], 61565);
    EXPECT_EQ(fever.back(), 1628777);
    EXPECT_EQ(Defaults::BOOSTER_SPEED_PROPERTIES.Prices, (std::vector<int32_t>{-1}));

    // The stored layout: members in record order.
    EXPECT_EQ(
        Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES.ToJson(),
        R"({"IsActive":true,"ShouldShowValueDiff":false,"Duration":30,"EffectValue":1.0,"OfferLevels":[1],"Prices":[-1]})");
}

TEST(ConfigDefaultTables, BoosterPricesServeEveryLevelFromTheirList) {
    const BoosterRemoteProperties& fever = Defaults::BOOSTER_FEVER_PROPERTIES;
    EXPECT_EQ(fever.PriceAtLevel(0), 338);
    // A negative level takes the first price.
    EXPECT_EQ(fever.PriceAtLevel(-3), 338);
    // The list has 26 prices, so 25 is the last index and higher levels stay on it.
    EXPECT_EQ(fever.PriceAtLevel(25), 1628777);
    EXPECT_EQ(fever.PriceAtLevel(400), 1628777) << "the last price serves every higher level";
    EXPECT_EQ(BoosterRemoteProperties{}.PriceAtLevel(0), -1) << "no price: a video, never free";
}
