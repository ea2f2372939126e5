#include "platform/services/audio_sdl.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/base/log.h"

#if __has_include(<SDL2/SDL.h>) && defined(PIXELMAW_WITH_SDL)
#define PM_AUDIO_SDL 1
#include <SDL2/SDL.h>
#include <dlfcn.h>
#endif

namespace pm {

namespace {

enum class Wave { Sine, Square, Triangle };

// One note of a clip: a frequency sweep under an envelope, starting `at` seconds in.
struct Tone {
    float startHz, endHz;
    float seconds;
    Wave wave;
    float gain;
    float at = 0;
};

std::vector<Tone> Recipe(std::string_view name) {
    constexpr float C5 = 523.25f, E5 = 659.25f, G5 = 783.99f, C6 = 1046.5f, E6 = 1318.5f, B5 = 987.77f;
    if (name == "click") return {{2000, 1400, 0.035f, Wave::Square, 0.25f}};
    if (name == "purchase") return {{880, 880, 0.08f, Wave::Sine, 0.5f}, {1320, 1320, 0.16f, Wave::Sine, 0.5f, 0.07f}};
    if (name == "upgrade") return {{440, 1320, 0.28f, Wave::Sine, 0.5f}, {880, 2640, 0.28f, Wave::Triangle, 0.15f}};
    if (name == "countdown") return {{660, 660, 0.16f, Wave::Sine, 0.6f}};
    if (name == "ready-go")
        return {{990, 990, 0.12f, Wave::Sine, 0.5f},
                {1320, 1320, 0.35f, Wave::Sine, 0.55f, 0.14f},
                {660, 660, 0.35f, Wave::Triangle, 0.2f, 0.14f}};
    if (name == "level-success")
        return {{C5, C5, 0.12f, Wave::Sine, 0.45f, 0.0f},
                {E5, E5, 0.12f, Wave::Sine, 0.45f, 0.1f},
                {G5, G5, 0.12f, Wave::Sine, 0.45f, 0.2f},
                {C6, C6, 0.4f, Wave::Sine, 0.45f, 0.3f}};
    if (name == "level-finish")
        return {{G5, G5, 0.15f, Wave::Sine, 0.5f},
                {C6, C6, 0.5f, Wave::Sine, 0.5f, 0.14f},
                {C5, C5, 0.5f, Wave::Triangle, 0.2f, 0.14f}};
    if (name == "fail") return {{400, 150, 0.45f, Wave::Square, 0.25f}};
    if (name == "on-fire") return {{200, 900, 0.3f, Wave::Triangle, 0.5f}, {400, 1800, 0.3f, Wave::Square, 0.1f}};
    if (name == "level-win")
        return {{C5, C5, 0.14f, Wave::Sine, 0.45f, 0.0f},
                {E5, E5, 0.14f, Wave::Sine, 0.45f, 0.09f},
                {G5, G5, 0.14f, Wave::Sine, 0.45f, 0.18f},
                {C6, C6, 0.14f, Wave::Sine, 0.45f, 0.27f},
                {E6, E6, 0.5f, Wave::Sine, 0.45f, 0.36f}};
    if (name == "merge") return {{300, 900, 0.16f, Wave::Sine, 0.5f}, {1200, 1200, 0.2f, Wave::Sine, 0.45f, 0.15f}};
    if (name == "coin") return {{B5, B5, 0.06f, Wave::Square, 0.22f}, {E6, E6, 0.25f, Wave::Square, 0.22f, 0.06f}};
    return {};
}

float WaveAt(Wave wave, double phase) {  // phase in cycles, [0, 1)
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    }
    return 0;
}

void AddTone(std::vector<float>& out, const Tone& tone, int rate) {
    const size_t first = static_cast<size_t>(std::lround(tone.at * static_cast<float>(rate)));
    const size_t count = static_cast<size_t>(std::lround(tone.seconds * static_cast<float>(rate)));
    if (count < 2) return;
    // 5 ms attack (less for very short notes), then a squared decay that reaches zero at the end.
    const double attack = std::min(0.005, tone.seconds / 4.0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = static_cast<double>(i) / static_cast<double>(count - 1);  // 0..1
        const double rise = std::min(1.0, t / attack);
        const double envelope = rise * (1.0 - u) * (1.0 - u);
        out[first + i] += static_cast<float>(tone.gain * envelope) * WaveAt(tone.wave, phase);
        const double hz = tone.startHz + (tone.endHz - tone.startHz) * u;
        phase += hz / rate;
        phase -= std::floor(phase);
    }
}

}  // namespace

std::vector<float> SynthesizeClip(std::string_view name, int sampleRate) {
    const std::vector<Tone> tones = Recipe(name);
    if (tones.empty() || sampleRate <= 0) return {};
    size_t length = 0;
    for (const Tone& tone : tones) {
        length = std::max(length, static_cast<size_t>(std::lround(tone.at * static_cast<float>(sampleRate))) +
                                      static_cast<size_t>(std::lround(tone.seconds * static_cast<float>(sampleRate))));
    }
    std::vector<float> samples(length, 0.0f);
    for (const Tone& tone : tones) AddTone(samples, tone, sampleRate);
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return samples;
}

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
