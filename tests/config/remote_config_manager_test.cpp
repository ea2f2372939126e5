// RemoteConfigManager: built-in defaults, the parse rules for remote texts, and the fallbacks
// for texts that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "config/default_config_values.h"
#include "config/remote_config_keys.h"
#include "config_fixture.h"
#include "platform/base/number_format.h"
#include "platform/services/file_system.h"
#include "support/test_directory.h"

using namespace pm;
using pm::test::CapturedLog;
using pm::test::ConfigScene;
namespace Defaults = pm::DefaultConfigValues;

namespace {

// Runs the remote configuration manager from raw texts to typed answers, and checks what its
// getters give when a text is absent, accepted or refused. A test builds a ConfigScene, puts texts
// into scene.remote, calls StartUp() and then reads scene.config, so anything that should count
// has to be set before StartUp(). Where log output matters, a CapturedLog is alive during the call
// under test. The two small helpers copy a list out of the manager and turn a null list into an
// empty one, so a size check fails where a dereference would crash. The price file tests at the
// end point the manager at a folder of their own.
std::vector<int> Ints(const std::vector<int>* list) { return list ? *list : std::vector<int>{}; }
std::vector<float> Floats(const std::vector<float>* list) { return list ? *list : std::vector<float>{}; }

// The manager must have been started up. Scalars and list ends are compared with literal numbers,
// so changing a default means changing it here too, while boosters are compared with the Defaults
// records themselves. A failed ASSERT leaves only this helper, and the calling test carries on
// with its next line.
void ExpectAllDefaults(const RemoteConfigManager& c) {
    EXPECT_FALSE(c.IsSRDebuggerOn());
    EXPECT_EQ(c.GetStartMoney(), 100);
    EXPECT_EQ(c.GetNewMapUnlockPrice(), 10000);
    EXPECT_TRUE(c.IsBannerOn());
    EXPECT_TRUE(c.IsInterstitialOn());
    EXPECT_EQ(c.GetDefaultInterstitialTimer(), 90);
    EXPECT_EQ(c.GetNoThanksTimer(), 0);
    EXPECT_EQ(c.GetFirstInterstitialTimer(), 150);
    EXPECT_TRUE(c.IsResetInterstitialTimerAfterRewarded());
    EXPECT_TRUE(c.IsIncrementalRewardedOn());
    EXPECT_FALSE(c.IsHoleColoredMoneyEffectActive());
    EXPECT_FALSE(c.IsHoleEffectActive());
    EXPECT_FALSE(c.IsLevelInfoButtonActive());
    EXPECT_FALSE(c.IsNonlinearPathSortingActive());

    std::vector<int> merge = Ints(c.GetIncrementalPrices(IncrementalType::Merge));
    // This has to be an ASSERT: with fewer than three entries begin() + 3 would run past the end.
    // The size checks below protect front() and back() on an empty list in the same way.
    ASSERT_EQ(merge.size(), 483u);
    EXPECT_EQ(std::vector<int>(merge.begin(), merge.begin() + 3), (std::vector<int>{338, 670, 1018}));
    std::vector<int> addHole = Ints(c.GetIncrementalPrices(IncrementalType::HoleAdd));
    ASSERT_EQ(addHole.size(), 483u);
    EXPECT_EQ(addHole.front(), 100);
    EXPECT_EQ(addHole.back(), 1728724);
    std::vector<int> income = Ints(c.GetIncrementalPrices(IncrementalType::Income));
    ASSERT_EQ(income.size(), 97u);
    EXPECT_EQ(income.back(), 602549);
    std::vector<int> spawn = Ints(c.GetIncrementalPrices(IncrementalType::DropSpeed));
    ASSERT_EQ(spawn.size(), 19u);
    EXPECT_EQ(spawn.back(), 61094);
    std::vector<float> incomeValues = Floats(c.GetIncrementalValues(IncrementalType::Income));
    ASSERT_EQ(incomeValues.size(), 97u);
    // EXPECT_FLOAT_EQ allows a few units in the last place, so the check does not depend on how
    // the table's decimal text was rounded.
    EXPECT_FLOAT_EQ(incomeValues.front(), 1.3f);
    EXPECT_FLOAT_EQ(incomeValues.back(), 30.1f);
    std::vector<float> spawnValues = Floats(c.GetIncrementalValues(IncrementalType::DropSpeed));
    ASSERT_EQ(spawnValues.size(), 19u);
    EXPECT_FLOAT_EQ(spawnValues.front(), 10.0f);
    EXPECT_FLOAT_EQ(spawnValues.back(), 5.5f);

    // Pairs each type with the address of its built-in record, so no record is copied and a wrong
    // mapping shows up as a difference in content.
    const std::pair<BoosterType, const BoosterRemoteProperties*> boosters[] = {
        {BoosterType::SpeedUp, &Defaults::BOOSTER_SPEED_PROPERTIES},
        {BoosterType::Income, &Defaults::BOOSTER_INCOME_PROPERTIES},
        {BoosterType::GoldenFish, &Defaults::BOOSTER_GOLDEN_FISH_PROPERTIES},
        {BoosterType::AllHole, &Defaults::BOOSTER_ALL_HOLES_UPGRADE_PROPERTIES},
        {BoosterType::ExtraHole, &Defaults::BOOSTER_EXTRA_HOLE_PROPERTIES},
        {BoosterType::Power, &Defaults::BOOSTER_POWER_ON_PROPERTIES},
        {BoosterType::Fever, &Defaults::BOOSTER_FEVER_PROPERTIES},
        {BoosterType::AutoTap, &Defaults::BOOSTER_AUTO_TAP_PROPERTIES},
    };
    for (const auto& [type, record] : boosters) {
        const BoosterRemoteProperties* got = c.GetBoosterRemoteProperties(type);
        // Stops before the dereference below. The booster's name goes into the message because the
        // loop has no trace of its own.
        ASSERT_NE(got, nullptr) << BoosterTypeName(type);
        EXPECT_EQ(*got, *record) << BoosterTypeName(type);
    }
}

}  // namespace

TEST(RemoteConfigManager, WithoutRemoteValuesEveryFieldIsItsBuiltInDefault) {
    // Having no service at all and having a service without values must look the same to callers,
    // so both go through the same checks.
    for (bool withService : {false, true}) {
        SCOPED_TRACE(withService ? "empty service" : "no service");
        ConfigScene scene(withService);
        CapturedLog log;
        scene.StartUp();
        ExpectAllDefaults(*scene.config);
        // An absent key is the normal case, so falling back for it must stay silent; only a text
        // that was sent and refused earns a warning.
        EXPECT_EQ(log.WarningsOrWorse(), 0) << log.Text();
    }
}

// Each row of the settings table is sound on its own: a key once, a built-in value inside its own
// range, and every upgrade kind's remote list names a row of the right type.
TEST(RemoteConfigManager, EverySettingRowIsSound) {
    ConfigScene scene;
    scene.StartUp();
    std::set<std::string> keys;
    // The row is taken by reference because its address is compared below; a copy would never
    // equal what FindSetting() returns.
    for (const RemoteSetting& row : RemoteConfigManager::Settings()) {
        SCOPED_TRACE(row.key);
        // insert() reports false in second when the key is already in the set, which is how a
        // duplicate is caught.
        EXPECT_TRUE(keys.insert(row.key).second) << "a key once";
        EXPECT_EQ(RemoteConfigManager::FindSetting(row.key), &row);
        // The field is a variant of member pointers, and builtInNumber is compared with the range
        // only when the row fills an int member.
        if (std::holds_alternative<int RemoteConfigManager::*>(row.field)) {
            EXPECT_GE(row.builtInNumber, row.range.min);
            EXPECT_LE(row.builtInNumber, row.range.max);
        }
        if (row.builtInRecord) { EXPECT_EQ(row.builtInRecord->OutOfRangeMember(), nullptr); }
    }
    for (const IncrementalKind& kind : IncrementalKinds()) {
        SCOPED_TRACE(std::string(kind.name));
        // A kind without a prices key has no remote list to check and is skipped; the values key
        // below is handled the same way.
        if (kind.pricesKey) {
            ASSERT_NE(RemoteConfigManager::FindSetting(kind.pricesKey), nullptr);
            // The loop below dereferences this pointer, so a missing list has to end the test
            // here.
            ASSERT_NE(scene.config->GetIncrementalPrices(kind.type), nullptr);
            for (int price : *scene.config->GetIncrementalPrices(kind.type)) EXPECT_GE(price, 0);
        }
        if (kind.valuesKey) {
            ASSERT_NE(RemoteConfigManager::FindSetting(kind.valuesKey), nullptr);
            // The limits come from the same row that governs remote texts, so a built-in value has
            // to pass the rule that a sent value would.
            const RemoteRange range = RemoteConfigManager::FindSetting(kind.valuesKey)->range;
            ASSERT_NE(scene.config->GetIncrementalValues(kind.type), nullptr);
            for (float v : *scene.config->GetIncrementalValues(kind.type)) {
                EXPECT_GE(v, range.min);
                EXPECT_LE(v, range.max);
            }
        }
    }
}

TEST(RemoteConfigManager, ListsExistOnlyForTheUpgradesThatHaveThem) {
    ConfigScene scene;
    scene.StartUp();
    // Walks the enum by number from zero up to the count, so a newly added upgrade type is checked
    // here without editing the loop.
    for (int i = 0; i < kIncrementalTypeCount; ++i) {
        const auto type = static_cast<IncrementalType>(i);
        const bool hasPrices = type == IncrementalType::HoleAdd || type == IncrementalType::DropSpeed ||
                               type == IncrementalType::Income || type == IncrementalType::Merge;
        // Both types with values also have prices, while HoleAdd and Merge have prices only.
        const bool hasValues = type == IncrementalType::DropSpeed || type == IncrementalType::Income;
        // Compares presence in both directions: a list that appears for a type without one fails
        // just like a list that is missing.
        EXPECT_EQ(scene.config->GetIncrementalPrices(type) != nullptr, hasPrices) << IncrementalTypeName(type);
        EXPECT_EQ(scene.config->GetIncrementalValues(type) != nullptr, hasValues) << IncrementalTypeName(type);
    }
}

// A switch or integer text is taken when it parses and lies in the key's range; otherwise the key
// keeps its built-in value and one warning names it.
TEST(RemoteConfigManager, ScalarTextsAreTakenOrFallBackWithOneLineNamingTheKey) {
    // One row is one key with one text. Switches are read as 0 or 1, so that they share the int
    // column with the numbers.
    struct Case {
        const char* key;
        const char* text;
        // Holds either one of the named readers below or a lambda written in the row, whose auto&
        // parameter becomes a const manager.
        std::function<int(const RemoteConfigManager&)> read;
        int expected;
        bool warned;
    };
    auto startMoney = [](const RemoteConfigManager& c) { return c.GetStartMoney(); };
    auto unlockPrice = [](const RemoteConfigManager& c) { return c.GetNewMapUnlockPrice(); };
    auto banner = [](const RemoteConfigManager& c) { return int(c.IsBannerOn()); };
    auto debugger = [](const RemoteConfigManager& c) { return int(c.IsSRDebuggerOn()); };
    auto interval = [](const RemoteConfigManager& c) { return c.GetDefaultInterstitialTimer(); };
    // Some refused texts would give the expected number by accident, and there the warned column
    // decides. 4294967396 is 2^32 + 100, so cutting it to 32 bits would give 100, the same as the
    // default. Likewise NoThanksTimer "-3" expects 0, which clamping would also give; the required
    // warning shows that the text was refused.
    const Case cases[] = {
        {"StartMoney", "abc", startMoney, 100, true},
        {"StartMoney", " 250 ", startMoney, 250, false},
        {"StartMoney", "0", startMoney, 0, false},
        {"StartMoney", "-5", startMoney, 100, true},  // a negative start balance
        {"StartMoney", "4294967396", startMoney, 100, true},
        {"StartMoney", "1e3", startMoney, 100, true},
        {"NewMapUnlockPrice", "20000", unlockPrice, 20000, false},
        {"NewMapUnlockPrice", "0", unlockPrice, 0, false},  // free stays allowed
        {"NewMapUnlockPrice", "-1", unlockPrice, 10000, true},
        {"DefaultInterstitialTimer", "45", interval, 45, false},
        {"DefaultInterstitialTimer", "-45", interval, 90, true},
        {"NoThanksTimer", "3", [](auto& c) { return c.GetNoThanksTimer(); }, 3, false},
        {"NoThanksTimer", "-3", [](auto& c) { return c.GetNoThanksTimer(); }, 0, true},
        {"FirstInterstitialTimer", "x", [](auto& c) { return c.GetFirstInterstitialTimer(); }, 150, true},
        {"IsBannerOn", "FALSE", banner, 0, false},
        {"IsBannerOn", "off", banner, 1, true},
        {"IsSRDebuggerOn", "True", debugger, 1, false},
        {"IsSRDebuggerOn", "maybe", debugger, 0, true},
        {"IsInterstitialOn", "false", [](auto& c) { return int(c.IsInterstitialOn()); }, 0, false},
        {"IsResetInterstitialTimerAfterRewarded", "false",
         [](auto& c) { return int(c.IsResetInterstitialTimerAfterRewarded()); }, 0, false},
        {"IsIncrementalRewardedOn", "false", [](auto& c) { return int(c.IsIncrementalRewardedOn()); }, 0, false},
        {"IsHoleColoredMoneyEffectActive", "true", [](auto& c) { return int(c.IsHoleColoredMoneyEffectActive()); }, 1,
         false},
        {"IsHoleEffectActive", "true", [](auto& c) { return int(c.IsHoleEffectActive()); }, 1, false},
        {"IsLevelInfoButtonActive", "true", [](auto& c) { return int(c.IsLevelInfoButtonActive()); }, 1, false},
        {"IsNonlinearPathSortingActive", "true", [](auto& c) { return int(c.IsNonlinearPathSortingActive()); }, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        // A new scene for each row keeps one row's text from reaching the next.
        ConfigScene scene;
        scene.remote.Set(c.key, c.text);
        CapturedLog log;
        scene.StartUp();
        EXPECT_EQ(c.read(*scene.config), c.expected);
        // Exactly one warning for a refused text and none for an accepted one, so a key reported
        // twice fails as well.
        ASSERT_EQ(log.WarningsOrWorse(), c.warned ? 1 : 0) << log.Text();
        // The key is searched for with its quotes, so the message has to contain the whole name
        // and not a longer one that includes it.
        if (c.warned) { EXPECT_NE(log.Text().find(std::string("\"") + c.key + "\""), std::string::npos) << log.Text(); }
    }
}

// A list text either becomes the list, piece by piece, or (when any piece does not parse) the
// key keeps its built-in list with exactly one warning naming the key.
TEST(RemoteConfigManager, ListTextsFollowTheParseRulesOrFallBackWithOneLine) {
    // Expected values are doubles because one column serves both int and float lists, and a double
    // holds 2147483647 exactly.
    struct Case {
        const char* key;
        const char* text;
        std::optional<std::vector<double>> expected;  // nothing: the built-in list
    };
    using L = std::vector<double>;
    // Spaces around a piece and a leading plus are accepted, so " 1.5e1 ,+2" becomes 15 and 2, but
    // a space inside a piece refuses the text, as in "8 7". One bad piece refuses the whole list:
    // "10,-1" does not become a list holding 10. 2147483647 is the largest price that fits;
    // 4294967297 is 2^32 + 1 and would wrap to an acceptable 1 if it were cut to 32 bits. Zero is
    // allowed for prices and income but not for the spawn rate.
    const Case cases[] = {
        {"IncrementalValuesIncome", "2, 3.5", L{2, 3.5}},
        {"IncrementalValuesIncome", " 1.5e1 ,+2", L{15, 2}},
        {"IncrementalValuesIncome", "2,-1.5", std::nullopt},  // a negative income per cube
        {"IncrementalValuesIncome", "1e38", std::nullopt},    // parses, but no design means it
        {"IncrementalValuesIncome", "0,1000000", L{0, 1000000}},
        {"IncrementalValuesIncome", "1,5", L{1, 5}},  // "," always separates, never a decimal comma
        {"IncrementalValuesIncome", "7", L{7}},
        {"IncrementalValuesIncome", "2,,3", std::nullopt},
        {"IncrementalValuesIncome", "2,3,", std::nullopt},
        {"IncrementalValuesIncome", "", std::nullopt},
        {"IncrementalValuesIncome", "2;3", std::nullopt},
        {"IncrementalValuesIncome", "nan", std::nullopt},
        {"IncrementalValuesIncome", "1e39", std::nullopt},  // beyond a float
        {"IncrementalValuesSpawnRate", "8, 7.25", L{8, 7.25}},
        {"IncrementalValuesSpawnRate", "8 7", std::nullopt},
        {"IncrementalValuesSpawnRate", "8,0", std::nullopt},  // production without limit
        {"IncrementalValuesSpawnRate", "-3", std::nullopt},
        {"IncrementalPricesMerge", " 10 , 20,+30", L{10, 20, 30}},
        {"IncrementalPricesMerge", "0,5", L{0, 5}},  // free stays allowed
        {"IncrementalPricesMerge", "10,-1", std::nullopt},
        {"IncrementalPricesAddHole", "-5", std::nullopt},
        {"IncrementalPricesMerge", "10,,30", std::nullopt},
        {"IncrementalPricesMerge", "10,30,", std::nullopt},
        {"IncrementalPricesMerge", "10,3.5", std::nullopt},
        {"IncrementalPricesMerge", "10,abc", std::nullopt},
        {"IncrementalPricesIncome", "1,2147483647", L{1, 2147483647}},
        {"IncrementalPricesIncome", "1,2147483648", std::nullopt},
        {"IncrementalPricesIncome", "1,4294967297", std::nullopt},
        {"IncrementalPricesSpawnRate", "5", L{5}},
        {"IncrementalPricesSpawnRate", ",5", std::nullopt},
        {"IncrementalPricesAddHole", "1,2,3", L{1, 2, 3}},
        {"IncrementalPricesAddHole", "1 2", std::nullopt},
    };
    // A manager without remote texts supplies the expected list for refused rows, so the long
    // built-in tables need not be repeated here.
    ConfigScene defaults;
    defaults.StartUp();
    // Finds the list that belongs to a key and widens it to doubles, so int and float lists can be
    // compared the same way. It serves both the tested manager and the one holding defaults.
    auto read = [](const RemoteConfigManager& c, const std::string& key) {
        L out;
        // rfind with position 0 can only match at the start of the string, so this is a prefix
        // test.
        if (key.rfind("IncrementalValues", 0) == 0) {
            auto type = key == "IncrementalValuesIncome" ? IncrementalType::Income : IncrementalType::DropSpeed;
            for (float v : Floats(c.GetIncrementalValues(type))) out.push_back(v);
        } else {
            // The last branch takes every remaining key as the spawn rate list, so a row with a
            // new prices key needs a branch of its own.
            auto type = key == "IncrementalPricesMerge"     ? IncrementalType::Merge
                        : key == "IncrementalPricesIncome"  ? IncrementalType::Income
                        : key == "IncrementalPricesAddHole" ? IncrementalType::HoleAdd
                                                            : IncrementalType::DropSpeed;
            for (int v : Ints(c.GetIncrementalPrices(type))) out.push_back(v);
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = \"" + c.text + "\"");
        ConfigScene scene;
        scene.remote.Set(c.key, c.text);
        CapturedLog log;
        scene.StartUp();
        const L got = read(*scene.config, c.key);
        if (c.expected) {
            // Stops on a length mismatch, because the loop below indexes both lists by the same i.
            ASSERT_EQ(got.size(), c.expected->size());
            for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(float(got[i]), float((*c.expected)[i])) << i;
            EXPECT_EQ(log.WarningsOrWorse(), 0) << log.Text();
        } else {
            EXPECT_EQ(got, read(*defaults.config, c.key)) << "the built-in list of the same key";
            // Counts every captured line and not just warnings, so a refused list must leave a
            // single line in all.
            ASSERT_EQ(log.lines.size(), 1u) << log.Text();
            EXPECT_NE(log.lines[0].second.find(std::string("\"") + c.key + "\""), std::string::npos)
                << log.lines[0].second;
        }
    }
}

TEST(RemoteConfigManager, DecimalPointsStayPointsOnADecimalCommaDevice) {
    // The culture is read and set through free functions and outlives this scene, so the old one
    // is kept and put back for the tests that follow.
    const NumberCulture previous = CurrentCulture();
    // The comma is now the decimal separator, so parsing that followed the culture would misread
    // 3.5 and could take the list comma for a decimal one.
    SetCurrentCulture(NumberCulture{",", "."});
    ConfigScene scene;
    scene.remote.Set("IncrementalValuesIncome", "2, 3.5");
    scene.remote.Set("IncrementalValuesSpawnRate", "9.75,1e-1");
    scene.StartUp();
    // Restored as soon as StartUp() has parsed the texts and before any check, so no result below
    // can leave the changed culture behind.
    SetCurrentCulture(previous);
    // Vectors are compared exactly, without tolerance. That works for 2, 3.5 and 9.75, which a
    // float holds exactly, and requires "1e-1" to give the same float as the literal 0.1f.
    EXPECT_EQ(Floats(scene.config->GetIncrementalValues(IncrementalType::Income)), (std::vector<float>{2.0f, 3.5f}));
    EXPECT_EQ(Floats(scene.config->GetIncrementalValues(IncrementalType::DropSpeed)),
              (std::vector<float>{9.75f, 0.1f}));
}

// Booster texts: missing members read as false / 0 / empty, unknown members are ignored; text
// that is not a record of the right types, or an active record that cannot be priced or shown,
// keeps the built-in record with one warning naming the key.
TEST(RemoteConfigManager, BoosterTextsArePartialRecordsOrFallBackWithOneLine) {
    BoosterRemoteProperties inactive;  // all false / 0 / empty
    // Each member set here differs from the empty record, so a member the parser skipped would
    // show up in the comparison.
    BoosterRemoteProperties custom;
    custom.IsActive = true;
    custom.ShouldShowValueDiff = true;
    custom.Duration = 45;
    custom.EffectValue = 2.5f;
    // The levels are deliberately not in rising order: a list has to arrive in the order it was
    // sent.
    custom.OfferLevels = {3, 1};
    custom.Prices = {0, -1, 500};
    // Members left out of the text must stay at false or 0 here. They are not filled in from the
    // built-in fever record.
    BoosterRemoteProperties partial;
    partial.IsActive = true;
    partial.OfferLevels = {4};
    partial.Prices = {7};

    struct Case {
        const char* text;
        std::optional<BoosterRemoteProperties> expected;  // nothing: the built-in record
    };
    // An inactive record may lack prices and levels, so {} is accepted, while an active one needs
    // at least one of each. Range checks do not depend on IsActive: {"Duration":-30} leaves it
    // false and is still refused. Types are strict too, so a quoted 30 or a fractional 30.5 is no
    // Duration, and 5000000000 does not fit a 32-bit price.
    const Case cases[] = {
        {R"({"IsActive":false})", inactive},
        {R"({})", inactive},
        {R"({"IsActive":true,"ShouldShowValueDiff":true,"Duration":45,"EffectValue":2.5,"OfferLevels":[3,1],"Prices":[0,-1,500]})",
         custom},
        {R"({"Prices":[7],"Colour":"gold","OfferLevels":[4],"IsActive":true})", partial},
        {R"({"IsActive":false)", std::nullopt},
        {"", std::nullopt},
        {"[1,2]", std::nullopt},
        {R"({"Duration":"30"})", std::nullopt},
        {R"({"Duration":30.5})", std::nullopt},
        {R"({"IsActive":"true"})", std::nullopt},
        {R"({"Prices":[1,5000000000]})", std::nullopt},
        {R"({"Prices":"-1"})", std::nullopt},
        {R"({"IsActive":true,"OfferLevels":[1]})", std::nullopt},  // active, no price
        {R"({"IsActive":true,"Prices":[-1]})", std::nullopt},      // active, no offer level
        {R"({"Duration":-30})", std::nullopt},                     // a timer running backwards
        {R"({"EffectValue":-2})", std::nullopt},
        {R"({"EffectValue":1e30})", std::nullopt},
        {R"({"Prices":[-2]})", std::nullopt},  // -1 is a video; below it means nothing
        {R"({"OfferLevels":[-1]})", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ConfigScene scene;
        scene.remote.Set(RemoteConfigKeys::BOOSTER_FEVER_PROPERTIES, c.text);
        CapturedLog log;
        scene.StartUp();
        const BoosterRemoteProperties* fever = scene.config->GetBoosterRemoteProperties(BoosterType::Fever);
        ASSERT_NE(fever, nullptr);
        if (c.expected) {
            EXPECT_EQ(*fever, *c.expected);
            EXPECT_EQ(log.WarningsOrWorse(), 0) << log.Text();
        } else {
            // The fallback covers the whole record: members that parsed well before the faulty one
            // are dropped with it.
            EXPECT_EQ(*fever, Defaults::BOOSTER_FEVER_PROPERTIES);
            ASSERT_EQ(log.lines.size(), 1u) << log.Text();
            // The text was stored under the key constant but is searched for by its literal name,
            // which pins the constant to that spelling.
            EXPECT_NE(log.lines[0].second.find("\"BoosterFeverProperties\""), std::string::npos) << log.lines[0].second;
        }
        EXPECT_EQ(*scene.config->GetBoosterRemoteProperties(BoosterType::Income), Defaults::BOOSTER_INCOME_PROPERTIES)
            << "other boosters are untouched";
    }
}

TEST(RemoteConfigManager, EachBoosterReadsItsOwnKey) {
    // Key names are spelled out instead of taken from the constants, because these are the names a
    // server has to send.
    const std::pair<const char*, BoosterType> keys[] = {
        {"BoosterSpeedProperties", BoosterType::SpeedUp},
        {"BoosterIncomeProperties", BoosterType::Income},
        {"BoosterFeverProperties", BoosterType::Fever},
        {"BoosterGoldenFishProperties", BoosterType::GoldenFish},
        {"BoosterPowerProperties", BoosterType::Power},
        {"BoosterExtraHoleProperties", BoosterType::ExtraHole},
        {"BoosterAllHolesUpgradeProperties", BoosterType::AllHole},
        {"BoosterAutoTapProperties", BoosterType::AutoTap},
    };
    ConfigScene scene;
    // Each key gets its own number, from 100 for BoosterSpeedProperties to 107 for
    // BoosterAutoTapProperties, so two swapped keys show up as wrong durations. The record is
    // active with one level and one price; without those it would be refused and the built-in
    // duration would be read.
    int duration = 100;
    for (const auto& [key, type] : keys)
        scene.remote.Set(
            key, R"({"IsActive":true,"OfferLevels":[1],"Prices":[1],"Duration":)" + std::to_string(duration++) + "}");
    scene.StartUp();
    // Counting starts again at 100 and walks the same array in the same order, so each type meets
    // the number its key was given.
    duration = 100;
    for (const auto& [key, type] : keys)
        EXPECT_EQ(scene.config->GetBoosterRemoteProperties(type)->Duration, duration++) << key;
}

TEST(RemoteConfigManager, ABoosterTypeOutsideTheEightLogsAndReturnsNone) {
    ConfigScene scene;
    scene.StartUp();
    // Covers the enum's own end marker as well as numbers below and above the valid range, since a
    // cast can produce any of them.
    for (BoosterType type : {BoosterType::MAX, static_cast<BoosterType>(-1), static_cast<BoosterType>(42)}) {
        // Created after StartUp() and anew for each type, so it holds only what this one lookup
        // logs.
        CapturedLog log;
        EXPECT_EQ(scene.config->GetBoosterRemoteProperties(type), nullptr);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, LogLevel::Error);
        // The message is compared in full, so any change to its wording has to be made here as
        // well.
        EXPECT_EQ(log.lines[0].second, "THERE IS NO BOOSTER REMOTE PROPERTIES WITH GIVEN BOOSTER TYPE");
    }
}

// The two long price tables come from content files; a broken file must not become a broken
// price list: the key answers none (the upgrade's own table) unless the server sends one.
class RemoteConfigPriceFiles : public ::testing::Test {
protected:
    // Runs before each test of the fixture. A failed ASSERT here is fatal, and the test body is
    // then not run.
    void SetUp() override {
        ASSERT_TRUE(EnsureDirectory(mAssets / "config"));
        // A valid add-hole table, so only the merge file is at fault.
        std::string rising;
        // Joins 1, 2, 3 and so on up to the required number of levels, with the comma placed
        // before every number but the first. The result has the right length and rises throughout.
        for (int i = 1; i <= Defaults::DEFAULT_PRICE_TABLE_LEVELS; ++i)
            rising += (i > 1 ? "," : "") + std::to_string(i);
        // The newline at the end is part of the check: a table file may end with one and still
        // load.
        ASSERT_TRUE(WriteFileAtomic(mAssets / Defaults::DEFAULT_INCREMENTAL_PRICES_ADDHOLE_FILE, rising + "\n"));
    }
    pm::testing::TestDirectory mTemp;
    // Has to stay below mTemp, because members are initialized in declaration order and this one
    // reads mTemp's path.
    const std::filesystem::path mAssets = mTemp.Path();
};

TEST_F(RemoteConfigPriceFiles, ABrokenTableFileIsOneLineNamingItAndTheKeyAnswersNone) {
    std::string shortTable = "5,6,7";
    std::string falling;
    // Has the full number of entries, so only the order is at fault and the length check cannot be
    // what refuses it.
    for (int i = Defaults::DEFAULT_PRICE_TABLE_LEVELS; i >= 1; --i) falling += std::to_string(i) + (i > 1 ? "," : "");
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"missing", std::nullopt}, {"short", shortTable}, {"falling", falling}, {"letters", "1,2,x"}};
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Clears the file of the previous case, so that "missing" really has none. Removing a file
        // that does not exist is not an error.
        std::filesystem::remove(mAssets / Defaults::DEFAULT_INCREMENTAL_PRICES_MERGE_FILE);
        if (text) { ASSERT_TRUE(WriteFileAtomic(mAssets / Defaults::DEFAULT_INCREMENTAL_PRICES_MERGE_FILE, *text)); }
        ConfigScene scene;
        // Must be set before StartUp(), which reads the table files from this folder.
        scene.config->AssetsDirectory = mAssets;
        CapturedLog log;
        scene.StartUp();
        // The answer is null and not an empty list, which is how a caller can tell that no table
        // exists.
        EXPECT_EQ(scene.config->GetIncrementalPrices(IncrementalType::Merge), nullptr);
        ASSERT_EQ(log.lines.size(), 1u) << log.Text();
        EXPECT_NE(log.lines[0].second.find("default_prices_merge.txt"), std::string::npos) << log.lines[0].second;
        // The intact table beside the broken one still loads in full, so one bad file does not
        // cost the other list.
        EXPECT_EQ(Ints(scene.config->GetIncrementalPrices(IncrementalType::HoleAdd)).size(), 483u);
    }

    // The merge file still holds "1,2,x" from the last case, so the list can only come from the
    // remote text.
    ConfigScene served;
    served.config->AssetsDirectory = mAssets;
    // Two entries are enough here: the fixed number of levels is demanded of the table file, not
    // of a remote list.
    served.remote.Set("IncrementalPricesMerge", "10,20");
    served.StartUp();
    EXPECT_EQ(Ints(served.config->GetIncrementalPrices(IncrementalType::Merge)), (std::vector<int>{10, 20}))
        << "a remote table still works without the file";
}
