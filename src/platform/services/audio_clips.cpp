/*
 * Builds a clip's samples from a short recipe. Recipe maps the name to a list of tones,
 * SynthesizeClip sizes one buffer to fit the tone that ends last, and AddTone mixes each tone into
 * that buffer. Tones may overlap, so their sum is clamped once all are in. Nothing is kept between
 * calls.
 */
#include "platform/services/audio_clips.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pm {

namespace {

enum class Wave { Sine, Square, Triangle };

// One note of a clip: a frequency sweep under an envelope, starting `at` seconds in.
struct Tone {
    // The pitch moves in a straight line from startHz to endHz over the tone; equal values hold
    // one pitch.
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

// Square and triangle do not begin at zero, but the envelope is 0 on a tone's first sample, so the
// jump is not heard.
float WaveAt(Wave wave, double phase) {  // phase in cycles, [0, 1)
    switch (wave) {
        case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    }
    return 0;
}

// Adds to what is already in `out`, which must reach at least first + count; SynthesizeClip rounds
// the same way when it computes the length, so the last tone ends exactly at the buffer's end.
void AddTone(std::vector<float>& out, const Tone& tone, int rate) {
    const size_t first = static_cast<size_t>(std::lround(tone.at * static_cast<float>(rate)));
    const size_t count = static_cast<size_t>(std::lround(tone.seconds * static_cast<float>(rate)));
    // A single sample would make the division by count - 1 below a division by zero.
    if (count < 2) return;
    // 5 ms attack (less for very short notes), then a squared decay that reaches zero at the end.
    const double attack = std::min(0.005, tone.seconds / 4.0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double u = static_cast<double>(i) / static_cast<double>(count - 1);  // 0..1
        const double rise = std::min(1.0, t / attack);
        // Halfway through a tone, past the attack, u is 0.5 and the envelope is 0.25.
        const double envelope = rise * (1.0 - u) * (1.0 - u);
        out[first + i] += static_cast<float>(tone.gain * envelope) * WaveAt(tone.wave, phase);
        const double hz = tone.startHz + (tone.endHz - tone.startHz) * u;
        // Summing each sample's share of a cycle keeps a sweep continuous while hz changes: 880 Hz
        // at 48000 adds about 0.0183. Dropping the whole cycles keeps the phase in the range
        // WaveAt expects.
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
        // For "purchase" at 48000 Hz the first tone ends at sample 3840 and the second at 3360 +
        // 7680 = 11040, so the clip is 11040 samples long.
        length = std::max(length, static_cast<size_t>(std::lround(tone.at * static_cast<float>(sampleRate))) +
                                      static_cast<size_t>(std::lround(tone.seconds * static_cast<float>(sampleRate))));
    }
    std::vector<float> samples(length, 0.0f);
    for (const Tone& tone : tones) AddTone(samples, tone, sampleRate);
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return samples;
}

}  // namespace pm
