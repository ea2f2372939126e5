// A control that cannot act says why, on the real game scene and through real presses: a
// refused upgrade tap names what it waits for (and points at the merge button when holes block
// a new one) without buying anything, and the settings switches read ON and OFF.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "platform/services/key_value_store.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "progress/player_manager.h"
#include "scene/ui_scene.h"
#include "support/booted_game.h"
#include "support/scratch_path.h"
#include "ui/message_broadcast_panel.h"
#include "ui/settings_panel.h"
#include "ui/ui_manager.h"
#include "upgrades/incremental_manager.h"
#include "util/utilities.h"

using namespace pm;

namespace {

// The first test writes a save, boots the game on that directory, lets a simulated player start
// play, then makes one tap and compares the message, coin total and hole count with values read
// before it. The second needs no save of its own: it opens the settings panel directly and taps
// its switches. Both tap through Press, which runs the frames in which a press and its release are
// handled, so labels are read only after it returns.
constexpr float kFrame = pm::testing::kFrameSeconds;

// A saved player with these holes and coins.
std::filesystem::path WriteSave(const std::string& name, const std::vector<int>& holes, int coins) {
    auto dir = pm::testing::ScratchPath(name);
    // The cases share one directory name, so holes left by a run that stopped early would
    // otherwise leak into this save.
    std::filesystem::remove_all(dir);
    PlayerData data = MakeFirstRunPlayerData(coins);
    for (int level : holes) data.HoleDatas->push_back({level});
    // The count must agree with the list: {1, 1, 1, 1} stores four holes and a HoleCount of 4.
    data.PlayerIncrementalDatas.HoleCount = static_cast<int>(holes.size());
    KeyValueStore store;
    store.Open(dir);
    store.SetString("PlayerData", SerializePlayerData(data));
    store.Flush();
    return dir;
}

// A click needs a press and a release in separate frames. Both use the centre found before the
// press, so the element must already be in place.
void Press(GameApp& app, std::string_view element) {
    std::optional<Vec2> at = UiElementScreenCenter(app.GetWorld(), element);
    ASSERT_TRUE(at) << element;
    app.Input().OnPointerDown(0, *at);
    app.Frame(kFrame);
    app.Input().OnPointerUp(0, *at);
    app.Frame(kFrame);
}

void StartPlay(GameApp& app) {
    pm::testing::BootToGameScene(app);
    SimPlayer player(app);
    // One press may not be enough: a first-run player can get the picture book, whose own play
    // button starts the game. The frame limit turns a stuck start into a failure instead of a
    // hang.
    for (int i = 0; i < 600 && !app.Hub()->isGameStarted; ++i) {
        if (!player.IsBusy()) player.PressPlay();
        player.BeforeFrame();
        app.Frame(kFrame);
    }
    ASSERT_TRUE(app.Hub()->isGameStarted);
    for (int i = 0; i < 30; ++i) app.Frame(kFrame);  // the merge button slides in
}

// Empty when the panel is missing or hidden, so text left in a hidden panel does not count as a
// message.
std::string Message(GameApp& app) {
    auto* panel = dynamic_cast<MessageBroadcastPanel*>(app.Hub()->UIManager->GetPanel(Panels::MessageBroadccast));
    return panel && panel->IsShown() && panel->TextMessage ? panel->TextMessage->Text() : std::string();
}

TEST(SayWhy, ARefusedUpgradeTapNamesWhatItWaitsForAndBuysNothing) {
    // Each case leaves one condition unmet: the first two have ample coins, while the third has
    // the level-5 hole but only 10 coins.
    struct Case {
        const char* what;
        std::vector<int> holes;
        int coins;
        const char* button;
        std::string expected;  // "" = the galaxy's price
    } cases[] = {
        {"four level-1 holes block a fifth", {1, 1, 1, 1}, 100000, "Incremental.ButtonHoleAdd", "Merge first!"},
        {"the galaxy waits for a level-5 hole", {4, 1}, 100000, "Incremental.ButtonNewGalaxy", "Needs a Lv.5 hole"},
        {"the galaxy waits for its price", {5}, 10, "Incremental.ButtonNewGalaxy", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppConfig config;
        config.dataDir = WriteSave("say-why", c.holes, c.coins);
        {
            GameApp app(config);
            StartPlay(app);
            GameManager& gm = *app.Hub();
            // Taken after play has started, since coins may have changed from the saved amount by
            // then.
            const int coins = gm.PlayerManager->GetTotalCoinCount();
            const size_t holes = gm.HoleManager->CurrentHoles.size();
            // The price comes from the running game and is shortened as the label shows it; 12345
            // would read "Needs $12.3K".
            const std::string expected =
                !c.expected.empty() ? c.expected
                                    : "Needs $" + Utilities::ShortenNumber(gm.IncrementalManager->GetNewGalaxyPrice());
            GameObject* merge = FindUiElement(app.GetWorld(), "Incremental.ButtonMerge");
            ASSERT_NE(merge, nullptr);
            // With no message up beforehand, the one read next must come from this tap.
            EXPECT_EQ(Message(app), "");
            Press(app, c.button);
            EXPECT_EQ(Message(app), expected);
            for (int i = 0; i < 5; ++i) app.Frame(kFrame);
            const bool pointsAtMerge = expected == "Merge first!";
            // Sampled mid-pulse. Comparing with the flag also checks that the button stays still
            // in the other two cases.
            EXPECT_EQ(merge->GetTransform().LocalScale().x > 1.01f, pointsAtMerge) << "the merge button's pulse";
            for (int i = 0; i < 60; ++i) app.Frame(kFrame);
            if (pointsAtMerge) {
                EXPECT_NEAR(merge->GetTransform().LocalScale().x, 1.0f, 1e-4f) << "the pulse ends at rest";
            }
            // Not an equality, because holes can go on earning during these frames; only a drop
            // would mean a payment.
            EXPECT_GE(gm.PlayerManager->GetTotalCoinCount(), coins) << "nothing was paid";
            EXPECT_EQ(gm.HoleManager->CurrentHoles.size(), holes) << "nothing was bought";
        }
        // The app's scope has closed, so its directory is removed only after the game is gone.
        std::filesystem::remove_all(config.dataDir);
    }
}

TEST(SayWhy, TheSettingsSwitchesReadOnAndOff) {
    pm::testing::BootedGame game("say-why-settings");
    GameApp& app = game.App();
    auto* settings = dynamic_cast<SettingsPanel*>(game.Hub().UIManager->GetPanel(Panels::Settings));
    ASSERT_TRUE(settings && settings->ToggleSoundState && settings->ToggleVibrationState);
    settings->ShowPanel();
    game.Run(1);
    EXPECT_EQ(settings->ToggleSoundState->Text(), "ON");
    EXPECT_EQ(settings->ToggleVibrationState->Text(), "ON");
    // Checking both words shows that one switch leaves the other alone.
    Press(app, "Settings.Window.ToggleSound");
    EXPECT_EQ(settings->ToggleSoundState->Text(), "OFF");
    EXPECT_EQ(settings->ToggleVibrationState->Text(), "ON");
    // Sound has now been tapped twice and is back to ON; vibration, tapped once, is OFF.
    Press(app, "Settings.Window.ToggleVibration");
    Press(app, "Settings.Window.ToggleSound");
    EXPECT_EQ(settings->ToggleSoundState->Text(), "ON");
    EXPECT_EQ(settings->ToggleVibrationState->Text(), "OFF");
    // Reopened, each word follows the stored setting.
    settings->HidePanel();
    // No frame runs before the check, so the word must be right as soon as ShowPanel returns.
    settings->ShowPanel();
    EXPECT_EQ(settings->ToggleVibrationState->Text(), "OFF");
}

}  // namespace
