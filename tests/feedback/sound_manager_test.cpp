// The sound and vibration switches as stored settings; the three sound channels and the guard.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/constants.h"
#include "feedback_scene.h"

using namespace pm;
using pm::testing::FeedbackScene;

namespace {

// Checks how the sound and vibration switches are read from the store and written back, and how
// SoundManager routes clips to its three channels. Each test builds its own FeedbackScene, stores
// settings if it needs them, and only then calls StartUp, because the switches take their stored
// values there. What was heard is read from the recording audio service, and ClipNames reduces
// that record to clip names in play order, so one comparison covers both which clips played and in
// what sequence.
std::vector<std::string> ClipNames(const AudioService& audio) {
    std::vector<std::string> names;
    for (const PlayedClip& p : audio.Played()) names.push_back(p.clip);
    return names;
}

}  // namespace

TEST(SoundAndVibrationSwitches, OnlyAStoredOneMeansOnAndAFreshStoreIsOn) {
    struct Case {
        const char* what;
        std::optional<int> stored;  // nothing = key absent
        bool on;
    };
    // The values 2 and -1 tell a test for exactly 1 apart from a test for non-zero or positive:
    // both must read as off, while an absent key reads as on.
    const Case cases[] = {
        {"fresh store", std::nullopt, true}, {"1", 1, true}, {"0", 0, false}, {"2", 2, false}, {"-1", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeedbackScene scene;
        // For the fresh store nothing is written at all, since storing any default would hide how
        // an absent key is treated.
        if (c.stored) {
            scene.StoreInt(Constants::SOUND_STATE, *c.stored);
            scene.StoreInt(Constants::VIBRATION_STATE, *c.stored);
        }
        scene.sound->IsSoundOn = !c.on;  // start-up must overwrite whatever was there
        scene.vibrations->IsVibrationOn = !c.on;
        scene.StartUp();
        EXPECT_EQ(scene.sound->IsSoundOn, c.on);
        EXPECT_EQ(scene.vibrations->IsVibrationOn, c.on);
    }
}

TEST(SoundAndVibrationSwitches, ToggleWritesTheFileAndTheNextRunReadsIt) {
    FeedbackScene first;
    first.StartUp();
    first.sound->ToggleSound();
    first.vibrations->ToggleVibration();
    EXPECT_FALSE(first.sound->IsSoundOn);
    EXPECT_FALSE(first.vibrations->IsVibrationOn);
    EXPECT_FALSE(first.store.IsDirty()) << "each toggle flushes";
    // Read from disk rather than from the store object, so a value changed only in memory would
    // not pass.
    nlohmann::json file = first.StoredFile();
    EXPECT_EQ(file[Constants::SOUND_STATE], 0);
    EXPECT_EQ(file[Constants::VIBRATION_STATE], 0);

    {
        // Opened on the first scene's directory while that scene is still alive. A scene given a
        // directory does not own it, so leaving this block keeps the files and the first scene
        // removes them at the end.
        FeedbackScene second(first.dir);
        second.StartUp();
        EXPECT_FALSE(second.sound->IsSoundOn);
        EXPECT_FALSE(second.vibrations->IsVibrationOn);
        second.sound->ToggleSound();
        second.vibrations->ToggleVibration();
        file = second.StoredFile();
        EXPECT_EQ(file[Constants::SOUND_STATE], 1);
        EXPECT_EQ(file[Constants::VIBRATION_STATE], 1);
    }
}

TEST(SoundManager, EachChannelPlaysTheClipOfItsIndexAndCutsOffOnlyItsOwnPrevious) {
    FeedbackScene scene;
    scene.StartUp();
    SoundManager& sound = *scene.sound;
    struct Case {
        std::function<void()> play;
        AudioSource* channel;
        const char* clip;
    };
    // The order matters to the cut-off check below: two plays in a row for each channel, so that
    // each channel is interrupted once and only by itself.
    const Case cases[] = {
        {[&] { sound.PlayClickSound(ClickSounds::Click); }, scene.clickChannel, "click"},
        {[&] { sound.PlayClickSound(ClickSounds::Upgrade); }, scene.clickChannel, "upgrade"},
        {[&] { sound.PlayGameStateSound(GameStateSounds::Countdown); }, scene.gameStateChannel, "countdown"},
        {[&] { sound.PlayGameStateSound(GameStateSounds::LevelFinish); }, scene.gameStateChannel, "level-finish"},
        {[&] { sound.PlayPlayerInteractionSound(PlayerInteractionSounds::Fail); }, scene.interactionChannel, "fail"},
        {[&] { sound.PlayPlayerInteractionSound(PlayerInteractionSounds::LevelWin); }, scene.interactionChannel,
         "level-win"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        c.play();
        expected.push_back(c.clip);
        EXPECT_EQ(c.channel->clip, c.clip);
        // The channel must hold the voice of the newest play, which proves the clip went out on
        // this channel and not merely that its clip name was set.
        EXPECT_EQ(c.channel->Voice(), scene.audio.Played().back().voice);
    }
    EXPECT_EQ(ClipNames(scene.audio), expected);

    // Every second play on a channel cut off the first; nothing else was cut.
    const std::vector<PlayedClip>& played = scene.audio.Played();
    // Even positions are the first play of each pair. For example "click" at 0 is cut by "upgrade"
    // at 1, but "countdown" at 2 must leave "upgrade" sounding because it runs on another channel.
    for (size_t i = 0; i < played.size(); ++i) { EXPECT_EQ(played[i].cutOff, i % 2 == 0) << played[i].clip; }
}

TEST(SoundManager, WithSoundOffNothingPlaysAndTheChannelsStayAsTheyWere) {
    FeedbackScene scene;
    scene.StoreInt(Constants::SOUND_STATE, 0);
    scene.StartUp();
    // Played straight on the AudioSource, past the manager's switch, so there is a sounding voice
    // that a faulty guard would replace or stop.
    scene.clickChannel->clip = "coin";
    scene.clickChannel->Play();  // a clip already sounding on the channel
    const VoiceId sounding = scene.clickChannel->Voice();

    // MAX serves as the end of the range, so the three loops try each index below it on every
    // channel.
    for (int i = 0; i < static_cast<int>(ClickSounds::MAX); ++i)
        scene.sound->PlayClickSound(static_cast<ClickSounds>(i));
    for (int i = 0; i < static_cast<int>(GameStateSounds::MAX); ++i)
        scene.sound->PlayGameStateSound(static_cast<GameStateSounds>(i));
    for (int i = 0; i < static_cast<int>(PlayerInteractionSounds::MAX); ++i)
        scene.sound->PlayPlayerInteractionSound(static_cast<PlayerInteractionSounds>(i));

    // Asserted rather than expected, because the next line takes the front of the record and needs
    // it to be non-empty.
    ASSERT_EQ(ClipNames(scene.audio), std::vector<std::string>{"coin"});
    EXPECT_FALSE(scene.audio.Played().front().cutOff);
    EXPECT_EQ(scene.clickChannel->clip, "coin");
    EXPECT_EQ(scene.clickChannel->Voice(), sounding);
    EXPECT_EQ(scene.gameStateChannel->clip, "");
    EXPECT_EQ(scene.interactionChannel->clip, "");

    scene.sound->ToggleSound();  // switching on is not heard
    EXPECT_EQ(scene.audio.TotalPlayed(), 1);
    scene.sound->PlayGameStateSound(GameStateSounds::ReadyGo);
    EXPECT_EQ(ClipNames(scene.audio), (std::vector<std::string>{"coin", "ready-go"}));
}

TEST(SoundManager, AChannelMissingFromTheSceneIsSkippedNotACrash) {
    FeedbackScene scene;
    scene.StartUp();
    scene.sound->GameStateAudioSource = nullptr;
    scene.sound->PlayGameStateSound(GameStateSounds::Countdown);
    // Played after the skipped call to show that one absent channel does not silence the others.
    scene.sound->PlayClickSound(ClickSounds::Purchase);
    EXPECT_EQ(ClipNames(scene.audio), std::vector<std::string>{"purchase"});
}
