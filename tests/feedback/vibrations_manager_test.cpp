// Haptics: the guard of every operation, the throttle for swallowed cubes and its clock, the
// two timed sequences, and the report sent when the switch is toggled.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/constants.h"
#include "feedback_scene.h"
#include "platform/base/log.h"
#include "support/captured_events.h"

using namespace pm;
using pm::testing::CapturedEvents;
using pm::testing::FeedbackScene;
using Names = std::vector<std::string>;

TEST(VibrationsManager, EveryOperationPlaysItsPatternsOnlyWhileOn) {
    struct Case {
        const char* what;
        std::function<void(VibrationsManager&)> call;
        Names whenOn;
    };
    const Case cases[] = {
        {"Vibrate", [](VibrationsManager& v) { v.Vibrate(); }, {"Vibrate"}},
        {"PlayVibration", [](VibrationsManager& v) { v.PlayVibration(HapticTypes::MediumImpact); }, {"MediumImpact"}},
        {"PlayVibrationBetweenTime",
         [](VibrationsManager& v) { v.PlayVibrationBetweenTime(HapticTypes::LightImpact); },
         {"LightImpact"}},
        {"LongVibrate", [](VibrationsManager& v) { v.LongVibrate(); }, {"Vibrate", "Vibrate", "Vibrate"}},
        {"PlayPowerOff", [](VibrationsManager& v) { v.PlayPowerOff(); }, {"Failure", "Warning"}},
    };
    for (const Case& c : cases) {
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (on ? " on" : " off"));
            FeedbackScene scene;
            scene.StoreInt(Constants::VIBRATION_STATE, on ? 1 : 0);
            scene.StartUp();
            c.call(*scene.vibrations);
            scene.Advance(2.0);  // let the sequences finish
            EXPECT_EQ(scene.HapticNames(), on ? c.whenOn : Names{});
        }
    }
}

TEST(VibrationsManager, ThrottledHapticsAreSpacedByOneTenthToThreeTwentiethsOfASecond) {
    FeedbackScene scene;
    scene.StartUp();
    VibrationsManager& v = *scene.vibrations;
    scene.Advance(1.0);

    // Three swallowed cubes within 0.05 s: one haptic.
    for (int i = 0; i < 3; ++i) {
        v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
        scene.world.Step(0.02f);
    }
    EXPECT_EQ(scene.haptics.Played().size(), 1u);

    // After each haptic the next waits a fresh random 0.10..0.15 s: never at 0.095, always at
    // 0.155. Many rounds, so the draw covers its range.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const size_t before = scene.haptics.Played().size();
        const double last = scene.haptics.Played().back().time;
        scene.world.Step(static_cast<float>(last + 0.095 - scene.world.GetTime().time));
        v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
        ASSERT_EQ(scene.haptics.Played().size(), before);
        scene.world.Step(0.06f);
        v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
        v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
        ASSERT_EQ(scene.haptics.Played().size(), before + 1);
    }
}

TEST(VibrationsManager, ThrottleKeepsItsSpacingWhileOffAndCountsGameTime) {
    FeedbackScene scene;
    scene.StoreInt(Constants::VIBRATION_STATE, 0);
    scene.StartUp();
    VibrationsManager& v = *scene.vibrations;
    scene.Advance(1.0);

    v.PlayVibrationBetweenTime(HapticTypes::LightImpact);  // silent, but it takes the slot
    v.IsVibrationOn = true;
    scene.world.Step(0.05f);
    v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
    EXPECT_TRUE(scene.haptics.Played().empty());
    scene.world.Step(0.2f);
    v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
    ASSERT_EQ(scene.haptics.Played().size(), 1u);

    // Paused: real time runs, game time does not, so no swallow haptic plays.
    scene.gm->PauseGame();
    scene.Advance(1.0);
    v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
    EXPECT_EQ(scene.haptics.Played().size(), 1u);
    scene.gm->UnpauseGame();
    scene.world.Step(0.2f);
    v.PlayVibrationBetweenTime(HapticTypes::LightImpact);
    EXPECT_EQ(scene.haptics.Played().size(), 2u);
}

TEST(VibrationsManager, LongVibrateWaitsGameTimePowerOffRealTimeAndARestartReplacesTheSequence) {
    FeedbackScene scene;
    scene.StartUp();
    VibrationsManager& v = *scene.vibrations;

    // During a pause the power-off sequence goes on, the long vibration stands still.
    scene.gm->PauseGame();
    v.LongVibrate();
    v.PlayPowerOff();
    scene.Advance(1.0);
    ASSERT_EQ(scene.HapticNames(), (Names{"Vibrate", "Failure", "Warning"}));
    const auto& played = scene.haptics.Played();
    EXPECT_NEAR(played[2].time - played[1].time, 0.45, 1.5 / 60.0);
    scene.gm->UnpauseGame();
    scene.Advance(2.0);
    EXPECT_EQ(scene.HapticNames(), (Names{"Vibrate", "Failure", "Warning", "Vibrate", "Vibrate"}));

    // Restarted midway: the first sequence stops, the new one plays all three.
    scene.haptics.ClearRecord();
    v.LongVibrate();
    scene.Advance(0.5);  // two vibrations so far
    v.LongVibrate();
    scene.Advance(2.0);
    EXPECT_EQ(scene.haptics.TotalPlayed(), 2 + 3);

    v.PlayPowerOff();
    scene.Advance(0.2);
    v.PlayPowerOff();
    scene.Advance(1.0);
    EXPECT_EQ(scene.HapticNames(),
              (Names{"Vibrate", "Vibrate", "Vibrate", "Vibrate", "Vibrate", "Failure", "Failure", "Warning"}));
}

TEST(VibrationsManager, ToggleReportsWhileTheSwitchStillHasItsOldValue) {
    FeedbackScene scene;
    scene.StartUp();
    // Notes each report with the switch as it was at that moment.
    CapturedEvents events(scene.world);
    std::vector<std::pair<std::string, bool>> seen;
    events.log.SetListener([&](std::string_view line) {
        seen.emplace_back(nlohmann::json::parse(line)["name"].get<std::string>(), scene.vibrations->IsVibrationOn);
    });
    scene.vibrations->ToggleVibration();
    const int storedAfterOff = scene.StoredFile()[Constants::VIBRATION_STATE];
    scene.vibrations->ToggleVibration();

    EXPECT_EQ(storedAfterOff, 0);
    EXPECT_EQ(scene.StoredFile()[Constants::VIBRATION_STATE], 1);
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, bool>>{{"haptick_disabled", true}, {"haptick_enabled", false}}));
}
