// Sound and haptics services: the record both keep, the audio source's one-clip-per-channel
// rule, the built-in clips, and the device factory's silent fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/audio.h"
#include "platform/services/audio_sdl.h"
#include "platform/services/audio_source.h"
#include "platform/services/haptics.h"
#include "platform/world/world.h"

using namespace pm;

TEST(AudioService, RecordsClipsInOrderWithVolumeTimeAndCutOffs) {
    Time clock;
    AudioService audio;
    audio.SetClock(&clock);
    const VoiceId click = audio.Play("click");
    clock.unscaledTime = 1.5;
    clock.time = 99;  // game time is not what the record counts
    const VoiceId coin = audio.Play("coin", 0.25f);
    EXPECT_TRUE(audio.Play("").IsNull()) << "an empty name plays nothing";
    audio.Play("not-a-clip", 7.0f);  // unknown names are recorded all the same; volume clamped
    audio.Stop(click);
    // A null voice matches no entry. The coin and the unknown clip must both keep cutOff false.
    audio.Stop(VoiceId{});

    // Three entries for four calls, since the empty name leaves none.
    ASSERT_EQ(audio.Played().size(), 3u);
    EXPECT_NE(click, coin);
    // The click was played while the clock still stood at 0, the others at 1.5. The requested
    // volume of 7 is stored as 1.
    const struct {
        const char* clip;
        float volume;
        double time;
        bool cutOff;
    } expected[] = {{"click", 1, 0, true}, {"coin", 0.25f, 1.5, false}, {"not-a-clip", 1, 1.5, false}};
    for (size_t i = 0; i < 3; ++i) {
        const PlayedClip& p = audio.Played()[i];
        EXPECT_EQ(p.clip, expected[i].clip);
        EXPECT_EQ(p.volume, expected[i].volume) << p.clip;
        EXPECT_EQ(p.time, expected[i].time) << p.clip;
        EXPECT_EQ(p.cutOff, expected[i].cutOff) << p.clip;
    }
    EXPECT_EQ(audio.Played()[1].voice, coin);
}

TEST(AudioService, AFullRecordKeepsTheLatestEntriesInOrderAndCountsThemAll) {
    AudioService audio(4);
    HapticsService haptics(4);
    for (int i = 0; i < 10; ++i) {
        audio.Play("c" + std::to_string(i));
        haptics.Play(static_cast<HapticTypes>(i % 4));
        // Checked after every play, so the record may not outgrow its capacity of four even for a
        // moment.
        ASSERT_LE(audio.Played().size(), 4u);
        ASSERT_LE(haptics.Played().size(), 4u);
        EXPECT_EQ(audio.Played().back().clip, "c" + std::to_string(i));
    }
    const auto& kept = audio.Played();
    // Voice numbers rise by one with each play, so neighbours that differ by exactly one prove
    // that the kept entries, c6 to c9, are in order and without gaps.
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].voice.value, kept[i - 1].voice.value + 1);
    EXPECT_EQ(audio.TotalPlayed(), 10);
    EXPECT_EQ(haptics.TotalPlayed(), 10);
    EXPECT_EQ(haptics.Played().back().name, "MediumImpact");  // the tenth: 9 % 4 = 1
    // Clearing also sets the running total back to zero, so TotalPlayed counts from the last
    // clear.
    audio.ClearRecord();
    EXPECT_TRUE(audio.Played().empty());
    EXPECT_EQ(audio.TotalPlayed(), 0);
}

TEST(AudioSource, PlaysThroughTheWorldsServiceOneClipAtATime) {
    World world;
    AudioService audio;
    GameObject& object = world.CreateTemplate("Speaker");
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = "merge";
    source.volume = 0.5f;
    source.Play();  // no service yet: silent, no crash
    EXPECT_TRUE(source.Voice().IsNull());

    world.GetServices().audio = &audio;
    // Both plays come from the same source, and a source holds one voice: starting the second
    // stops the first, which stays in the record as cut off.
    source.Play();
    source.Play();
    ASSERT_EQ(audio.Played().size(), 2u);
    EXPECT_TRUE(audio.Played()[0].cutOff) << "a second play cuts off the first";
    EXPECT_FALSE(audio.Played()[1].cutOff);
    EXPECT_EQ(audio.Played()[1].volume, 0.5f);

    // A copy starts silent and plays on its own channel.
    AudioSource& copy = *world.Instantiate(object).GetComponent<AudioSource>();
    // The clip name is copied but the voice is not. If it were, playing the copy would cut off the
    // original's sound, which the check after copy.Play() rules out.
    EXPECT_TRUE(copy.Voice().IsNull());
    EXPECT_EQ(copy.clip, "merge");
    copy.Play();
    EXPECT_FALSE(audio.Played()[1].cutOff);

    // Stop cuts off the running clip and also forgets the voice, so a later Play has nothing old
    // to stop.
    source.Stop();
    EXPECT_TRUE(audio.Played()[1].cutOff);
    EXPECT_TRUE(source.Voice().IsNull());
    // `audio` is declared after `world` and so destroyed before it. The pointer is cleared while
    // both still exist, so the world never holds a dead service.
    world.GetServices().audio = nullptr;
}

TEST(AudioClips, EveryBuiltInClipIsShortAudibleAndStartsAndEndsInSilence) {
    for (int rate : {48000, 44100, 22050}) {
        for (const char* name : kBuiltInClipNames) {
            SCOPED_TRACE(std::string(name) + " @ " + std::to_string(rate));
            const std::vector<float> samples = SynthesizeClip(name, rate);
            ASSERT_FALSE(samples.empty());
            // Length in seconds, so the same limits of 0.02 to 1 hold at every sample rate.
            const double seconds = static_cast<double>(samples.size()) / rate;
            EXPECT_GT(seconds, 0.02);
            EXPECT_LE(seconds, 1.0);
            float peak = 0;
            for (float s : samples) peak = std::max(peak, std::fabs(s));
            EXPECT_LE(peak, 1.0f);
            EXPECT_GE(peak, 0.1f);
            // A waveform that starts or ends away from zero makes a jump that is heard as a click,
            // so both ends must be nearly silent.
            EXPECT_LT(std::fabs(samples.front()), 0.01f);
            EXPECT_LT(std::fabs(samples.back()), 0.01f);
        }
    }
    EXPECT_TRUE(SynthesizeClip("no-such-clip", 48000).empty());
    // A rate of zero gives an empty clip, like an unknown name.
    EXPECT_TRUE(SynthesizeClip("click", 0).empty());
    EXPECT_NE(SynthesizeClip("click", 48000), SynthesizeClip("coin", 48000));
}

// Run with SDL_AUDIODRIVER=dummy where the build has a sound device back end.
TEST(AudioDevice, TheFactoryAlwaysGivesAWorkingServiceAndAtMostOneLogLine) {
    // Counts warnings and anything more severe; lower levels may be logged freely.
    struct Lines : LogSink {
        int count = 0;
        void Write(LogLevel level, std::string_view) override { count += level >= LogLevel::Warning ? 1 : 0; }
    } warnings;
    // The sink is in place before the service is created and goes after the inner block has
    // destroyed it, so messages from opening and closing the device both count. It must be removed
    // before `warnings` leaves scope.
    AddLogSink(&warnings);
    {
        std::unique_ptr<AudioService> audio = CreateDeviceAudioService();
        ASSERT_NE(audio, nullptr);
        audio->Stop(audio->Play("click"));
        audio->Play("coin");
        // The record is kept with or without a real device, and stopping the click leaves its
        // entry there.
        EXPECT_EQ(audio->Played().size(), 2u);
    }
    RemoveLogSink(&warnings);
    EXPECT_LE(warnings.count, 1);
}

TEST(HapticsService, RecordsPatternsAndPlainVibrationsByNameAndTime) {
    Time clock;
    HapticsService haptics;
    haptics.SetClock(&clock);
    const struct {
        HapticTypes type;
        const char* name;
    } patterns[] = {{HapticTypes::LightImpact, "LightImpact"},
                    {HapticTypes::MediumImpact, "MediumImpact"},
                    {HapticTypes::Warning, "Warning"},
                    {HapticTypes::Failure, "Failure"}};
    std::vector<std::string> expected;
    for (const auto& p : patterns) {
        EXPECT_EQ(HapticTypeName(p.type), p.name);
        // The clock moves before each play, so entry i is at 0.5 * (i + 1): the four patterns at
        // 0.5 to 2.0 and the plain vibration at 2.5.
        clock.unscaledTime += 0.5;
        haptics.Play(p.type);
        expected.push_back(p.name);
    }
    haptics.Play(HapticTypes::MAX);  // not a pattern: ignored
    clock.unscaledTime += 0.5;
    haptics.Vibrate();
    expected.emplace_back("Vibrate");

    std::vector<std::string> names;
    for (const HapticRecord& r : haptics.Played()) names.emplace_back(r.name);
    // Comparing the whole list also shows that MAX left no entry between Failure and Vibrate.
    EXPECT_EQ(names, expected);
    for (size_t i = 0; i < haptics.Played().size(); ++i) {
        EXPECT_DOUBLE_EQ(haptics.Played()[i].time, 0.5 * static_cast<double>(i + 1));
    }
}
