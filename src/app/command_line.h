// The `pixelmaw` command line:
//
//   pixelmaw [play] [--data-dir DIR] [--remote-config FILE] [--window WxH]     the desktop game
//                   [--frames N] [--screenshot FILE]                           (quit after N frames, PNG of the last)
//                   [--ads no-fill|simulated]                                  (interstitials; default no-fill)
//   pixelmaw sim [--seconds S=600] [--fps F=60] [--seed N] [--data-dir DIR] [--remote-config FILE]
//                [--script FILE] [--bot greedy] [--taps-per-second R=0]
//                [--report FILE|-] [--csv FILE] [--events]                    the headless simulator
//   pixelmaw events [--data-dir DIR] [--file FILE] [--json]                    the event summary
//   pixelmaw --help | --version
//
// Exit status: 0 success, 2 usage error (the message names the bad argument), 1 run-time failure.
#pragma once

namespace pm {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int RunCommandLine(int argc, char** argv);

}  // namespace pm
