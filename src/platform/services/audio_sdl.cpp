#include "platform/services/audio_sdl.h"

#include <algorithm>

#include "platform/base/log.h"

#if __has_include(<SDL2/SDL.h>) && defined(PIXELMAW_WITH_SDL)
#define PM_AUDIO_SDL 1
#include <SDL2/SDL.h>
#include <dlfcn.h>
#endif

namespace pm {

#ifdef PM_AUDIO_SDL

std::unique_ptr<AudioService> CreateDeviceAudioService() {
    auto audio = std::make_unique<SdlAudioService>();
    audio->Open();  // a failure is logged; the service then plays silently
    return audio;
}

SdlAudioService::~SdlAudioService() {
    if (mDevice != 0) {
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// ALSA writes its own lines to stderr when a machine has no sound card, before SDL gives up and
// we log our one line. SDL loads ALSA at run time, so we do too, and hand it a silent handler.
static void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

static void SilenceAlsaErrors() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(ErrorHandler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&IgnoreAlsaError);
    // The library stays loaded: SDL opens the same one and keeps our handler.
}

bool SdlAudioService::Open() {
    if (mDevice != 0) return true;
    SilenceAlsaErrors();
    // The subsystem is reference-counted, so this coexists with a host's own SDL_Init.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarningF("audio: no sound device (%s); the game plays silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 512;  // about 10 ms at 48 kHz: clicks follow the tap closely
    want.callback = &SdlAudioService::MixCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        LogWarningF("audio: no sound device (%s); the game plays silently", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The device starts paused, so the clips can be built before the mixer first runs.
    mSampleRate = have.freq;
    for (const char* name : kBuiltInClipNames) mClips.emplace(name, SynthesizeClip(name, mSampleRate));
    mDevice = device;
    LogInfoF("audio: playing through \"%s\" at %d Hz", SDL_GetCurrentAudioDriver(), mSampleRate);
    SDL_PauseAudioDevice(mDevice, 0);
    return true;
}

int SdlAudioService::ActiveVoices() const {
    if (mDevice == 0) return 0;
    SDL_LockAudioDevice(mDevice);
    const int count = static_cast<int>(
        std::count_if(mVoices.begin(), mVoices.end(), [](const Voice& v) { return v.samples != nullptr; }));
    SDL_UnlockAudioDevice(mDevice);
    return count;
}

void SdlAudioService::StartVoice(VoiceId voice, std::string_view clip, float volume) {
    if (mDevice == 0) return;
    auto found = mClips.find(clip);
    if (found == mClips.end()) {
        if (std::find(mUnknownReported.begin(), mUnknownReported.end(), clip) == mUnknownReported.end()) {
            mUnknownReported.emplace_back(clip);
            LogWarningF("audio: no clip named \"%.*s\"; it stays silent", static_cast<int>(clip.size()), clip.data());
        }
        return;
    }
    SDL_LockAudioDevice(mDevice);
    // A free voice, or else the one furthest into its clip.
    Voice* slot = &mVoices[0];
    for (Voice& v : mVoices) {
        if (!v.samples) {
            slot = &v;
            break;
        }
        if (v.position > slot->position) slot = &v;
    }
    *slot = Voice{&found->second, 0, volume, voice};
    SDL_UnlockAudioDevice(mDevice);
}

void SdlAudioService::StopVoice(VoiceId voice) {
    if (mDevice == 0) return;
    SDL_LockAudioDevice(mDevice);
    for (Voice& v : mVoices) {
        if (v.samples && v.id == voice) v = Voice{};
    }
    SDL_UnlockAudioDevice(mDevice);
}

void SdlAudioService::MixCallback(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudioService*>(self)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlAudioService::Mix(float* out, int frames) {
    std::fill(out, out + frames, 0.0f);
    for (Voice& v : mVoices) {
        if (!v.samples) continue;
        const std::vector<float>& samples = *v.samples;
        const size_t n = std::min(static_cast<size_t>(frames), samples.size() - v.position);
        for (size_t i = 0; i < n; ++i) out[i] += samples[v.position + i] * v.volume;
        v.position += n;
        if (v.position >= samples.size()) v = Voice{};
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

#else

std::unique_ptr<AudioService> CreateDeviceAudioService() {
    LogInfo("audio: this build has no sound device support; the game plays silently");
    return std::make_unique<AudioService>();
}

#endif

}  // namespace pm
