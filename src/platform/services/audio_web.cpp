/*
 * Plays clips through Web Audio; the page's side lives in one object on Module with the context,
 * the clip buffers and the live voices. Start has to succeed first: it creates or resumes the
 * context, then synthesises and uploads the built-in clips once. From then on StartVoice and
 * StopVoice hand integers to the JavaScript functions, and a clip's position in kBuiltInClipNames
 * is its index on both sides.
 */
#include "platform/services/audio_web.h"

#include <algorithm>

#include <emscripten.h>

#include "platform/base/log.h"
#include "platform/services/audio_clips.h"

namespace pm {

namespace {

// clang-format off
// Returns the context's sample rate, 0 when there is no Web Audio.
EM_JS(int, pm_audio_start, (), {
    var audio = Module.pixelmawAudio;
    if (!audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return 0;
        try {
            audio = {context: new Context(), clips: [], voices: new Map()};
        } catch (e) {
            return 0;
        }
        // Stored only once the context exists, so a later call reuses and resumes it instead of
        // creating another.
        Module.pixelmawAudio = audio;
    }
    if (audio.context.state !== "running") audio.context.resume();
    return audio.context.sampleRate | 0;
});

// HEAPF32 is indexed by float, so the byte address is divided by 4: address 4096 becomes index
// 1024. set() copies the samples, so the caller may free them afterwards. createBuffer rejects a
// length of 0, hence the minimum of 1.
EM_JS(void, pm_audio_add_clip, (int index, const float* samples, int count, int rate), {
    var audio = Module.pixelmawAudio;
    var buffer = audio.context.createBuffer(1, Math.max(count, 1), rate);
    buffer.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
    audio.clips[index] = buffer;
});

// A sound asked for while the context is not running is dropped, not queued to play late.
EM_JS(void, pm_audio_play, (int voice, int index, float volume, int maxVoices), {
    var audio = Module.pixelmawAudio;
    if (!audio || audio.context.state !== "running" || !audio.clips[index]) return;
    if (audio.voices.size >= maxVoices) {
        var oldest = audio.voices.keys().next().value;  // a Map keeps insertion order
        try { audio.voices.get(oldest).stop(); } catch (e) {}
        // Removed here because onended fires later, and the size must drop before the new voice is
        // added.
        audio.voices.delete(oldest);
    }
    var source = audio.context.createBufferSource();
    source.buffer = audio.clips[index];
    var gain = audio.context.createGain();
    gain.gain.value = volume;
    source.connect(gain);
    gain.connect(audio.context.destination);
    source.onended = function() { if (audio.voices.get(voice) === source) audio.voices.delete(voice); };
    audio.voices.set(voice, source);
    source.start();
});

EM_JS(void, pm_audio_stop, (int voice), {
    var audio = Module.pixelmawAudio;
    var source = audio && audio.voices.get(voice);
    if (!source) return;
    try { source.stop(); } catch (e) {}
    audio.voices.delete(voice);
});
// clang-format on

int ClipIndex(std::string_view clip) {
    // `clip` is a string_view, so this compares the text and not the pointers.
    auto found = std::find(kBuiltInClipNames.begin(), kBuiltInClipNames.end(), clip);
    return found == kBuiltInClipNames.end() ? -1 : static_cast<int>(found - kBuiltInClipNames.begin());
}

}  // namespace

bool WebAudioService::Start() {
    if (mUnavailable) return false;
    const int rate = pm_audio_start();
    if (rate <= 0) {
        mUnavailable = true;
        LogWarning("audio: this browser has no Web Audio; the game plays silently");
        return false;
    }
    // Only the first successful start uploads the clips; later calls just resume the context.
    if (mSampleRate == 0) {
        for (size_t i = 0; i < kBuiltInClipNames.size(); ++i) {
            const std::vector<float> samples = SynthesizeClip(kBuiltInClipNames[i], rate);
            pm_audio_add_clip(static_cast<int>(i), samples.data(), static_cast<int>(samples.size()), rate);
        }
        mSampleRate = rate;
        LogInfoF("audio: playing through Web Audio at %d Hz", rate);
    }
    return true;
}

void WebAudioService::StartVoice(VoiceId voice, std::string_view clip, float volume) {
    // The name is checked before the started test, so an unknown clip is reported even while the
    // service is still silent.
    const int index = ClipIndex(clip);
    if (index < 0) {
        if (std::find(mUnknownReported.begin(), mUnknownReported.end(), clip) == mUnknownReported.end()) {
            mUnknownReported.emplace_back(clip);
            LogWarningF("audio: no clip named \"%.*s\"; it stays silent", static_cast<int>(clip.size()), clip.data());
        }
        return;
    }
    if (mSampleRate == 0) return;  // not started by a gesture yet
    pm_audio_play(static_cast<int>(voice.value), index, volume, kMaxVoices);
}

void WebAudioService::StopVoice(VoiceId voice) {
    if (mSampleRate > 0) pm_audio_stop(static_cast<int>(voice.value));
}

}  // namespace pm
