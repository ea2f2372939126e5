// AudioService: short sound clips, played by name.
//
//   AudioService* audio = world.GetServices().audio;
//   VoiceId voice = audio->Play("click");      // starts at once, from the beginning
//   audio->Stop(voice);                          // cuts it off (a stale voice is harmless)
//
// Every back end keeps a record of what the game played (clip, volume, time), which the
// headless host reports and tests read. This class itself plays nothing: it is the headless
// back end. The device back end (audio_sdl.h) derives from it and mixes real voices.
//
// Times in the record are real seconds on the clock handed to SetClock (the world's unscaled
// clock: sound goes on during a pause); 0 without a clock. Main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

struct Time;

// Identifies one playing of a clip; 0 = nothing was started.
struct VoiceId {
    uint32_t value = 0;
    bool IsNull() const { return value == 0; }
    bool operator==(const VoiceId&) const = default;
};

// One entry of the record.
struct PlayedClip {
    std::string clip;
    float volume = 1;
    double time = 0;  // real seconds
    VoiceId voice;
    bool cutOff = false;  // Stop() was called for this voice
};

// The clips the device back end builds at start-up; a scene assigns clips from this list.
inline constexpr std::array<const char*, 12> kBuiltInClipNames = {
    "click",        "purchase", "upgrade", "countdown", "ready-go", "level-success",
    "level-finish", "fail",     "on-fire", "level-win", "merge",    "coin",
};

class AudioService {
public:
    // Older entries are dropped once the record holds this many (a long headless run).
    static constexpr size_t kDefaultRecordCapacity = 4096;

    explicit AudioService(size_t recordCapacity = kDefaultRecordCapacity);
    virtual ~AudioService() = default;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    // Starts `clip` at `volume` (0..1, clamped). An empty name plays nothing and returns a null
    // voice. Names the back end does not know are still recorded (it is what the game asked).
    VoiceId Play(std::string_view clip, float volume = 1);
    void Stop(VoiceId voice);

    // The record, oldest first; at most the capacity's worth of the latest entries.
    const std::vector<PlayedClip>& Played() const { return mPlayed; }
    // Every Play that started a voice since the last ClearRecord, dropped entries included.
    int64_t TotalPlayed() const { return mTotalPlayed; }
    void ClearRecord();

    // The clock the record's times come from; not owned, may be null.
    void SetClock(const Time* clock) { mClock = clock; }

protected:
    // Back-end hooks, called after the record is updated.
    virtual void StartVoice(VoiceId /*voice*/, std::string_view /*clip*/, float /*volume*/) {}
    virtual void StopVoice(VoiceId /*voice*/) {}

private:
    std::vector<PlayedClip> mPlayed;
    size_t mCapacity;
    int64_t mTotalPlayed = 0;
    uint32_t mNextVoice = 0;
    const Time* mClock = nullptr;
};

}  // namespace pm
