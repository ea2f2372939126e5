// Loading dots: a label that cycles "", ".", "..", "..." — one cycle per second, each text a
// quarter of it — for as long as something loads.
//
//   TweenHandle dots = StartLoadingDots(*LoadingText);
//   ...
//   dots.Kill();   // when the owner goes; the tween also stops by itself with the label
#pragma once

#include "platform/animation/tween.h"

namespace pm {

class TextLabel;

// Seconds from no dot to three dots.
constexpr float kLoadingDotsCycleSeconds = 1.0f;

// Text for `dots` dots, 0..3.
const char* LoadingDotsText(int dots);

// Endless linear tween on game time that writes the dots into `label`, starting from "" now.
// Chain SetUpdate(true) on the handle to keep it going while the game is paused.
TweenHandle StartLoadingDots(TextLabel& label, float cycleSeconds = kLoadingDotsCycleSeconds);

}  // namespace pm
