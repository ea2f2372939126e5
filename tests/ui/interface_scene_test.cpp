// The real game scene with its interface: the panels come up as the hub starts, the HUD writes
// its labels, and a pointer press on the play button, through the EventSystem, starts the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "platform/ui/text_label.h"
#include "platform/world.h"
#include "progress/player_manager.h"
#include "scene/ui_scene.h"
#include "ui/hud_panel.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

using namespace pm;

TEST(InterfaceScene, APressOnThePlayButtonStartsTheGameAndTheHudShowsItsLabels) {
    auto dir = std::filesystem::temp_directory_path() / "pixelmaw-interface-scene";
    std::filesystem::remove_all(dir);
    AppConfig config;
    config.dataDir = dir;
    GameApp app(config);
    while (!app.IsGameSceneUp()) app.Frame(1.0f / 60.0f);
    GameManager& gm = *app.Hub();
    ASSERT_NE(gm.UIManager, nullptr);
    UIManager& ui = *gm.UIManager;
    EXPECT_EQ(ui.CurrentUIPanel, ui.GetPanel(Panels::MainMenu));
    EXPECT_FALSE(ui.GetPanel(Panels::Hud)->Object().ActiveSelf());
    EXPECT_FALSE(gm.isGameStarted);

    std::optional<Vec2> play = UiElementScreenCenter(app.GetWorld(), "MainMenu.ButtonPlay");
    ASSERT_TRUE(play);
    app.Input().OnPointerDown(0, *play);
    app.Frame(1.0f / 60.0f);
    EXPECT_FALSE(gm.isGameStarted) << "a press alone is no click";
    app.Input().OnPointerUp(0, *play);
    app.Frame(1.0f / 60.0f);
    EXPECT_TRUE(gm.isGameStarted);

    auto* hud = dynamic_cast<HudPanel*>(ui.GetPanel(Panels::Hud));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_FALSE(ui.GetPanel(Panels::MainMenu)->IsShown());
    EXPECT_EQ(hud->LevelNumber->Text(), "LEVEL 1");
    EXPECT_EQ(hud->CoinCount->Text(), "$" + Utilities::ShortenNumber(gm.PlayerManager->GetTotalCoinCount()));
    EXPECT_TRUE(std::regex_match(hud->TextShallowSpeed->Text(), std::regex(R"(\$[0-9.,]+[KM]?/sec)")))
        << hud->TextShallowSpeed->Text();
    gm.PlayerManager->CoinCountUpdated(12345 - gm.PlayerManager->GetTotalCoinCount());
    EXPECT_EQ(hud->CoinCount->Text(), "$12.3K");

    // The tap speed-up doubles the rate shown and ends with it.
    const std::string plain = hud->TextShallowSpeed->Text();
    hud->OnPixelsSpeedUp(true);
    EXPECT_EQ(hud->speedUpScale, 2);
    hud->OnPixelsSpeedUp(false);
    EXPECT_EQ(hud->TextShallowSpeed->Text(), plain);

    // Settings from the HUD freezes play; its close button restores it.
    std::optional<Vec2> settings = UiElementScreenCenter(app.GetWorld(), "Hud.ButtonSettings");
    ASSERT_TRUE(settings);
    app.Input().OnPointerDown(0, *settings);
    app.Frame(1.0f / 60.0f);
    app.Input().OnPointerUp(0, *settings);
    app.Frame(1.0f / 60.0f);
    EXPECT_EQ(ui.CurrentUIPanel, ui.GetPanel(Panels::Settings));
    EXPECT_FLOAT_EQ(app.GetWorld().GetTime().timeScale, 0.0f);
    std::optional<Vec2> close = UiElementScreenCenter(app.GetWorld(), "Settings.Window.ButtonClose");
    ASSERT_TRUE(close);
    app.Input().OnPointerDown(0, *close);
    app.Frame(1.0f / 60.0f);
    app.Input().OnPointerUp(0, *close);
    app.Frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(app.GetWorld().GetTime().timeScale, 1.0f);
}
