// The real game scene with its interface: the panels come up as the hub starts, the HUD writes
// its labels, and a pointer press on the play button, through the EventSystem, starts the game.
#include <gtest/gtest.h>

#include <string>

#include "app/game_app.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "scene/ui_scene.h"
#include "support/booted_game.h"
#include "tutorials/tutorial_panel.h"
#include "ui/hud_panel.h"
#include "ui/ui_manager.h"
#include "util/utilities.h"

using namespace pm;

namespace {

// "$" digits (with "." or ",") an optional "K" or "M", then "/sec". (No std::regex: g++ 12 warns
// inside it under the sanitizers.)
bool IsRateLabel(const std::string& text) {
    const std::string unit = "/sec";
    if (text.size() < 1 + unit.size() + 1 || text[0] != '$' ||
        text.compare(text.size() - unit.size(), unit.size(), unit) != 0) {
        return false;
    }
    std::string number = text.substr(1, text.size() - 1 - unit.size());
    if (!number.empty() && (number.back() == 'K' || number.back() == 'M')) number.pop_back();
    return !number.empty() && number.find_first_not_of("0123456789.,") == std::string::npos;
}

}  // namespace

TEST(InterfaceScene, APressOnThePlayButtonStartsTheGameAndTheHudShowsItsLabels) {
    support::BootedGame game("interface-scene");
    GameApp& app = game.App();
    GameManager& gm = game.Hub();
    ASSERT_NE(gm.UIManager, nullptr);
    UIManager& ui = *gm.UIManager;
    EXPECT_EQ(ui.CurrentUIPanel, ui.GetPanel(Panels::MainMenu));
    EXPECT_FALSE(ui.GetPanel(Panels::Hud)->Object().ActiveSelf());
    EXPECT_FALSE(gm.isGameStarted);

    std::optional<Vec2> play = UiElementScreenCenter(app.GetWorld(), "MainMenu.ButtonPlay");
    ASSERT_TRUE(play);
    app.Input().OnPointerDown(0, *play);
    game.Run(1);
    EXPECT_FALSE(gm.isGameStarted) << "a press alone is no click";
    app.Input().OnPointerUp(0, *play);
    game.Run(1);
    // A level-1 player sees the picture book first; its own play button starts the game, once,
    // 0.8 s after it is pressed.
    auto* book = dynamic_cast<TutorialPanel*>(ui.GetPanel(Panels::Tutorial));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->IsShown());
    EXPECT_FALSE(ui.GetPanel(Panels::MainMenu)->IsShown());
    EXPECT_FALSE(gm.isGameStarted);
    game.Run(60);  // the slide-in takes 0.85 s
    ASSERT_TRUE(book->IsWaitingForPlay());
    int starts = 0;
    gm.OnStartGame.Subscribe(ObjectId{}, [&starts] { ++starts; });
    std::optional<Vec2> bookPlay = UiElementScreenCenter(app.GetWorld(), "Tutorial.Book.ButtonPlay");
    ASSERT_TRUE(bookPlay);
    for (int press = 0; press < 2; ++press) {  // a second press during the slide-out changes nothing
        app.Input().OnPointerDown(0, *bookPlay);
        game.Run(1);
        app.Input().OnPointerUp(0, *bookPlay);
        game.Run(1);
    }
    game.Run(44);  // 0.8 s after the first press, less one frame
    EXPECT_FALSE(gm.isGameStarted);
    game.Run(2);
    EXPECT_TRUE(gm.isGameStarted);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(book->IsShown());

    auto* hud = dynamic_cast<HudPanel*>(ui.GetPanel(Panels::Hud));
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsShown());
    EXPECT_FALSE(ui.GetPanel(Panels::MainMenu)->IsShown());
    EXPECT_EQ(hud->LevelNumber->Text(), "LEVEL 1");
    EXPECT_EQ(hud->CoinCount->Text(), "$" + Utilities::ShortenNumber(gm.PlayerManager->GetTotalCoinCount()));
    EXPECT_TRUE(IsRateLabel(hud->TextShallowSpeed->Text())) << hud->TextShallowSpeed->Text();
    gm.PlayerManager->CoinCountUpdated(12345 - gm.PlayerManager->GetTotalCoinCount());
    EXPECT_EQ(hud->CoinCount->Text(), "$12.3K");

    // The tap speed-up doubles the rate shown and ends with it.
    const std::string plain = hud->TextShallowSpeed->Text();
    gm.PixelObjectManager->PixelObjectSpeedUp(true);
    EXPECT_EQ(hud->TextShallowSpeed->Text(),
              "$" + Utilities::ShortenNumber(gm.HoleManager->ShallowSpeedPerSecond() * 2) + "/sec");
    gm.PixelObjectManager->PixelObjectSpeedUp(false);
    EXPECT_EQ(hud->TextShallowSpeed->Text(), plain);

    // Settings from the HUD freezes play; its close button restores it.
    std::optional<Vec2> settings = UiElementScreenCenter(app.GetWorld(), "Hud.ButtonSettings");
    ASSERT_TRUE(settings);
    app.Input().OnPointerDown(0, *settings);
    game.Run(1);
    app.Input().OnPointerUp(0, *settings);
    game.Run(1);
    EXPECT_EQ(ui.CurrentUIPanel, ui.GetPanel(Panels::Settings));
    EXPECT_FLOAT_EQ(app.GetWorld().GetTime().timeScale, 0.0f);
    std::optional<Vec2> close = UiElementScreenCenter(app.GetWorld(), "Settings.Window.ButtonClose");
    ASSERT_TRUE(close);
    app.Input().OnPointerDown(0, *close);
    game.Run(1);
    app.Input().OnPointerUp(0, *close);
    game.Run(1);
    EXPECT_FLOAT_EQ(app.GetWorld().GetTime().timeScale, 1.0f);
}
