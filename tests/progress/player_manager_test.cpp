// The gateway to the record: coin arithmetic and totals, the coin event, a save at every change,
// the shared hole list, and the failed-level reward.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "progress/money.h"
#include "progress_scene.h"

using namespace pm;
using pm::testing::ProgressScene;
using OJson = nlohmann::ordered_json;

namespace {

// A scene whose player starts with `coins` (a stored record; any balance, even one no start money
// could give).
struct StartedScene : ProgressScene {
    // The record has to be in the store before StartUp, or the scene would begin with a first-run
    // record and its own start money. Everything but the coins keeps its first-run value, so both
    // totals begin at 0.
    explicit StartedScene(int coins) {
        StoreRecord(SerializePlayerData(MakeFirstRunPlayerData(coins)));
        StartUp();
    }
};

// Records each OnCoinCountChanged with the balance the store held on disk at that moment.
class CoinListener final : public Component {
    PM_COMPONENT(CoinListener)
public:
    ProgressScene* scene = nullptr;
    std::vector<std::pair<int, int>> heard;  // (change, stored CoinCount)
    // Reading the file inside the handler makes the order visible: an event raised before the save
    // would record the old balance.
    void OnCoinCountChanged(int change) { heard.emplace_back(change, scene->StoredRecord()["CoinCount"].get<int>()); }
};

// Call it after the scene has started. The scene pointer is set before subscribing because the
// handler uses it without a null check.
CoinListener& Listen(ProgressScene& scene) {
    auto& l = scene.world.CreateObject("listener").AddComponent<CoinListener>();
    l.scene = &scene;
    scene.player->OnCoinCountChanged.Subscribe(&l, &CoinListener::OnCoinCountChanged);
    return l;
}

}  // namespace

TEST(PlayerManager, CoinChangeUpdatesBalanceTotalsAndLevelSumThenRaisesTheChange) {
    struct Case {
        int start, change;
        int balance;
        double earnings, spends;
    };
    // In the two limit rows the balance can move by only 50, yet the totals, the level sum and the
    // event still carry the full 100. Spends are kept as positive amounts.
    const Case cases[] = {
        {1000, -300, 700, 0, 300},
        {1000, 0, 1000, 0, 0},  // raised all the same
        {1000, 250, 1250, 250, 0},
        {100, -300, -200, 0, 300},             // the store does not refuse; buyers check CanPurchase
        {INT_MAX - 50, 100, INT_MAX, 100, 0},  // held at the limit, never wraps negative
        {INT_MIN + 50, -100, INT_MIN, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.change));
        StartedScene scene(c.start);
        CoinListener& l = Listen(scene);
        scene.player->CoinCountUpdated(c.change);
        EXPECT_EQ(scene.player->GetTotalCoinCount(), c.balance);
        EXPECT_EQ(scene.player->GetTotalEarnings(), c.earnings);
        EXPECT_EQ(scene.player->GetTotalSpends(), c.spends);
        EXPECT_EQ(scene.player->GetLevelCoinCount(), c.change);
        ASSERT_EQ(l.heard.size(), 1u);
        EXPECT_EQ(l.heard[0], std::make_pair(c.change, c.balance)) << "the argument is the change; saved before";
    }
}

TEST(PlayerManager, TotalsAccumulateAndTheLevelSumRestartsAtTheMainMenu) {
    StartedScene scene(100);
    PlayerManager& p = *scene.player;
    // Balance: 100 + 40 - 30 + 7 - 100 + 0 = 17. Earnings add the gains, 40 + 7 = 47, and spends
    // the losses, 30 + 100 = 130. The level sum starts at 0 rather than 100, so it ends at 47 -
    // 130 = -83.
    for (int change : {40, -30, 7, -100, 0}) p.CoinCountUpdated(change);
    EXPECT_EQ(p.GetTotalCoinCount(), 17);
    EXPECT_EQ(p.GetTotalEarnings(), 47);
    EXPECT_EQ(p.GetTotalSpends(), 130);
    EXPECT_EQ(p.GetLevelCoinCount(), -83);

    scene.gm->ResetToMainMenu();
    EXPECT_EQ(p.GetLevelCoinCount(), 0);
    p.UpdateCoinCountData(5);  // balance and totals only: no event, no level sum
    EXPECT_EQ(p.GetLevelCoinCount(), 0);
    // The return to the main menu cleared the level sum only: 47 + 5 = 52 earned and 17 + 5 = 22
    // coins carry on from before it.
    EXPECT_EQ(scene.StoredRecord()["TotalEarnings"], 52.0);
    EXPECT_EQ(scene.StoredRecord()["CoinCount"], 22);
}

TEST(PlayerManager, MoneyFromFloatsTruncatesTowardZeroWithinThirtyTwoBits) {
    // Converting NaN or an out-of-range double straight to an integer is undefined in C++, so
    // those inputs need results of their own: 0 for NaN, the nearest limit for the others.
    const std::pair<double, int32_t> cases[] = {
        {2.9, 2},          {-2.9, -2},         {0.99, 0},         {-0.5, 0},
        {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {std::nan(""), 0}, {2147483647.5, INT32_MAX},
    };
    for (auto [amount, coins] : cases) EXPECT_EQ(TruncateMoney(amount), coins) << amount;
}

TEST(PlayerManager, EveryUpdaterWritesTheRecordToDiskBeforeReturning) {
    struct Case {
        const char* key;
        // A plain function pointer, so the lambdas in the table cannot capture anything; each
        // works only on the manager it is given.
        void (*change)(PlayerManager&);
        OJson expected;
    };
    const Case cases[] = {
        {"LevelNumber", [](PlayerManager& p) { p.UpdateLevelData(); }, 2},
        {"HoleDataNumber", [](PlayerManager& p) { p.UpdateHoleDataNumber(); }, 1},
        {"Name", [](PlayerManager& p) { p.UpdateNameData("Ann"); }, "Ann"},
        {"SelectedPlayerId", [](PlayerManager& p) { p.UpdateSelectedPlayerId(3); }, 3},
        {"SelectedLevelNumber", [](PlayerManager& p) { p.UpdateSelectedLevelNumber(4); }, 4},
        {"NewMapHoleDataNumber", [](PlayerManager& p) { p.UpdateNewMapHoleDataNumber(7); }, 7},
        {"WatchedRewardedCount", [](PlayerManager& p) { p.UpdateWatchedRewardedCount(); }, 1},
        {"LevelBarValue", [](PlayerManager& p) { p.UpdateLevelBarValue(0.5f); }, 0.5},
        {"CoinCount", [](PlayerManager& p) { p.UpdateCoinCountData(-1); }, 99},
        {"TutorialDatas",
         [](PlayerManager& p) {
             // This is a copy, so the changed flag counts only once the whole struct is handed
             // back; the other three must keep their values.
             TutorialData t = p.GetTutorialDatas();
             t.isCameraZoomingShowed = true;
             p.SetTutorialData(t);
         },
         OJson::parse(R"({"isHoleAddTutorialShowed":false,"isChooseOneTutorialShowed":false,
                          "isClickerTutorialShowed":false,"isCameraZoomingShowed":true})")},
        {"PlayerIncrementalDatas",
         [](PlayerManager& p) {
             // Unlike the tutorial flags, this getter gives access to the live struct. The level
             // changes in memory here, and the call that follows writes it to disk.
             p.GetPlayerIncrementalDatas().DropSpeed = 2;
             p.UpdateIncrementalDatas(p.GetPlayerIncrementalDatas());
         },
         OJson::parse(R"({"HoleCount":0,"HoleSize":0,"Income":0,"HoleShake":0,"HoleSpeed":0,
                          "DropSpeed":2,"Merge":0,"NewGalaxy":0})")},
    };
    for (const Case& c : cases) {
        // A fresh scene for each row keeps the expected values independent of order: the level
        // goes from 1 to 2, and the coins from 100 to 99.
        StartedScene scene(100);
        c.change(*scene.player);
        EXPECT_FALSE(scene.store.IsDirty()) << c.key << ": flushed";
        EXPECT_EQ(scene.StoredRecord()[c.key], c.expected) << c.key;
    }
}

TEST(PlayerManager, QueriesOfNameAndAffordability) {
    StartedScene scene(500);
    PlayerManager& p = *scene.player;
    EXPECT_EQ(p.GetName(), "Player");
    // The exact price is affordable, leaving a balance of 0.
    EXPECT_TRUE(p.CanPurchase(500));
    EXPECT_FALSE(p.CanPurchase(501));
    p.UpdateNameData("Maw");
    EXPECT_EQ(p.GetName(), "Maw");
    // Set through the live struct with no updater call; the galaxy index follows the level in
    // memory at once.
    p.GetPlayerIncrementalDatas().NewGalaxy = 2;
    EXPECT_EQ(p.GetActiveGalaxyIndex(), 2);
}

TEST(PlayerManager, HandedOverHoleListIsSavedWithEveryLaterChange) {
    StartedScene scene(100);
    HoleDataList holes = std::make_shared<std::vector<HoleData>>(std::vector<HoleData>{{1}});
    // The player keeps the shared pointer, not a copy of the list, so later edits through holes
    // reach the record without another call.
    scene.player->UpdateHoleDatas(holes);
    EXPECT_EQ(scene.StoredRecord()["HoleDatas"], OJson::parse(R"([{"Level":1}])"));

    holes->push_back({2});  // the hole manager changes its own list ...
    (*holes)[0].Level = 3;
    scene.player->CoinCountUpdated(10);  // ... and the next save of anything carries it
    EXPECT_EQ(scene.StoredRecord()["HoleDatas"], OJson::parse(R"([{"Level":3},{"Level":2}])"));
    // Compares the pointers, not the contents: both sides must go on sharing one list.
    EXPECT_EQ(scene.player->GetHoleDatas(), holes);
}

TEST(RewardManager, FailedLevelPaysFiftyAndCompletedLevelNothing) {
    StartedScene scene(100);
    // Subscribed before the completed level, so the single entry at the end also proves that
    // completing raised no coin event.
    CoinListener& l = Listen(scene);
    scene.gm->LevelCompleted();
    EXPECT_EQ(scene.player->GetTotalCoinCount(), 100);
    scene.gm->LevelFailed();
    EXPECT_EQ(scene.player->GetTotalCoinCount(), 150);
    EXPECT_EQ(scene.StoredRecord()["CoinCount"], 150);
    // The reward goes out as an ordinary coin change: 50 is announced once, with the balance of
    // 150 already on disk.
    EXPECT_EQ(l.heard, (std::vector<std::pair<int, int>>{{50, 150}}));
}
