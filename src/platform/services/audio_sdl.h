// The device sound back end: an SDL2 audio device with a small voice mixer.
//
//   std::unique_ptr<AudioService> audio = CreateDeviceAudioService();
//   world.GetServices().audio = audio.get();
//
// The clips are synthesised at start-up (audio_clips.h).
//
// When no device can be opened (no sound hardware: SDL falls back to ALSA and fails) the
// service logs one line and plays silently; the record is kept either way.
//
// This file compiles to the silent fallback unless the build links SDL2 and defines
// PIXELMAW_WITH_SDL.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/audio.h"
#include "platform/services/audio_clips.h"

namespace pm {

// The device back end, opened, when this build has SDL; otherwise the recording back end, with
// one log line saying so. Never fails.
std::unique_ptr<AudioService> CreateDeviceAudioService();

#if __has_include(<SDL2/SDL.h>) && defined(PIXELMAW_WITH_SDL)

class SdlAudioService final : public AudioService {
public:
    static constexpr int kMaxVoices = 8;          // the oldest voice gives way to a ninth
    static constexpr int kPreferredRate = 48000;  // Hz; the device may choose another

    SdlAudioService() = default;
    ~SdlAudioService() override;

    // Starts SDL's audio subsystem, opens the default device and builds the clips. False (one
    // log line) when there is no usable device; the service then stays silent.
    bool Open();
    bool IsOpen() const { return mDevice != 0; }
    int SampleRate() const { return mSampleRate; }
    // Voices still sounding (taken under the device lock).
    int ActiveVoices() const;

protected:
    void StartVoice(VoiceId voice, std::string_view clip, float volume) override;
    void StopVoice(VoiceId voice) override;

private:
    struct Voice {
        const std::vector<float>* samples = nullptr;  // null = free
        size_t position = 0;
        float volume = 1;
        VoiceId id;
    };

    // Runs on SDL's audio thread; reads the clips (fixed once open) and the voices.
    static void MixCallback(void* self, uint8_t* stream, int bytes);
    void Mix(float* out, int frames);

    uint32_t mDevice = 0;  // SDL_AudioDeviceID; 0 = not open
    int mSampleRate = 0;
    std::map<std::string, std::vector<float>, std::less<>> mClips;
    std::array<Voice, kMaxVoices> mVoices{};
    std::vector<std::string> mUnknownReported;  // each unknown clip name is logged once
};

#endif

}  // namespace pm
