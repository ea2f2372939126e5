// The input manager: swipes from press to release in viewport units, the interaction flag over
// the game-flow events, whether the pointer is over the interface, and the options starting the
// chosen mechanic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/game_options.h"
#include "input/game_mechanic.h"
#include "input/input_manager.h"
#include "platform/services/input.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_world.h"
#include "platform/world/world.h"

using namespace pm;

namespace {

// A hub with the game manager, options and input manager, wired by hand. Only the input manager is
// initialized, so the options act as plain settings here and start no mechanic.
struct InputScene {
    World world;
    ScreenInfo screen;  // 1080 x 1920
    GameManager* gm = nullptr;
    GameOptions* options = nullptr;
    InputManager* input = nullptr;

    explicit InputScene(GameMechanics mechanic, bool useCountdown = false) {
        // The world keeps the address of this member, so a scene must stay where it was built and
        // not be copied or moved.
        world.GetServices().screen = &screen;
        GameObject& hub = world.CreateObject("GameManager");
        hub.SetActive(false);
        gm = &hub.AddComponent<GameManager>();
        gm->GameOptions = options = &hub.AddComponent<GameOptions>();
        // Both options are set before Initialize, so the input manager never sees the defaults.
        options->GameMechanic = mechanic;
        options->UseCountdown = useCountdown;
        gm->InputManager = input = &hub.AddComponent<InputManager>();
        input->Initialize(gm);
    }

    // A press at `from` and a release at `to`, viewport units, as the panels pass them on.
    void Drag(Vec2 from, Vec2 to) {
        PointerEventData down;
        down.pressPosition = down.position = screen.ViewportToPixels(from);
        input->Touched(down);
        PointerEventData up;
        up.pressPosition = down.pressPosition;
        up.position = screen.ViewportToPixels(to);
        input->TouchEnd(up);
    }
};

// A mechanic that records what the options did with it.
class ProbeMechanic final : public GameMechanic {
    PM_COMPONENT(ProbeMechanic)
public:
    using GameMechanic::Initialize;
    int initialized = 0, deactivated = 0;
    // The base call comes first because it links the mechanic to the options, which GetGameManager
    // relies on later.
    void Initialize(GameOptions* o) override {
        GameMechanic::Initialize(o);
        ++initialized;
    }
    void Deactivate() override { ++deactivated; }
};

}  // namespace

// The distance is measured in viewport units, so 0.2 means a fifth of the screen along either
// axis. The diagonal case moves 0.2 on both and passes with about 0.28, although neither axis
// alone exceeds the limit.
TEST(InputManager, OnlyTheSwipeMechanicSwipesAndOnlyFarEnough) {
    struct Case {
        GameMechanics mechanic;
        Vec2 from, to;
        bool swipe;
    };
    const std::vector<Case> cases = {
        {GameMechanics::Swipe, {0.5f, 0.2f}, {0.5f, 0.45f}, true},   // 0.25 up
        {GameMechanics::Swipe, {0.5f, 0.45f}, {0.5f, 0.2f}, true},   // any direction
        {GameMechanics::Swipe, {0.1f, 0.1f}, {0.3f, 0.3f}, true},    // 0.28 diagonal
        {GameMechanics::Swipe, {0.5f, 0.5f}, {0.65f, 0.5f}, false},  // 0.15 right
        {GameMechanics::Swipe, {0.5f, 0.5f}, {0.5f, 0.35f}, false},  // 0.15 down
        {GameMechanics::Swipe, {0.5f, 0.5f}, {0.5f, 0.5f}, false},   // a tap
        {GameMechanics::Tap, {0.5f, 0.2f}, {0.5f, 0.9f}, false},
        {GameMechanics::TapOnTime, {0.5f, 0.2f}, {0.5f, 0.9f}, false},
        {GameMechanics::Other, {0.5f, 0.2f}, {0.5f, 0.9f}, false},
    };
    for (const Case& c : cases) {
        InputScene scene(c.mechanic);
        scene.input->MinimumSwipeDistanceInViewportPoint = 0.2f;
        int swiped = 0;
        scene.input->OnSwiped.Subscribe(ObjectId{}, [&] { ++swiped; });
        scene.Drag(c.from, c.to);
        EXPECT_EQ(swiped, c.swipe ? 1 : 0) << "mechanic " << static_cast<int>(c.mechanic) << " from (" << c.from.x
                                           << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")";
        // The release point is recorded for every mechanic, even when no swipe is raised.
        EXPECT_NEAR(scene.input->PointerUpLocation().y, c.to.y, 1e-5f);
    }
}

// Only StartGame waits for the countdown. RestartGame and ResumeGame switch interaction on at
// once, even with the countdown option set, and ResetToMainMenu switches it off each time.
TEST(InputManager, InteractionFollowsTheGameFlowAndWaitsForTheCountdown) {
    for (bool countdown : {false, true}) {
        InputScene scene(GameMechanics::Tap, countdown);
        GameManager& gm = *scene.gm;
        EXPECT_FALSE(scene.input->Interactable);
        gm.StartGame();
        EXPECT_EQ(scene.input->Interactable, !countdown) << "countdown " << countdown;
        // Without a countdown the flag is already true here, and the call must leave it so.
        gm.CountdownFinished();
        EXPECT_TRUE(scene.input->Interactable);
        gm.ResetToMainMenu();
        EXPECT_FALSE(scene.input->Interactable);
        gm.RestartGame();
        EXPECT_TRUE(scene.input->Interactable);
        // Turns the flag off again, so that the check after ResumeGame cannot pass on the value
        // left by RestartGame.
        gm.ResetToMainMenu();
        gm.ResumeGame();
        EXPECT_TRUE(scene.input->Interactable);
    }
}

// Two conditions must hold together, the Tap mechanic and the interaction flag. The first touch
// comes before StartGame and is dropped for both mechanics, and it is not delivered later.
TEST(InputManager, TouchesAreRaisedOnlyForTheTapMechanicWhileInteractable) {
    for (GameMechanics mechanic : {GameMechanics::Tap, GameMechanics::Swipe}) {
        InputScene scene(mechanic);
        int touched = 0;
        scene.input->OnTouched.Subscribe(ObjectId{}, [&] { ++touched; });
        scene.input->Touched();
        EXPECT_EQ(touched, 0) << "not interactable yet";
        scene.gm->StartGame();
        scene.input->Touched();
        EXPECT_EQ(touched, mechanic == GameMechanics::Tap ? 1 : 0);
    }
}

TEST(InputManager, APressOverTheInterfaceIsNotFieldInput) {
    pm::testing::UiWorld ui;
    GameObject& hubObject = ui.world.CreateObject("GameManager");
    hubObject.SetActive(false);
    auto& gm = hubObject.AddComponent<GameManager>();
    // The input manager sits on an object of its own here, not on the inactive hub.
    auto& input = ui.world.CreateObject("InputManager").AddComponent<InputManager>();
    input.Initialize(&gm);
    // The anchor (0.5, 0.1) falls on pixel (540, 192) of a 1080 x 1920 screen, the point pressed
    // below. The button is 200 high, so the press at y 1200 is far outside it.
    ui.Element("Button", nullptr, {0.5f, 0.1f}, {}, {400, 200});  // bottom centre

    ui.Down({540, 192});  // on the button
    EXPECT_TRUE(input.IsUIOverride());
    // Each press is released before the next one, so the second answer cannot come from a pointer
    // still held on the button.
    ui.Up({540, 192});
    ui.Down({540, 1200});  // on the open field
    EXPECT_FALSE(input.IsUIOverride());
    ui.Up({540, 1200});
}

// The value of the chosen mechanic is its index in Mechanics, so the order of that list matters.
// Other matches none of the three entries, so nothing is started.
TEST(GameOptions, DeactivatesEveryMechanicAndStartsOnlyTheChosenOne) {
    for (GameMechanics chosen :
         {GameMechanics::Swipe, GameMechanics::Tap, GameMechanics::TapOnTime, GameMechanics::Other}) {
        World world;
        GameObject& hub = world.CreateObject("GameManager");
        hub.SetActive(false);
        auto& gm = hub.AddComponent<GameManager>();
        auto& options = hub.AddComponent<GameOptions>();
        options.GameMechanic = chosen;
        std::vector<ProbeMechanic*> probes;
        for (int i = 0; i < 3; ++i) probes.push_back(&hub.AddComponent<ProbeMechanic>());
        options.Mechanics = {probes[0], probes[1], probes[2]};
        options.Initialize(&gm);
        for (int i = 0; i < 3; ++i) {
            // The chosen mechanic is deactivated as well, so Deactivate has to cope with a
            // mechanic that was never initialized.
            EXPECT_EQ(probes[i]->deactivated, 1);
            EXPECT_EQ(probes[i]->initialized, i == static_cast<int>(chosen) ? 1 : 0)
                << "chosen " << static_cast<int>(chosen) << ", entry " << i;
            // Only a started mechanic has been given the options, so the link to the game manager
            // is checked for that one alone.
            if (probes[i]->initialized) { EXPECT_EQ(probes[i]->GetGameManager(), &gm); }
        }
    }
}
