// The look-only effects of play on the real game: only a drawn game has them, a ripple follows
// a press on the field but never one on a button, and coins land on the counter and pulse it
// without touching its figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "feedback/coin_flights.h"
#include "feedback/ring_waves.h"
#include "platform/ui/text_label.h"
#include "progress/player_manager.h"
#include "support/booted_game.h"
#include "ui/hud_panel.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_type.h"

namespace pm {
namespace {

// The drawn game in play, past the picture book.
struct PlayingGame {
    support::BootedGame game{"feedback-effects"};
    SimPlayer player{game.App()};
    GameManager& gm = game.Hub();

    PlayingGame() {
        EXPECT_TRUE(player.PressPlay());
        Run(150);
        EXPECT_TRUE(gm.isGameStarted);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            player.BeforeFrame();
            game.Run(1);
        }
    }
    template <class T>
    T* Find() {
        return game.App().GetWorld().FindObjectOfType<T>(/*includeInactive=*/true);
    }
};

TEST(FeedbackEffects, OnlyAGameThatIsDrawnHasThem) {
    for (bool drawn : {false, true}) {
        AppConfig config = support::FreshDataDirectory(drawn ? "effects-drawn" : "effects-not-drawn");
        config.drawn = drawn;
        {
            GameApp app(config);
            support::BootToGameScene(app);
            World& world = app.GetWorld();
            EXPECT_EQ(world.FindObjectOfType<RingWaves>(true) != nullptr, drawn);
            EXPECT_EQ(world.FindObjectOfType<CoinFlights>(true) != nullptr, drawn);
        }
        std::filesystem::remove_all(config.dataDir);
    }
}

TEST(FeedbackEffects, ARippleFollowsAPressOnTheFieldNeverOneOnAButton) {
    PlayingGame play;
    RingWaves* waves = play.Find<RingWaves>();
    ASSERT_NE(waves, nullptr);
    ASSERT_TRUE(play.player.Buy(IncrementalType::HoleAdd));
    int most = 0;
    for (int i = 0; i < 3; ++i) {
        play.Run(1);
        most = std::max(most, waves->ActiveCount());
    }
    EXPECT_EQ(most, 0) << "the press bought a hole; no ripple under the button";
    play.Run(60);  // the new hole's own flourish is long over

    play.player.Tap({0.5f, 0.55f});
    play.Run(2);
    EXPECT_EQ(waves->ActiveCount(), 1);
    play.Run(60);
    EXPECT_EQ(waves->ActiveCount(), 0) << "gone within a second";
}

TEST(FeedbackEffects, CoinsLandOnTheCounterAndPulseItWithoutTouchingItsFigure) {
    PlayingGame play;
    CoinFlights* coins = play.Find<CoinFlights>();
    auto* hud = dynamic_cast<HudPanel*>(play.gm.UIManager->GetPanel(Panels::Hud));
    ASSERT_TRUE(coins && hud && hud->CoinCount);
    const std::string figure = hud->CoinCount->Text();
    const int money = play.gm.PlayerManager->GetTotalCoinCount();
    Transform& counter = hud->CoinCount->GetTransform();

    ASSERT_EQ(coins->Launch({0, 0, 0}, 3), 3);
    float biggest = 0;
    for (int i = 0; i < 90; ++i) {
        play.Run(1);
        biggest = std::max(biggest, counter.LocalScale().x);
    }
    EXPECT_EQ(coins->ActiveCount(), 0) << "every coin has landed";
    EXPECT_GT(biggest, 1.1f) << "the counter pulsed as they landed";
    EXPECT_EQ(counter.LocalScale().x, 1.0f) << "and is back at rest";
    EXPECT_EQ(hud->CoinCount->Text(), figure);
    EXPECT_EQ(play.gm.PlayerManager->GetTotalCoinCount(), money) << "flying coins are not money";

    // The pool is the cap: a handful asked for while it is full keeps only what fits.
    EXPECT_EQ(coins->Launch({0, 0, 0}, 100), CoinFlights::kCapacity);
    EXPECT_EQ(coins->Launch({0, 0, 0}, 1), 0);
}

}  // namespace
}  // namespace pm
