// The game's analytics over the real scene, read back from events.jsonl: the routine events on
// game time, the money transaction's balance, the watched-rewarded milestones and the stored
// count, advert impressions, and the crash-reporting service's connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_manager.h"
#include "ads/event_manager.h"
#include "ads/firebase_manager.h"
#include "app/sim_player.h"
#include "platform/services/file_system.h"
#include "progress/player_manager.h"
#include "support/booted_game.h"
#include "support/captured_log.h"

using namespace pm;
using Line = nlohmann::ordered_json;

namespace {

// A booted game with a simulated player at the controls, whose analytics are read back from disk.
// `game` has to be declared before `player`, because members are initialised in that order and the
// player is built from the game's app.
struct AnalyticsGame {
    support::BootedGame game;
    SimPlayer player{game.App()};

    explicit AnalyticsGame(const std::string& name) : game(name) {}

    void Seconds(double seconds) {
        // Counts in frames of 1/60 s, rounded to the nearest, so Seconds(1.0 / 60) runs exactly
        // one. The player acts before each frame.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            game.App().Frame(support::kFrameSeconds);
        }
    }
    // Rereads the whole file on each call and keeps the order of writing; an empty name keeps
    // every event. A file that can't be read gives an empty list, while a line that is not
    // complete JSON makes parse throw. Line is the ordered JSON type, so dump() keeps the keys as
    // written and can be compared as text.
    std::vector<Line> Events(const std::string& name = "") const {
        std::vector<Line> lines;
        std::istringstream in(ReadTextFile(game.Config().dataDir / "events.jsonl").value_or(""));
        for (std::string text; std::getline(in, text);) {
            Line line = Line::parse(text);
            if (name.empty() || line["name"] == name) lines.push_back(line);
        }
        return lines;
    }
    GameManager& Hub() { return game.Hub(); }
};

TEST(AnalyticsEvents, RoutineEventsEvery120GameSecondsCountTheTapsAndWaitOutAPause) {
    AnalyticsGame g("analytics-routine");
    ASSERT_TRUE(g.player.PressPlay());
    g.Seconds(2.0);  // play starts once the menu has handed over (1.7 s)
    for (int i = 0; i < 10; ++i) {
        g.player.Tap({0.5f, 0.55f});
        g.Seconds(0.25);
    }
    // Since the press 2.0 + 10 * 0.25 + 117 = 121.5 s have run; less the 1.7 s hand-over that is
    // 119.8 s of play, just short of the period. The next second completes it.
    g.Seconds(117.0);
    EXPECT_TRUE(g.Events("clicker").empty()) << "not before 120 s of play";
    g.Seconds(1.0);
    const auto first = g.Events();
    ASSERT_GE(first.size(), 2u);
    // Both events go out together at the end of the period, so they are the last two lines,
    // whatever was logged earlier.
    const Line& snapshot = first[first.size() - 2];
    const Line& clicker = first.back();
    ASSERT_EQ(snapshot["name"], "play_transaction") << "the snapshot comes first";
    ASSERT_EQ(clicker["name"], "clicker");
    EXPECT_EQ(clicker["params"].dump(), R"({"map_level":0,"count":10})");
    const PlayerManager& player = *g.Hub().PlayerManager;
    EXPECT_EQ(snapshot["params"]["total_earn"].get<double>(), player.GetTotalEarnings());
    EXPECT_EQ(snapshot["params"]["total_spend"].get<double>(), player.GetTotalSpends());
    EXPECT_EQ(snapshot["params"]["current_money"].get<int>(), player.GetTotalCoinCount());
    EXPECT_EQ(snapshot["level"], 0) << "a fresh player has made no progress step";

    // Paused for 30 s (an offer or the settings open): the period waits.
    g.Hub().PauseGame();
    g.Seconds(30.0);
    g.Hub().UnpauseGame();
    g.Seconds(119.0);
    EXPECT_EQ(g.Events("clicker").size(), 1u) << "150 s have passed, but only 119.5 of play";
    g.Seconds(1.0);
    const auto clickers = g.Events("clicker");
    ASSERT_EQ(clickers.size(), 2u);
    EXPECT_EQ(clickers[1]["params"]["count"], 0) << "each period counts from 0";
    // The tolerance is a little over one frame of 1/60 s, as a period can only end on a frame.
    EXPECT_NEAR(clickers[1]["t"].get<double>() - clickers[0]["t"].get<double>(), 120.0, 0.02)
        << "\"t\" is game time: it stood still during the pause";
}

TEST(AnalyticsEvents, AMoneyTransactionCarriesTheBalanceAfterThePayment) {
    AnalyticsGame g("analytics-transaction");
    PlayerManager& player = *g.Hub().PlayerManager;
    // Brings the balance to exactly 1200, whatever a fresh player starts with. The payment is made
    // by the next call; SendMoneyTransaction only reports it, so the balance is 1200 - 500 = 700
    // and the amount is not taken off twice.
    player.CoinCountUpdated(1200 - player.GetTotalCoinCount());
    player.CoinCountUpdated(-500);
    g.Hub().EventManager->SendMoneyTransaction(-500, "Booster_SpeedUp");
    g.Seconds(1.0 / 60);
    const auto lines = g.Events("transaction");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"].dump(), R"({"type":"Money","amount":-500,"balance":700,"source":"Booster_SpeedUp"})");
}

TEST(AnalyticsEvents, WatchedRewardedMilestonesAndTheStoredCount) {
    AnalyticsGame g("analytics-rewarded");
    // One video through the advert service: its impression goes out, the count becomes 1.
    bool granted = false;
    g.Seconds(1.5);  // the simulated network has a video ready
    g.Hub().AdsManager->ShowRewarded([&] { granted = true; });
    g.Seconds(0.1);
    ASSERT_TRUE(granted);
    EXPECT_EQ(g.Hub().PlayerManager->GetWatchedRewardedCount(), 1);
    const auto impressions = g.Events("ad_impression");
    ASSERT_FALSE(impressions.empty());
    EXPECT_EQ(impressions.back()["params"].dump(),
              R"({"ad_platform":"ironSource","ad_source":"simulated","ad_unit_name":"simulated_rewarded_video",)"
              R"("ad_format":"rewarded_video","value":0.012,"currency":"USD"})");
    // The same impression goes out under two names with equal parameters.
    EXPECT_EQ(g.Events("custom_ad_impression").back()["params"], impressions.back()["params"]);

    // A hundred more finished videos.
    for (int i = 0; i < 100; ++i) g.Hub().AdsManager->OnRewardedSuccess.Raise();
    g.Seconds(1.0 / 60);
    std::vector<int> milestones;
    for (const Line& line : g.Events("watched_rewarded")) {
        EXPECT_EQ(line["service"], "firebase");
        milestones.push_back(line["params"]["count"].get<int>());
    }
    // Every fifth video reports up to 20, then every tenth up to 100. The first comes at the
    // fourth raise, since the real video above was number one.
    EXPECT_EQ(milestones, (std::vector<int>{5, 10, 15, 20, 30, 40, 50, 60, 70, 80, 90, 100}))
        << "the 25th and the 101st send nothing";
    const std::string stored = g.game.App().Store().GetString("PlayerData", "");
    // The stored count goes on past the last milestone.
    EXPECT_NE(stored.find("\"WatchedRewardedCount\":101"), std::string::npos) << stored;
}

TEST(AnalyticsEvents, AnImpressionWithoutRevenueSendsNothing) {
    AnalyticsGame g("analytics-no-revenue");
    // Starting the game may already have written events, so the test compares totals; this also
    // covers both impression names at once.
    const size_t before = g.Events().size();
    AdImpression impression;
    impression.adUnit = "banner";
    impression.hasRevenue = false;
    g.game.App().Ads().OnImpression.Raise(impression);
    g.Seconds(1.0 / 60);
    EXPECT_EQ(g.Events().size(), before);
}

TEST(AnalyticsEvents, TheServiceConnectsOnlyWhenItsDependenciesAreAvailable) {
    for (DependencyStatus answer : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        pm::testing::CapturedLog log;
        AppConfig config = support::FreshDataDirectory("analytics-connect");
        {
            GameApp app(config);
            // The answer has to be in place before booting, because the dependency check first
            // runs at the start.
            app.CrashReporting().SetAnswer(answer);
            support::BootToGameScene(app);
            for (int i = 0; i < 30; ++i) app.Frame(support::kFrameSeconds);
            FirebaseManager* firebase = FirebaseManager::Find(app.GetWorld());
            ASSERT_NE(firebase, nullptr);
            const bool available = answer == DependencyStatus::Available;
            // The app handle exists only after a successful check; the manager itself is there in
            // both cases.
            EXPECT_EQ(firebase->App() != nullptr, available);
            EXPECT_EQ(app.CrashReporting().GetLogLevel(), LogLevel::Debug) << "set in both outcomes";
            const auto failures = std::count_if(log.lines.begin(), log.lines.end(), [](const auto& line) {
                return line.second == "Could not resolve all Firebase dependencies: UnavailableMissing";
            });
            EXPECT_EQ(failures, available ? 0 : 2) << "the check runs at start and again at start-up";
        }
        // The inner block has destroyed the app by now, so its data directory is no longer in use
        // when it is deleted.
        std::filesystem::remove_all(config.dataDir);
    }
}

}  // namespace
