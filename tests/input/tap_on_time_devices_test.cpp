// The tap-on-time bar and target on a hand-built scene, and the start countdown and the
// connected bar in the real game with the options switched on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "core/game_manager.h"
#include "core/game_options.h"
#include "input/countdown_controller.h"
#include "input/input_manager.h"
#include "input/tap_on_time.h"
#include "input/tap_on_time_controller.h"
#include "input/target.h"
#include "levels/level_manager.h"
#include "platform/animation/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "scene/ui_scene.h"
#include "support/booted_game.h"
#include "ui/panels.h"
#include "ui/ui_manager.h"
#include "ui/ui_panel.h"

namespace pm {
namespace {

// All waits below are counted in these fixed frames, so 60 frames are one second of game time.
constexpr float kFrame = 1.0f / 60.0f;

// A hub that is never started, a level manager with twenty levels, a 900-wide bar and a target.
struct DeviceScene {
    // The pointers below refer to components that live in this world, and the constructor's
    // subscription captures this, so a scene has to stay where it was built and not be copied.
    World world;
    GameManager* hub = nullptr;
    TapOnTimeController* bar = nullptr;
    Target* target = nullptr;
    std::vector<float> pressed;

    DeviceScene() {
        GameObject& root = world.CreateObject("GameManager");
        // Switched off before the hub is added, so its start-up code does not run and each test
        // raises the hub's events by hand.
        root.SetActive(false);
        hub = &root.AddComponent<GameManager>();
        hub->LevelManager = &world.CreateObject("LevelManager").AddComponent<LevelManager>();
        hub->LevelManager->Levels.assign(20, nullptr);
        hub->LevelManager->CurrentLevelNumber = 0;
        // Bar and target both report through this one event, so the list holds the accepted taps
        // in order and its size shows whether a tap was refused.
        hub->OnTargetPressed.Subscribe(ObjectId{}, [this](float v) { pressed.push_back(v); });

        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& barObject = world.CreateObject("Bar", &canvas.GetTransform());
        barObject.AddComponent<RectTransform>().SetSizeDelta({900, 90});
        GameObject& scala = world.CreateObject("Scala", &barObject.GetTransform());
        scala.AddComponent<RectTransform>().StretchToParent();
        GameObject& pointer = world.CreateObject("Pointer", &barObject.GetTransform());
        bar = &barObject.AddComponent<TapOnTimeController>();
        bar->ScalaBackgroundImage = &scala.AddComponent<Image>();
        bar->Pointer = &pointer.AddComponent<RectTransform>();
        bar->PointerImage = &pointer.AddComponent<Image>();
        bar->FireInterval = 1.0f;
        bar->Initialize(hub);

        GameObject& targetObject = world.CreateObject("Target");
        targetObject.AddComponent<Animator>().SetFloat("Speed", 1);
        target = &targetObject.AddComponent<Target>();
        target->Multiplier = 3;
        GameObject& icon = world.CreateObject("ReloadIcon", &targetObject.GetTransform());
        icon.AddComponent<MeshRenderer>();
        target->ReloadIcon = &icon;
        target->Initialize(hub);
        // One step lets the new components run their Start before a test touches them.
        world.Step(kFrame);
    }

    void Run(float seconds) {
        // The small margin absorbs rounding in the summed time, which could otherwise add a frame:
        // 0.5 s gives 30 steps, not 31.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) world.Step(kFrame);
    }
    float PointerX() const { return bar->Pointer->AnchoredPosition().x; }
    void PutPointer(float x) { bar->Pointer->SetAnchoredPosition({x, 0}); }
    // The fallback of -1 differs from both values the tests expect, 0 for paused and 1 for
    // running, so a missing parameter cannot pass as either.
    float Speed() const { return target->GetComponent<Animator>()->GetFloat("Speed", -1); }
};

TEST(TapOnTimeBar, ScoresByDistanceFromTheMiddle) {
    DeviceScene s;
    ASSERT_FLOAT_EQ(s.bar->BarWidth(), 900);
    // With a 900-wide bar the score drops at 50, 150, 250 and 350 from the middle, and a limit
    // still earns the higher score: 150 gives 3, 350 gives 1. Negative positions show that the
    // distance counts and not the side, and -451, beyond the end at -450, gives 0 and not a
    // negative score.
    const struct {
        float x, score;
    } cases[] = {{0, 4},    {40, 4},  {50, 4},  {-120, 3}, {150, 3}, {240, 2},
                 {-250, 2}, {340, 1}, {350, 1}, {400, 0},  {-451, 0}};
    for (const auto& c : cases) {
        s.PutPointer(c.x);
        EXPECT_EQ(s.bar->GetValue(), c.score) << "x = " << c.x;
    }
}

TEST(TapOnTimeBar, WaitsForTheCountdownThenTakesOneTapPerIntervalAndFreezesAfterIt) {
    DeviceScene s;
    s.Run(0.5f);
    s.bar->Clicked();
    EXPECT_TRUE(s.pressed.empty()) << "before the countdown taps are refused";
    EXPECT_EQ(s.PointerX(), 0) << "and the pointer does not move";

    s.hub->CountdownFinished();
    s.Run(0.1f);
    EXPECT_GT(s.PointerX(), 0);
    // A set position makes the score independent of how far the pointer has run: 30 lies within 50
    // of the middle and gives 4.
    s.PutPointer(30);
    s.bar->Clicked();
    ASSERT_EQ(s.pressed, std::vector<float>{4});
    // Times after the first tap: 0.4 s is inside the half-second freeze and the 1 s interval, 0.6
    // s is past the freeze only, and 1.05 s is past both.
    s.Run(0.4f);
    EXPECT_EQ(s.PointerX(), 30) << "frozen for half a second after a tap";
    s.bar->Clicked();
    EXPECT_EQ(s.pressed.size(), 1u) << "a second tap within the fire interval does nothing";
    s.Run(0.2f);
    EXPECT_NE(s.PointerX(), 30);
    s.Run(0.45f);
    s.bar->Clicked();
    EXPECT_EQ(s.pressed.size(), 2u) << "accepted once the interval has passed";

    s.hub->LevelCompleted();
    EXPECT_FALSE(s.bar->CountdownFinishedSeen());
    EXPECT_EQ(s.PointerX(), 0) << "a finished level puts the pointer back";
}

TEST(TapOnTimeBar, SpeedsUpWithTheLevelAndTurnsOnlyAfterCrossingTheMiddle) {
    DeviceScene s;
    s.hub->LevelManager->CurrentLevelNumber = 10;
    s.hub->CountdownFinished();
    EXPECT_FLOAT_EQ(s.bar->PointerSpeed, 0.75f) << "level 10 of 20";
    s.PutPointer(0);
    s.world.Step(kFrame);
    // The speed counts bar widths per second: 900 / 60 * 0.75 moves the pointer 11.25 in one
    // frame.
    EXPECT_NEAR(s.PointerX(), 900 * kFrame * 0.75f, 1e-3f);

    s.PutPointer(460);  // past the right end, having crossed the middle: it turns
    s.world.Step(kFrame);
    EXPECT_EQ(s.bar->DirectionVector().x, -1);
    // The turn clears the flag, and a new turn needs another crossing of the middle. Without that,
    // a pointer still outside the bar on the next frame could turn back outwards.
    EXPECT_FALSE(s.bar->PassedMid());
    s.PutPointer(-460);  // at the left end without crossing the middle: no turn
    s.world.Step(kFrame);
    EXPECT_EQ(s.bar->DirectionVector().x, -1);
    EXPECT_LT(s.PointerX(), -460);
}

TEST(TapOnTimeTarget, FiresItsMultiplierPausesAndReloads) {
    DeviceScene s;
    // Longer than the 2 s interval, so the refusal that follows can only come from the missing
    // countdown.
    s.Run(2.5f);
    s.target->Clicked();
    EXPECT_TRUE(s.pressed.empty()) << "before the countdown";
    s.hub->CountdownFinished();
    s.target->Clicked();
    ASSERT_EQ(s.pressed, std::vector<float>{3});
    EXPECT_EQ(s.Speed(), 0);
    EXPECT_TRUE(s.target->ReloadIcon->ActiveSelf());
    s.Run(1.0f);
    // This refused tap comes 1 s after the accepted one and must not restart the wait: the target
    // is ready at 2.05 s, not at 3 s.
    s.target->Clicked();
    EXPECT_EQ(s.pressed.size(), 1u) << "the fire interval is 2 s";
    s.Run(1.05f);
    EXPECT_EQ(s.Speed(), 1) << "the animation runs again after 2 s";
    EXPECT_FALSE(s.target->ReloadIcon->ActiveSelf()) << "grey for 1 s, white for 1 s, then hidden";
    s.target->Clicked();
    EXPECT_EQ(s.pressed.size(), 2u);
}

// The real game with its options file replaced.
class OptionsGame {
public:
    OptionsGame(const std::string& name, const std::string& optionsJson) {
        config = support::FreshDataDirectory(name);
        assets = config.dataDir.parent_path() / ("pixelmaw-assets-" + name);
        // Leftovers of an interrupted run have to go first, since the recursive copy fails on
        // files that already exist.
        std::filesystem::remove_all(assets);
        std::filesystem::copy(DefaultAssetsDirectory(), assets, std::filesystem::copy_options::recursive);
        // Only the copy is changed, not the shipped assets. The temporary stream closes at the end
        // of this statement, so the file is complete before the app below is built.
        std::ofstream(assets / "scene" / "game_options.json") << optionsJson;
        config.assetsDir = assets;
        app = std::make_unique<GameApp>(config);
        support::BootToGameScene(*app);
    }
    ~OptionsGame() {
        // The app is destroyed before the folders it works in are deleted.
        app.reset();
        std::filesystem::remove_all(config.dataDir);
        std::filesystem::remove_all(assets);
    }
    GameManager& Hub() { return *app->Hub(); }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) app->Frame(kFrame);
    }
    // A press and release on the field, below the HUD's top and above the upgrade panel.
    void TapField() {
        const Vec2 at = app->Screen().ViewportToPixels({0.5f, 0.55f});
        app->Input().OnPointerDown(0, at);
        Run(1);
        app->Input().OnPointerUp(0, at);
        Run(1);
    }

    AppConfig config;
    std::filesystem::path assets;
    std::unique_ptr<GameApp> app;
};

TEST(Countdown, RunsThreeTwoOneGoThenLetsThePlayerInAndStartsOverOnARestart) {
    OptionsGame game("countdown-on", R"({"UseCountdown": true, "FinishText": "GO!"})");
    GameManager& gm = game.Hub();
    CountdownController* countdown = gm.GameOptions->CountdownController;
    ASSERT_NE(countdown, nullptr);
    TextLabel* label = countdown->CountdownText;
    ASSERT_NE(label, nullptr);
    int finished = 0;
    gm.OnCountdownFinished.Subscribe(ObjectId{}, [&finished] { ++finished; });

    gm.StartGame();
    EXPECT_FALSE(gm.InputManager->Interactable) << "input waits for the countdown";
    std::vector<std::string> shown;
    int frames = 0;
    // The limit of 400 frames, well over the expected 180, ends the loop if the countdown never
    // finishes.
    for (; frames < 400 && finished == 0; ++frames) {
        // Text is noted only when it changes and before the frame runs, so the opening "3" is
        // caught and each step appears once.
        if (shown.empty() || shown.back() != label->Text()) shown.push_back(label->Text());
        game.Run(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_NEAR(frames * kFrame, 3.0f, 0.1f) << "four steps of 0.75 s";
    EXPECT_TRUE(gm.InputManager->Interactable);
    EXPECT_FALSE(label->Enabled());

    // Started again halfway: one countdown, from 3.
    finished = 0;
    gm.StartGame();
    // 90 frames are 1.5 s, two steps of 0.75 s, and the label still shows the second.
    game.Run(90);
    EXPECT_EQ(label->Text(), "2");
    gm.StartGame();
    EXPECT_EQ(label->Text(), "3");
    // At 170 frames the new countdown is at 2.83 s and not done, while the abandoned one, 260
    // frames old, would have finished by now. At 190 frames exactly one finish has arrived.
    game.Run(170);
    EXPECT_EQ(finished, 0);
    game.Run(20);
    EXPECT_EQ(finished, 1);
}

TEST(Countdown, TheDefaultGameStartsAtOnceWithNoDeviceAndNoCountdown) {
    support::BootedGame game("countdown-off");
    GameManager& gm = game.Hub();
    EXPECT_FALSE(gm.GameOptions->UseCountdown);
    EXPECT_FALSE(gm.GameOptions->ConnectTapOnTimeTouches);
    int finished = 0;
    gm.OnCountdownFinished.Subscribe(ObjectId{}, [&finished] { ++finished; });
    gm.StartGame();
    EXPECT_TRUE(gm.InputManager->Interactable);
    // Four seconds is longer than the 3 s countdown, so a countdown running unnoticed would have
    // finished.
    game.Run(240);
    EXPECT_EQ(finished, 0);
    for (GameMechanic* m : gm.GameOptions->Mechanics) {
        if (auto* tapOnTime = dynamic_cast<TapOnTime*>(m)) {
            EXPECT_EQ(tapOnTime->CurrentTapOnTimeController(), nullptr);
        }
    }
}

TEST(Countdown, AConnectedBarTurnsAFieldTapIntoAScoreAfterTheCountdown) {
    OptionsGame game("bar-connected",
                     R"({"GameMechanic": "TapOnTime", "UseCountdown": true, "ConnectTapOnTimeTouches": true,
                         "TapOnTime": {"Type": "Type2D", "BarFireInterval": 1}})");
    GameManager& gm = game.Hub();
    std::vector<float> pressed;
    gm.OnTargetPressed.Subscribe(ObjectId{}, [&pressed](float v) { pressed.push_back(v); });
    SimPlayer player(*game.app);
    ASSERT_TRUE(player.PressPlay());  // the menu and the picture book, as a player goes through them
    // The simulated player acts in BeforeFrame, so it has to be called ahead of each frame until
    // the game has started.
    for (int i = 0; i < 300 && !gm.isGameStarted; ++i) {
        player.BeforeFrame();
        game.Run(1);
    }
    ASSERT_TRUE(gm.isGameStarted);
    game.Run(5);
    game.TapField();
    EXPECT_TRUE(pressed.empty()) << "not before the countdown";
    // 200 frames are 3.33 s, enough for the whole countdown.
    game.Run(200);
    TapOnTime* mechanic = nullptr;
    for (GameMechanic* m : gm.GameOptions->Mechanics) {
        if (auto* t = dynamic_cast<TapOnTime*>(m)) mechanic = t;
    }
    ASSERT_TRUE(mechanic && mechanic->CurrentTapOnTimeController());
    int touches = 0;
    // Subscribed after the early tap, so only the next one is counted.
    gm.InputManager->OnTouched.Subscribe(ObjectId{}, [&touches] { ++touches; });
    EXPECT_TRUE(gm.InputManager->Interactable);
    game.TapField();
    EXPECT_EQ(touches, 1);
    ASSERT_EQ(pressed.size(), 1u);
    // Where the pointer stands at this moment is not fixed by the test, so only the range of
    // scores is checked.
    EXPECT_GE(pressed[0], 0);
    EXPECT_LE(pressed[0], 4);
}

TEST(NameField, ShowsTheStoredNameEmptyForTheDefaultAndStoresWhatTheFieldHoldsOnPlay) {
    OptionsGame game("name-field", R"({"UsePlayerName": true})");
    GameManager& gm = game.Hub();
    TextLabel* field = gm.GameOptions->NameField();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->GetTransform().IsChildOf(gm.UIManager->GetPanel(Panels::MainMenu)->GetTransform()));
    EXPECT_EQ(field->Text(), "") << "the default name \"Player\" shows as an empty field";
    field->SetText("Ada");
    SimPlayer player(*game.app);
    ASSERT_TRUE(player.PressPlay());
    for (int i = 0; i < 5; ++i) {
        player.BeforeFrame();
        game.Run(1);
    }
    EXPECT_EQ(gm.PlayerManager->GetName(), "Ada");
    gm.GameOptions->GetName();
    EXPECT_EQ(field->Text(), "Ada");
}

}  // namespace
}  // namespace pm
