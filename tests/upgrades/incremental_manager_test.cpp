// Upgrade levels, prices and values: remote lists first, authored tables otherwise, growth past
// the ends, the maximum, buying (saved, then announced) and the reset at a galaxy change.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "progress/progress_scene.h"
#include "upgrades/incremental_data.h"
#include "upgrades/incremental_manager.h"

using namespace pm;
using pm::testing::AuthoredUpgradeTables;
using pm::testing::CapturedLog;
using pm::testing::ProgressScene;

namespace {

// Records each announced kind together with the Merge level found in the stored record at that
// moment. Reading the store instead of the live levels is what lets a test prove that saving comes
// before announcing.
class UpgradeListener final : public Component {
    PM_COMPONENT(UpgradeListener)
public:
    ProgressScene* scene = nullptr;
    std::vector<IncrementalType> heard;
    std::vector<int> storedLevelWhenHeard;  // PlayerIncrementalDatas.Merge on disk
    void OnIncrementalUpgraded(IncrementalType type) {
        heard.push_back(type);
        // Reads Merge whatever kind was announced, so an event for another kind repeats the last
        // saved Merge level.
        storedLevelWhenHeard.push_back(scene->StoredRecord()["PlayerIncrementalDatas"]["Merge"].get<int>());
    }
};

// Sets the scene pointer before subscribing, since the handler dereferences it on every event. The
// listener belongs to the scene's world, so the returned reference must not be used after the
// scene is gone.
UpgradeListener& Listen(ProgressScene& scene) {
    auto& l = scene.world.CreateObject("listener").AddComponent<UpgradeListener>();
    l.scene = &scene;
    scene.incremental->OnIncrementalUpgraded.Subscribe(&l, &UpgradeListener::OnIncrementalUpgraded);
    return l;
}

}  // namespace

TEST(IncrementalTables, AuthoredFileCoversEveryKindAndLetsAFreshPlayerStart) {
    std::vector<IncrementalData> tables = AuthoredUpgradeTables();
    ASSERT_EQ(tables.size(), 9u);

    ProgressScene scene;
    scene.StartUp();
    IncrementalManager& m = *scene.incremental;
    // Walks the kinds by number, so a kind added to the enum and its count without a table fails
    // here under its own name.
    for (int k = 0; k < kIncrementalTypeCount; ++k) {
        auto type = static_cast<IncrementalType>(k);
        ASSERT_NE(m.GetIncrementalData(type), nullptr) << IncrementalTypeName(type);
    }
    // The first hole is affordable with the start money, with and without remote lists.
    EXPECT_LE(m.NeededMoney(IncrementalType::HoleAdd), scene.player->GetTotalCoinCount());
    EXPECT_LE(m.GetMoneyOnList(IncrementalType::HoleAdd, 0), scene.player->GetTotalCoinCount());
    // Hole income grows with the hole level as the income estimates assume (1, 4, 13, 40, 121).
    const float perLevel[] = {1, 4, 13, 40, 121};
    // Hole levels count from 1 but the value lookup counts from 0, hence level - 1. Each amount is
    // three times the one before plus one: 3 * 13 + 1 = 40. Whole numbers this small are exact in
    // a float, so plain equality is enough.
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(m.GetIncrementalValue(IncrementalType::HoleIncome, level - 1), perLevel[level - 1]);
    }
    // Bigger holes for higher levels.
    EXPECT_LT(m.GetIncrementalValue(IncrementalType::HoleSize, 0), m.GetIncrementalValue(IncrementalType::HoleSize, 4));
}

TEST(IncrementalTables, BrokenFilesNameTheRule) {
    // The second string is a fragment that the message must contain, not the whole message. The
    // last text is well formed but holds only a Merge table, so the complaint is about the absent
    // HoleAdd.
    const std::pair<const char*, const char*> cases[] = {
        {R"([])", "\"tables\""},
        {R"({"tables":[{"IncrementalType":"Bogus","IncrementalDataRecords":[{"needMoney":1,"value":1}]}]})", "Bogus"},
        {R"({"tables":[{"IncrementalType":"Merge","IncrementalDataRecords":[]}]})", "non-empty"},
        {R"({"tables":[{"IncrementalType":"Merge","IncrementalDataRecords":[{"needMoney":-1,"value":1}]}]})",
         "negative"},
        {R"({"tables":[{"IncrementalType":"Merge","MaxLevel":"x","IncrementalDataRecords":[{"needMoney":1,"value":1}]}]})",
         "wrong type"},
        {R"({"tables":[{"IncrementalType":"Merge","IncrementalDataRecords":[{"needMoney":1,"value":1}]}]})", "HoleAdd"},
    };
    // Every text has to be valid JSON, because it is parsed before the function under test sees
    // it; only the rules about content are exercised here.
    for (auto [text, rule] : cases) {
        std::string error;
        EXPECT_FALSE(ParseIncrementalDatas(Json::parse(text), "t.json", &error)) << text;
        EXPECT_NE(error.find("t.json"), std::string::npos) << error;
        EXPECT_NE(error.find(rule), std::string::npos) << error;
    }
}

TEST(IncrementalManager, TablePricesAndValuesGrowPastTheLastRecord) {
    ProgressScene scene;
    IncrementalData table;
    table.IncrementalType = IncrementalType::HoleSize;  // no remote list for this kind
    table.IncrementalDataRecords = {{100, 1}, {200, 2}};
    table.IncreaseMoneyPerLevel = 5;
    table.IncreaseValuePerLevel = 1;
    // Replaces the scene's tables before start-up, so the manager begins with this one kind.
    scene.incremental->IncrementalDatas = {table};
    scene.StartUp();

    struct Case {
        int level, price;
        float value;
    };
    // Past the last record, level 1, each further level adds the two increments. Level 4 is three
    // beyond it: 200 + 3 * 5 = 215 for the price and 2 + 3 * 1 = 5 for the value. A negative level
    // reads the first record.
    for (Case c : {Case{0, 100, 1}, Case{1, 200, 2}, Case{2, 205, 3}, Case{4, 215, 5}, Case{-3, 100, 1}}) {
        EXPECT_EQ(scene.incremental->NeededMoney(c.level, IncrementalType::HoleSize), c.price) << c.level;
        EXPECT_EQ(scene.incremental->GetIncrementalValue(IncrementalType::HoleSize, c.level), c.value) << c.level;
    }
    // Far past the end the price stops at the 32-bit limit instead of wrapping.
    table.IncreaseMoneyPerLevel = 1'000'000'000;
    // The list holds a copy of the table, so the changed increment has to be assigned again. About
    // a million levels at 1'000'000'000 each is near 10^15, far above what 32 bits hold.
    scene.incremental->IncrementalDatas = {table};
    EXPECT_EQ(scene.incremental->NeededMoney(1'000'000, IncrementalType::HoleSize), INT32_MAX);
}

TEST(IncrementalManager, RemoteListsComeFirstAndHoldTheirLastEntry) {
    ProgressScene scene;
    // This key feeds the DropSpeed prices in spite of its name. With two entries, level 0 costs 7
    // and level 5 falls back on the last one, 8. It is set before start-up so that the manager
    // starts with it.
    scene.remote.Set("IncrementalPricesSpawnRate", "7,8");
    scene.StartUp();
    IncrementalManager& m = *scene.incremental;
    struct Case {
        IncrementalType type;
        int level;
        float value;  // built-in remote defaults
    };
    // Levels 96 and 500 of Income give the same 30.1: past its end a remote list repeats its last
    // entry, whereas a table keeps growing.
    for (Case c : {Case{IncrementalType::Income, 0, 1.3f}, Case{IncrementalType::Income, 1, 1.6f},
                   Case{IncrementalType::Income, 96, 30.1f}, Case{IncrementalType::Income, 500, 30.1f},
                   Case{IncrementalType::DropSpeed, 0, 10}, Case{IncrementalType::DropSpeed, 40, 5.5f}}) {
        EXPECT_FLOAT_EQ(m.GetIncrementalValue(c.type, c.level), c.value) << IncrementalTypeName(c.type) << c.level;
    }
    struct PriceCase {
        IncrementalType type;
        int level, price;
    };
    for (PriceCase c : {PriceCase{IncrementalType::Merge, 0, 338}, PriceCase{IncrementalType::Merge, 2, 1018},
                        PriceCase{IncrementalType::Merge, 10'000, 314335}, PriceCase{IncrementalType::HoleAdd, 0, 100},
                        PriceCase{IncrementalType::Income, 96, 602549}, PriceCase{IncrementalType::DropSpeed, 0, 7},
                        PriceCase{IncrementalType::DropSpeed, 5, 8}, PriceCase{IncrementalType::NewGalaxy, 3, 10000}}) {
        EXPECT_EQ(m.NeededMoney(c.level, c.type), c.price) << IncrementalTypeName(c.type) << c.level;
    }
}

TEST(IncrementalManager, WithoutRemoteConfigurationTheTablesServe) {
    // The empty first argument leaves the directory at its default; only the remote configuration
    // is taken away.
    ProgressScene scene({}, /*withRemoteConfig=*/false);
    scene.StartUp();
    IncrementalManager& m = *scene.incremental;
    EXPECT_EQ(scene.player->GetTotalCoinCount(), 100) << "built-in start money";
    EXPECT_EQ(m.NeededMoney(IncrementalType::HoleAdd), 100);
    EXPECT_EQ(m.NeededMoney(19, IncrementalType::HoleAdd), 1720);
    EXPECT_EQ(m.NeededMoney(21, IncrementalType::HoleAdd), 1820);
    // The table gives the same value at this level as the remote default does, so losing the
    // remote configuration does not change it.
    EXPECT_FLOAT_EQ(m.GetIncrementalValue(IncrementalType::Income, 1), 1.6f);
    EXPECT_EQ(m.GetNewGalaxyPrice(), 10000);
}

TEST(IncrementalManager, NewGalaxyCostsTheRemoteUnlockPriceEverywhere) {
    ProgressScene scene;
    scene.remote.Set("NewMapUnlockPrice", "777");
    scene.StartUp();
    // The price can be asked for in two ways, and both must give the remote number, or the amount
    // shown and the amount needed could differ.
    EXPECT_EQ(scene.incremental->GetNewGalaxyPrice(), 777);
    EXPECT_EQ(scene.incremental->NeededMoney(IncrementalType::NewGalaxy), 777);
}

TEST(IncrementalManager, LevelsAreThePlayerRecordsFromStartUpOn) {
    ProgressScene scene;
    // The stored levels all differ, so two kinds mapped to each other's field would show up.
    // HoleCount is the field behind HoleAdd.
    scene.StoreRecord(R"({"CoinCount":5,"PlayerIncrementalDatas":{"HoleCount":1,"HoleSize":2,"Income":3,
                          "HoleShake":4,"HoleSpeed":5,"DropSpeed":6,"Merge":7,"NewGalaxy":8}})");
    scene.StartUp();  // no frame has run: the component has not had its Start
    // HoleIncome has no field in the record and reads as level 1, and so does a number outside the
    // enum, such as 42.
    const std::pair<IncrementalType, int> cases[] = {
        {IncrementalType::HoleAdd, 1},         {IncrementalType::HoleSize, 2},  {IncrementalType::Income, 3},
        {IncrementalType::HoleShake, 4},       {IncrementalType::HoleSpeed, 5}, {IncrementalType::DropSpeed, 6},
        {IncrementalType::Merge, 7},           {IncrementalType::NewGalaxy, 8}, {IncrementalType::HoleIncome, 1},
        {static_cast<IncrementalType>(42), 1},
    };
    for (auto [type, level] : cases) EXPECT_EQ(scene.incremental->GetIncrementalLevel(type), level) << int(type);
    // Compares addresses, not contents: the manager must hand out the player's own record, since a
    // copy would go stale after the next purchase.
    EXPECT_EQ(&scene.incremental->PlayerIncrementalDatas(), &scene.player->GetPlayerIncrementalDatas());
}

TEST(IncrementalManager, MaximumFollowsTheTable) {
    ProgressScene scene;
    scene.StartUp();
    IncrementalManager& m = *scene.incremental;
    // A reference into the live record, so each assignment below is seen by the manager at once,
    // without a save or a reload.
    PlayerIncrementalData& levels = scene.player->GetPlayerIncrementalDatas();
    EXPECT_EQ(m.MaxLevel(IncrementalType::DropSpeed), 18);
    EXPECT_FALSE(m.IsInfinity(IncrementalType::DropSpeed));
    // The maximum is reached at the level equal to MaxLevel, not one above it: 17 is still open,
    // 18 is closed.
    levels.DropSpeed = 17;
    EXPECT_FALSE(m.IsMaxLevel(IncrementalType::DropSpeed));
    levels.DropSpeed = 18;
    EXPECT_TRUE(m.IsMaxLevel(IncrementalType::DropSpeed));
    levels.Income = 96;
    EXPECT_TRUE(m.IsMaxLevel(IncrementalType::Income));

    levels.HoleCount = 100'000;
    levels.NewGalaxy = 100'000;
    for (IncrementalType open : {IncrementalType::HoleAdd, IncrementalType::Merge, IncrementalType::NewGalaxy}) {
        EXPECT_TRUE(m.IsInfinity(open));
        EXPECT_FALSE(m.IsMaxLevel(open)) << IncrementalTypeName(open);
    }
    // DropSpeed still stands at 18 here, so the changed answer comes from the removed table alone.
    m.IncrementalDatas.clear();
    EXPECT_FALSE(m.IsMaxLevel(IncrementalType::DropSpeed)) << "no table: no maximum to reach";
    EXPECT_EQ(m.GetIncrementalData(IncrementalType::DropSpeed), nullptr);
}

TEST(IncrementalManager, BuyingRaisesTheLevelSavesItThenAnnouncesIt) {
    ProgressScene scene;
    scene.StartUp();
    // Subscribes after start-up, so the lists below hold only what these calls announce.
    UpgradeListener& l = Listen(scene);
    scene.incremental->UpgradeIncremental(IncrementalType::Merge);
    scene.incremental->UpgradeIncremental(IncrementalType::Merge);
    scene.incremental->UpgradeIncremental(IncrementalType::HoleIncome);  // no level to raise
    // Sends the event without raising or saving a level, so the store still reads 2 for the fourth
    // entry.
    scene.incremental->IncrementalUpgraded(IncrementalType::Merge);      // announced only

    EXPECT_EQ(l.heard, (std::vector<IncrementalType>{IncrementalType::Merge, IncrementalType::Merge,
                                                     IncrementalType::HoleIncome, IncrementalType::Merge}));
    // The two Merge purchases are saved as 1 and then 2; the HoleIncome event and the bare
    // announcement both find 2 unchanged.
    EXPECT_EQ(l.storedLevelWhenHeard, (std::vector<int>{1, 2, 2, 2})) << "on disk before the handlers run";
    EXPECT_EQ(scene.incremental->GetIncrementalLevel(IncrementalType::Merge), 2);
    EXPECT_EQ(scene.incremental->NeededMoney(IncrementalType::Merge), 1018) << "entry at the new level";

    // A second scene on the same directory starts from what the first one saved, which shows that
    // the level survives a restart.
    ProgressScene next(scene.dir);
    next.StartUp();
    EXPECT_EQ(next.incremental->GetIncrementalLevel(IncrementalType::Merge), 2);
}

TEST(IncrementalManager, GalaxyChangeResetsLevelsButTheGalaxyAndTopsUpLowBalances) {
    // A balance under 100 gets 100 added rather than being raised to 100, so 99 ends at 199, above
    // the untouched 100. A negative balance follows the same rule: -20 + 100 = 80.
    const std::pair<int, int> cases[] = {{40, 140}, {99, 199}, {100, 100}, {500, 500}, {-20, 80}};
    for (auto [coins, after] : cases) {
        SCOPED_TRACE(coins);
        ProgressScene scene;
        scene.StoreRecord(SerializePlayerData(MakeFirstRunPlayerData(coins)));
        scene.StartUp();
        UpgradeListener& l = Listen(scene);
        // Raises each kind once so that the reset has something to clear. These calls take no
        // coins, as the untouched 500 shows, so the balance at the reset is still the stored one.
        for (int k = 0; k < kIncrementalTypeCount; ++k)
            scene.incremental->UpgradeIncremental(static_cast<IncrementalType>(k));
        // Forgets the purchases above, so anything heard from here on would come from the reset.
        l.heard.clear();

        scene.incremental->ResetIncremental();
        EXPECT_EQ(scene.player->GetTotalCoinCount(), after);
        // NewGalaxy keeps the 1 it got from the loop while the other fields return to their
        // default of 0.
        EXPECT_EQ(scene.player->GetPlayerIncrementalDatas(), (PlayerIncrementalData{.NewGalaxy = 1}));
        EXPECT_TRUE(l.heard.empty()) << "a reset announces nothing";
        // Checks the store as well as memory, so the reset must save by itself. The zero levels
        // are expected as written keys, not left out.
        EXPECT_EQ(scene.StoredRecord()["PlayerIncrementalDatas"],
                  nlohmann::ordered_json::parse(R"({"HoleCount":0,"HoleSize":0,"Income":0,"HoleShake":0,
                      "HoleSpeed":0,"DropSpeed":0,"Merge":0,"NewGalaxy":1})"));
        EXPECT_EQ(scene.StoredRecord()["CoinCount"], after);
    }
}

TEST(IncrementalManager, KindWithoutTableOrListReadsZeroWithOneLine) {
    ProgressScene scene;
    // Cleared before start-up, and the log is captured before it too, because one of the two
    // expected errors is written during start-up.
    scene.incremental->IncrementalDatas.clear();
    CapturedLog log;
    scene.StartUp();
    // HoleSpeed has neither a remote list nor, now, a table. This read and the two after it
    // together add one error line.
    EXPECT_EQ(scene.incremental->NeededMoney(IncrementalType::HoleSpeed), 0);
    EXPECT_EQ(scene.incremental->GetIncrementalValue(IncrementalType::HoleSpeed), 0);
    EXPECT_EQ(scene.incremental->GetIncrementalValue(IncrementalType::HoleSpeed, 9), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "at start-up, then once for the kind, not on every read";
}

// Stored levels come in at most at what the content can reach: a finite kind's MaxLevel, or
// kMaxIncrementalLevel for kinds without a maximum; negative levels at 0. One line per kind
// brought inside, and prices and values at the result stay sound.
TEST(IncrementalManager, StoredLevelsOutsideWhatTheContentReachesAreBroughtInside) {
    // Upper bound for the kinds without a maximum, namely HoleAdd, Merge and NewGalaxy in the rows
    // below.
    constexpr int kFar = IncrementalManager::kMaxIncrementalLevel;
    struct Case {
        const char* levels;
        PlayerIncrementalData expected;
        int warnings;
    };
    // The first row sits exactly on the limits and must pass without a warning. In the third,
    // Income drops to 96, DropSpeed from 19 to 18 and HoleSize from 5 to 4, one warning each. The
    // 1e30 values do not fit an int at all, so they must be limited before conversion, which C++
    // leaves undefined for such numbers.
    const Case cases[] = {
        {R"({"HoleCount":3,"Income":96,"DropSpeed":18,"Merge":7})",
         {.HoleCount = 3, .Income = 96, .DropSpeed = 18, .Merge = 7},
         0},
        {R"({"HoleCount":2147483647,"Merge":2147483647,"NewGalaxy":2147483647})",
         {.HoleCount = kFar, .Merge = kFar, .NewGalaxy = kFar},
         3},
        {R"({"Income":2147483647,"DropSpeed":19,"HoleSize":5})", {.HoleSize = 4, .Income = 96, .DropSpeed = 18}, 3},
        {R"({"HoleCount":-2147483648,"HoleShake":-1,"Merge":-5})", {}, 3},
        {R"({"Income":1e30,"HoleSpeed":-1e30})", {.Income = 96}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        ProgressScene scene;
        scene.StoreRecord(std::string(R"({"CoinCount":100,"PlayerIncrementalDatas":)") + c.levels + "}");
        CapturedLog log;
        scene.StartUp();
        // Levels missing from the stored text are expected at 0, as are the fields a row does not
        // name.
        EXPECT_EQ(scene.player->GetPlayerIncrementalDatas(), c.expected);
        // Counts errors along with warnings, so a row also fails if start-up logs something worse
        // than expected.
        EXPECT_EQ(log.WarningsOrWorse(), c.warnings) << log.Text();
        for (const IncrementalKind& kind : IncrementalKinds()) {
            // Without a level argument the price is taken at the player's own level, here the
            // limited one. A sum that wrapped past 32 bits could turn up as a negative price, and
            // the next check rules out infinity and NaN for values.
            EXPECT_GE(scene.incremental->NeededMoney(kind.type), 0) << kind.name;
            EXPECT_TRUE(std::isfinite(scene.incremental->GetIncrementalValue(kind.type))) << kind.name;
        }
    }
}
