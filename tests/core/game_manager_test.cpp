// The hub: game-flow events and their flags, pausing, start-up order; the component base's
// cached accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/custom_behaviour.h"
#include "core/game_manager.h"
#include "core/game_options.h"
#include "core/manager_guard.h"
#include "platform/physics/physics.h"
#include "platform/world/world.h"
#include "progress/player_manager.h"
#include "scene/scenes.h"
#include "support/captured_log.h"
#include "support/test_hub.h"

using namespace pm;

namespace {

// The tests need a concrete component for two things: an Id() to own event subscriptions, and the
// cached accessors inherited from CustomBehaviour.
class Probe final : public CustomBehaviour {
    PM_COMPONENT(Probe)
};

using Hub = pm::testing::TestHub;

}  // namespace

// Each handler records isGameStarted as it runs, so the recorded strings show whether the flag
// changed before or after the subscribers were called.
TEST(GameManager, FlagsChangeAfterSubscribersRanAndOnlyWhenSomeoneListens) {
    Hub h;
    GameManager& gm = h.gm;
    gm.StartGame();
    EXPECT_FALSE(gm.isGameStarted) << "no subscriber: nothing happens";

    auto& probe = h.object.AddComponent<Probe>();
    std::vector<std::string> seen;
    gm.OnStartGame.Subscribe(probe.Id(), [&] { seen.push_back("start:" + std::to_string(gm.isGameStarted)); });
    gm.OnLevelCompleted.Subscribe(probe.Id(), [&] { seen.push_back("done:" + std::to_string(gm.isGameStarted)); });
    gm.StartGame();
    // A second start is not filtered out: the handler runs again and now sees the flag that the
    // first call set, which gives "start:1".
    gm.StartGame();
    EXPECT_TRUE(gm.isGameStarted);
    // The handler still reads 1 here because the flag is cleared after the subscribers return.
    // Code that listens to this event and needs the new value cannot read it from the flag inside
    // its handler.
    gm.LevelCompleted();
    EXPECT_FALSE(gm.isGameStarted);
    EXPECT_EQ(seen, (std::vector<std::string>{"start:0", "start:1", "done:1"}));

    gm.TargetPressed(2.5f);  // no subscriber: silent
    bool info = false;
    gm.OnInfoViewActive.Subscribe(probe.Id(), [&](bool on) { info = on; });
    gm.InfoViewActive(true);
    EXPECT_TRUE(info);
}

// Two pauses are undone by one unpause, so callers share a single switch and pauses are not
// counted.
TEST(GameManager, PauseIsTheGlobalTimeScaleAndTheLastCallWins) {
    Hub h;
    h.gm.PauseGame();
    h.gm.PauseGame();
    EXPECT_EQ(h.world.GetTime().timeScale, 0.0f);
    h.gm.UnpauseGame();
    EXPECT_EQ(h.world.GetTime().timeScale, 1.0f);
}

TEST(GameManager, StartUpStopsAtTheFirstMissingManager) {
    Hub h;
    h.object.SetActive(true);  // Awake: start-up with nothing assigned
    EXPECT_TRUE(h.gm.StartedManagers().empty());
    // The application settings are applied even when the sequence of managers ends at its first
    // entry.
    EXPECT_EQ(h.world.GetServices().application.targetFrameRate, 60);
    EXPECT_TRUE(h.world.GetServices().application.neverSleep);

    Hub h2;
    // GameOptions is sixth in the order checked by the next test. With the five before it
    // unassigned, start-up ends before reaching it. It has to be assigned before SetActive,
    // because activation is what runs start-up.
    h2.gm.GameOptions = &h2.object.AddComponent<GameOptions>();  // but no managers before it
    h2.object.SetActive(true);
    EXPECT_TRUE(h2.gm.StartedManagers().empty());
    EXPECT_EQ(h2.gm.GameOptions->GetGameManager(), nullptr) << "nothing after the gap starts";
}

// BuildGameScene has already run start-up by the time it returns, so the list can be read without
// activating anything here.
TEST(GameManager, TheGameSceneStartsItsManagersInTheFixedOrder) {
    World world;
    BuildGameScene(world);
    GameManager* gm = FindGameManager(world);
    ASSERT_NE(gm, nullptr);
    std::vector<std::string> started(gm->StartedManagers().begin(), gm->StartedManagers().end());
    // The fixed order, restricted to the managers this build has.
    const std::vector<std::string> expected = {
        "FirebaseManager", "EventManager",      "RemoteConfigManager", "AdsManager",         "DebuggingManager",
        "GameOptions",     "JsonConverter",     "InputManager",        "SoundManager",       "PlayerManager",
        "GalaxyManager",   "VibrationsManager", "RewardManager",       "IncrementalManager", "HoleManager",
        "LevelManager",    "PathManager",       "PixelObjectManager",  "TutorialManager",    "GalaxyManager",
        "UIManager",       "CameraManager",     "Confetti",            "BoosterManager"};
    EXPECT_EQ(started, expected);
    // A repeated call returns the count of the first run, 24, in which GalaxyManager counts twice
    // because it holds the eleventh and the twentieth place.
    EXPECT_EQ(gm->StartUp(), static_cast<int>(expected.size())) << "runs once";
    EXPECT_EQ(gm->PlayerManager->GetGameManager(), gm);
}

TEST(CustomBehaviour, CachedAccessorsKeepTheirComponentAndOnlyTheColliderOneRefetches) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& probe = o.AddComponent<Probe>();
    auto& sphere = o.AddComponent<SphereCollider>();
    // These first calls fill both slots with the same sphere, which sets up the difference checked
    // after it is destroyed.
    EXPECT_EQ(probe.CachedSphereCollider(), &sphere);
    EXPECT_EQ(probe.CachedCollider(), &sphere);

    world.DestroyImmediate(sphere);
    // The box is added before the second sphere so that the two accessors can be told apart: a
    // fresh any-collider lookup gives the box, while sphere2 is a valid match that the sphere
    // accessor must not pick up.
    auto& box = o.AddComponent<BoxCollider>();
    auto& sphere2 = o.AddComponent<SphereCollider>();
    EXPECT_EQ(probe.CachedSphereCollider(), nullptr) << "kept slot: a destroyed component reads as null";
    EXPECT_EQ(probe.CachedCollider(), &box) << "the any-collider accessor fetches again";
    (void)sphere2;

    // A copy of a template starts with empty slots and fetches its own components.
    GameObject& tpl = world.CreateTemplate("t");
    // The template's slot is filled on purpose before the copy is made. If Instantiate carried the
    // slot over, the copy would return the template's sphere instead of its own.
    auto& tplProbe = tpl.AddComponent<Probe>();
    tpl.AddComponent<SphereCollider>();
    (void)tplProbe.CachedSphereCollider();
    GameObject& copy = world.Instantiate(tpl);
    EXPECT_EQ(copy.GetComponent<Probe>()->CachedSphereCollider(), copy.GetComponent<SphereCollider>());
}

// A guard passes when everything is assigned, names the first missing manager, and speaks once
// per call site however often that site runs.
TEST(GameManager, MissingManagersNamesTheFirstMissingOneOncePerCallSite) {
    Hub h;
    // Only the PlayerManager is assigned, so the HoleManager is the one that guardedSite finds
    // missing.
    h.Add(&GameManager::PlayerManager);
    pm::testing::CapturedLog log;
    // The lambda keeps the guard at one place in the source. Three separate calls written out
    // would be three sites and would log three lines.
    auto guardedSite = [](const GameManager* gm) {
        return MissingManagers(gm, &GameManager::PlayerManager, &GameManager::HoleManager);
    };

    EXPECT_FALSE(MissingManagers(&h.gm, &GameManager::PlayerManager));
    // With no managers listed, a game manager that exists is enough to pass.
    EXPECT_FALSE(MissingManagers(&h.gm));
    EXPECT_EQ(log.lines.size(), 0u);

    for (int i = 0; i < 3; ++i) EXPECT_TRUE(guardedSite(&h.gm));
    // ASSERT rather than EXPECT, because the next lines index into log.lines and need the entry to
    // exist.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.lines[0].second.find("without the HoleManager"), std::string::npos) << log.Text();
    EXPECT_NE(log.lines[0].second.find("game_manager_test.cpp:"), std::string::npos) << log.Text();

    EXPECT_TRUE(MissingManagers(nullptr, &GameManager::PlayerManager));  // another site: its own line
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_NE(log.lines[1].second.find("without the game manager"), std::string::npos) << log.Text();
}
