// The game's sound clips, shared by every device back end (SDL on the desktop, Web Audio in
// the browser).
//
// The clips are not files: they are synthesised at start-up, mono, at the device's rate —
// short sine / square / triangle blips and sweeps with a quick attack and a decay to silence:
//   "click"          a 35 ms square tick, falling 2000 -> 1400 Hz
//   "purchase"       two sine notes, 880 then 1320 Hz
//   "upgrade"        a rising sine sweep 440 -> 1320 Hz with a triangle overtone
//   "countdown"      one sine beep, 660 Hz
//   "ready-go"       a short 990 Hz beep, then a long 1320 Hz one
//   "level-success"  a rising C-major arpeggio
//   "level-finish"   G then a held high C
//   "fail"           a falling square sweep 400 -> 150 Hz
//   "on-fire"        a rising triangle + square sweep
//   "level-win"      a five-note rising arpeggio
//   "merge"          a sine swoop up, then a bright blip
//   "coin"           two square notes, B5 then E6
// (kBuiltInClipNames in audio.h lists the same names.)
#pragma once

#include <string_view>
#include <vector>

namespace pm {

// Mono samples in [-1, 1] at `sampleRate` Hz for one of kBuiltInClipNames; empty for any other
// name. Every clip starts and ends at silence, so cutting one off or starting one never clicks.
std::vector<float> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace pm
