// The first-time hints on the real game scene: the add-hole hand on a fresh start, and the
// counters that decide when the periodic steps come back.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "pixels/pixel_object_manager.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/world.h"
#include "progress/player_data.h"
#include "progress/player_manager.h"
#include "scene/ui_scene.h"
#include "support/booted_game.h"
#include "tutorials/tutorial_manager.h"
#include "tutorials/tutorial_record.h"
#include "upgrades/incremental_type.h"

namespace pm {
namespace {

template <class T>
T* Step(GameManager& gm) {
    for (TutorialRecord* r : gm.TutorialManager->tutorialRecords) {
        if (auto* found = dynamic_cast<T*>(r)) return found;
    }
    return nullptr;
}

// Presses play (and the picture book's play) and runs until the game is up.
void PlayThrough(support::BootedGame& game, SimPlayer& player) {
    ASSERT_TRUE(player.PressPlay());
    for (int i = 0; i < 600 && !game.Hub().isGameStarted; ++i) {
        player.BeforeFrame();
        game.Run(1);
    }
    ASSERT_TRUE(game.Hub().isGameStarted);
}

void RunWithPlayer(support::BootedGame& game, SimPlayer& player, int frames) {
    for (int i = 0; i < frames; ++i) {
        player.BeforeFrame();
        game.Run(1);
    }
}

// How many of `scans` manager scans see the step showing right after them (or 1 s later, for
// the steps that show after a delay), as a string of '.' and 'S' for easy reading.
std::string ScanPattern(support::BootedGame& game, TutorialRecord& step, int scans) {
    std::string pattern;
    for (int i = 0; i < scans; ++i) {
        game.Hub().TutorialManager->ControlTutorials();
        game.Run(62);  // past the 1 s delay of the delayed steps
        pattern += step.alreadyActive ? 'S' : '.';
        if (step.alreadyActive) step.DeActivate();
    }
    return pattern;
}

TEST(Tutorials, TheHandPointsAtAddHoleUntilTheFirstHoleIsBoughtAndNeverAgain) {
    support::BootedGame game("tutorial-add-hole");
    GameManager& gm = game.Hub();
    auto* addHole = Step<AddHoleRecord>(gm);
    ASSERT_NE(addHole, nullptr);
    ASSERT_NE(addHole->handObject, nullptr);
    EXPECT_TRUE(addHole->alreadyActive) << "a fresh player is shown the add-hole step at once";

    SimPlayer player(game.App());
    PlayThrough(game, player);
    RunWithPlayer(game, player, 10);
    EXPECT_TRUE(addHole->handObject->ActiveInHierarchy());
    // The fingertip sits just above the button, within its width.
    const ScreenInfo& screen = game.App().Screen();
    UiRect hand = addHole->handObject->GetComponent<RectTransform>()->ScreenRect(screen);
    UiRect button = FindUiElement(game.App().GetWorld(), "Incremental.ButtonHoleAdd")
                        ->GetComponent<RectTransform>()
                        ->ScreenRect(screen);
    const float tipX = hand.Center().x;
    EXPECT_GT(tipX, button.x);
    EXPECT_LT(tipX, button.x + button.width);
    EXPECT_GT(hand.y, button.Center().y);
    EXPECT_LT(hand.y, button.y + button.height * 1.5f);

    ASSERT_TRUE(player.Buy(IncrementalType::HoleAdd));
    RunWithPlayer(game, player, 5);
    EXPECT_FALSE(addHole->alreadyActive);
    EXPECT_FALSE(addHole->handObject->ActiveSelf());
    EXPECT_TRUE(gm.PlayerManager->GetTutorialDatas().isHoleAddTutorialShowed);
    game.App().Quit();

    // The stored flag keeps it away for good.
    GameApp again(game.Config());
    support::BootToGameScene(again);
    auto* next = Step<AddHoleRecord>(*again.Hub());
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->alreadyActive);
    EXPECT_TRUE(again.Hub()->PlayerManager->GetTutorialDatas().isHoleAddTutorialShowed);
}

TEST(Tutorials, TheTapStepShowsOnATapCheckClosesOnATapAndReturnsEveryThirdCheck) {
    support::BootedGame game("tutorial-tap");
    GameManager& gm = game.Hub();
    auto* tap = Step<TapTapRecord>(gm);
    ASSERT_NE(tap, nullptr);
    ScanPattern(game, *tap, 1);
    EXPECT_FALSE(tap->alreadyActive) << "never before the game has started";

    SimPlayer player(game.App());
    PlayThrough(game, player);
    Step<AddHoleRecord>(gm)->DeActivate();  // as a first hole does
    gm.TutorialManager->ControlTutorials();
    game.Run(30);
    EXPECT_FALSE(tap->alreadyActive) << "it shows a second of real time after it is picked";
    game.Run(32);
    ASSERT_TRUE(tap->alreadyActive);
    EXPECT_TRUE(tap->handObject && tap->handObject->ActiveInHierarchy());
    gm.TutorialManager->ControlTutorials();
    EXPECT_TRUE(tap->alreadyActive) << "a showing step holds the scan";

    player.Tap({0.5f, 0.55f});
    RunWithPlayer(game, player, 3);
    EXPECT_FALSE(tap->alreadyActive) << "the tap speed-up closes it";
    EXPECT_TRUE(gm.PlayerManager->GetTutorialDatas().isClickerTutorialShowed);

    // Only the tap step is asked from here. The check made while it showed counts, so it is
    // back on the second scan, then on every third.
    gm.TutorialManager->tutorialRecords = {tap};
    EXPECT_EQ(ScanPattern(game, *tap, 9), ".S..S..S.");
}

TEST(Tutorials, ChooseOneShowsOnlyWhileThePauseLastsAndTheScanFollowsItsClose) {
    support::BootedGame game("tutorial-choose");
    GameManager& gm = game.Hub();
    auto* choose = Step<ChooseOneRecord>(gm);
    ASSERT_NE(choose, nullptr);
    SimPlayer player(game.App());
    PlayThrough(game, player);
    gm.TutorialManager->tutorialRecords = {choose};

    EXPECT_EQ(ScanPattern(game, *choose, 6), "......") << "never at normal speed";

    gm.PauseGame();
    gm.LevelPaused();  // its own check comes before the manager's scan of the same event
    EXPECT_TRUE(choose->alreadyActive);
    EXPECT_EQ(choose->showIndex, 1) << "its own check wrapped the counter, the manager's scan counted one";
    gm.UnpauseGame();
    gm.LevelContinued();
    EXPECT_FALSE(choose->alreadyActive) << "play going on closes it";
    EXPECT_TRUE(gm.PlayerManager->GetTutorialDatas().isChooseOneTutorialShowed);
    EXPECT_EQ(choose->showIndex, 2) << "the manager scanned the resume before the step closed";
    game.Run(10);
    EXPECT_EQ(choose->showIndex, 2);
    game.Run(5);  // 0.2 s of real time after the close: one more scan, which wraps the counter
    EXPECT_EQ(choose->showIndex, 0);
    EXPECT_FALSE(choose->alreadyActive) << "shown once per two checks, and not at normal speed";
}

TEST(Tutorials, CameraZoomWaitsForTheTapStepThenFiftyTwoChecks) {
    support::BootedGame game("tutorial-zoom");
    GameManager& gm = game.Hub();
    auto* zoom = Step<CameraZoomRecord>(gm);
    ASSERT_NE(zoom, nullptr);
    SimPlayer player(game.App());
    PlayThrough(game, player);
    gm.TutorialManager->tutorialRecords = {zoom};

    EXPECT_EQ(ScanPattern(game, *zoom, 5), ".....") << "the tap step has never been completed";
    gm.PlayerManager->GetTutorialDatas().isClickerTutorialShowed = true;
    EXPECT_EQ(ScanPattern(game, *zoom, 1), "S");
    EXPECT_TRUE(gm.PlayerManager->GetTutorialDatas().isCameraZoomingShowed);
    const std::string wait = ScanPattern(game, *zoom, 52);
    EXPECT_EQ(wait, std::string(51, '.') + "S");

    // A completed level lets it come back at the next check.
    gm.LevelCompleted();
    gm.isGameStarted = true;
    EXPECT_EQ(ScanPattern(game, *zoom, 1), "S");
}

TEST(Tutorials, AStepOutsideTheManagersControlStopsTheScanBeforeTheOthers) {
    support::BootedGame game("tutorial-uncontrolled");
    GameManager& gm = game.Hub();
    auto* tap = Step<TapTapRecord>(gm);
    auto* choose = Step<ChooseOneRecord>(gm);
    ASSERT_TRUE(tap && choose);
    tap->isControllingOnManager = false;
    gm.TutorialManager->tutorialRecords = {tap, choose};
    const int tapIndex = tap->showIndex, chooseIndex = choose->showIndex;
    for (int i = 0; i < 3; ++i) gm.TutorialManager->ControlTutorials();
    EXPECT_EQ(tap->showIndex, tapIndex);
    EXPECT_EQ(choose->showIndex, chooseIndex);
}

}  // namespace
}  // namespace pm
