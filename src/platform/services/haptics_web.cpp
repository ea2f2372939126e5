#include "platform/services/haptics_web.h"

#include <emscripten.h>

namespace pm {

namespace {

// clang-format off
EM_JS(void, pm_vibrate, (const int* pattern, int count), {
    if (typeof navigator === "undefined" || !navigator.vibrate) return;
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    try {
        navigator.vibrate(steps);
    } catch (e) {
    }
});
// clang-format on

template <int N>
void VibratePattern(const int (&pattern)[N]) {
    pm_vibrate(pattern, N);
}

}  // namespace

// Milliseconds on, off, on...: short taps for impacts, a double and a triple buzz for the
// warning and the failure.
void WebHapticsService::OnPattern(HapticTypes pattern) {
    switch (pattern) {
        case HapticTypes::LightImpact: VibratePattern({10}); break;
        case HapticTypes::MediumImpact: VibratePattern({20}); break;
        case HapticTypes::Warning: VibratePattern({30, 60, 30}); break;
        case HapticTypes::Failure: VibratePattern({40, 60, 40, 60, 40}); break;
        case HapticTypes::MAX: break;
    }
}

// A phone's standard vibration.
void WebHapticsService::OnVibrate() { VibratePattern({400}); }

}  // namespace pm
