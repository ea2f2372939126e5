#include "app/headless_host.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "app/command_line.h"
#include "app/game_app.h"
#include "app/sim_actions.h"
#include "app/sim_player.h"
#include "app/sim_report.h"
#include "app/sim_script.h"
#include "core/game_manager.h"
#include "holes/hole_manager.h"
#include "platform/base/log.h"
#include "platform/services/data_directory_lock.h"
#include "platform/services/file_system.h"
#include "progress/player_manager.h"

namespace pm {

namespace {

struct SimRun {
    const SimOptions& options;
    GameApp& app;
    SimPlayer player{app};
    int64_t frames = 0;  // after the boot
    int64_t bootFrames = 0;
    double gameSeconds = 0;  // simulated unscaled seconds since the game scene is up
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
};

RunClock ClockOf(const SimRun& run) {
    RunClock clock;
    clock.gameSeconds = run.gameSeconds;
    clock.frames = run.frames;
    clock.bootFrames = run.bootFrames;
    clock.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.wallStart).count();
    clock.seed = run.options.seed;
    return clock;
}

// One row per game second; new columns are only ever appended, so older tools keep reading it.
constexpr const char* kCsvHeader =
    "t,coins,money_per_second,holes,highest_hole_level,galaxy,cubes_swallowed,total_earnings,pictures_visible\n";

void WriteCsvRow(std::FILE* csv, SimRun& run) {
    GameManager* gm = run.app.Hub();
    PlayerManager* player = gm ? gm->PlayerManager : nullptr;
    HoleManager* holes = gm ? gm->HoleManager : nullptr;
    const size_t holeCount = holes ? holes->CurrentHoles.size() : 0;
    std::fprintf(csv, "%lld,%d,%.3f,%zu,%d,%d,%lld,%.0f,%d\n", static_cast<long long>(run.frames / run.options.fps),
                 player ? player->GetTotalCoinCount() : 0, holes ? holes->ShownSpeedPerSecond() : 0.0f, holeCount,
                 holeCount ? holes->GetHighestHoleLevel() : 0, player ? player->GetActiveGalaxyIndex() : 0,
                 holes ? static_cast<long long>(holes->SwallowedPixelCount) : 0LL,
                 player ? player->GetTotalEarnings() : 0.0, CountPicturesVisible(run.app));
}

bool WriteText(const std::string& file, const std::string& text) {
    if (file == "-") {
        FlushLog();  // whoever reads both streams together sees the log's lines first
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    return WriteFileAtomic(file, text);
}

bool WriteReport(const SimRun& run, const std::string& file) {
    if (file.empty()) return true;
    if (WriteText(file, BuildRunReport(run.app, run.player, ClockOf(run)).dump(2) + "\n")) return true;
    PrintToTerminal("sim: could not write the report to %s\n", file.c_str());
    return false;
}

// Runs one script step. False when the run must end (quit).
bool RunStep(SimRun& run, const ScriptStep& step) {
    if (ActionResult acted = PlayerAction(run.app, run.player, step); acted.handled) {
        if (!acted.refused.empty()) LogInfoF("sim: step at %.2f s: %s", step.at, acted.refused.c_str());
        return true;
    }
    const std::string& a = step.action;
    if (a == "report") {
        WriteReport(run, step.args["file"].get<std::string>());
    } else if (a == "quit") {
        return false;
    } else if (a == "stop") {
        // An abrupt end, as when the system kills the app: nothing more is saved or reported.
        // What the game saved before is on disk, as it would be on a device: the writer
        // finishes the save it was handed.
        run.app.Store().WaitForWrites();
        std::fflush(stdout);
        FlushLog();
        std::_Exit(kExitOk);
    } else {
        LogWarningF("sim: step at %.2f s: \"%s\" needs a part of the game this build does not have yet; skipped",
                    step.at, a.c_str());
    }
    return true;
}

}  // namespace

int RunHeadless(const SimOptions& options) {
    ScriptLoadResult script;
    if (!options.scriptFile.empty()) {
        auto text = ReadTextFile(options.scriptFile);
        if (!text) {
            PrintToTerminal("--script: cannot read %s\n", options.scriptFile.c_str());
            return kExitUsage;
        }
        script = ParseScript(*text);
        if (!script.Ok()) {
            PrintToTerminal("--script %s: %s\n", options.scriptFile.c_str(), script.error.c_str());
            return kExitUsage;
        }
    }

    if (options.printEvents && options.reportFile == "-") {
        PrintToTerminal(
            "--report -: with --events standard output carries the events only; write the report to a file\n");
        return kExitUsage;
    }

    AppConfig config;
    config.dataDir = options.dataDir.empty() ? DefaultDataDirectory() : std::filesystem::path(options.dataDir);
    config.remoteConfig = options.remoteConfig;
    config.seed = options.seed;
    config.backgroundSaves = true;
    config.drawn = options.simulateVisuals;
    if (!options.remoteConfig.empty() && !FileExists(options.remoteConfig)) {
        PrintToTerminal("--remote-config: no such file %s\n", options.remoteConfig.c_str());
        return kExitUsage;
    }
    if (!EnsureDirectory(config.dataDir)) {
        PrintToTerminal("sim: cannot create the data directory %s\n", config.dataDir.string().c_str());
        return kExitFailure;
    }
    // Before anything reads or writes the directory.
    DataDirectoryLock lock;
    if (!lock.Acquire(config.dataDir)) {
        PrintToTerminal("sim: %s\n", lock.Error().c_str());
        return kExitFailure;
    }

    GameApp app(config);
    if (options.printEvents) {
        app.Events().SetEcho(stdout);   // each line as it is written
        SetTerminalLogBuffered(false);  // so the log's lines and the events keep their order
    }
    SimRun run{options, app};
    const double frameSeconds = 1.0 / options.fps;

    // The boot screen runs first, at simulated speed; the clock of the run starts after it.
    const int64_t bootFrameLimit = static_cast<int64_t>(options.fps) * 60;
    int64_t bootFrames = 0;
    while (!app.IsGameSceneUp()) {
        if (bootFrames++ >= bootFrameLimit) {
            PrintToTerminal("sim: the game scene did not come up within 60 simulated seconds of boot\n");
            return kExitFailure;
        }
        app.Frame(static_cast<float>(frameSeconds));
    }
    run.bootFrames = bootFrames;
    const auto totalFrames = static_cast<int64_t>(std::llround(options.seconds * options.fps));

    std::FILE* csv = nullptr;
    if (!options.csvFile.empty()) {
        csv = std::fopen(options.csvFile.c_str(), "w");
        if (!csv) {
            PrintToTerminal("--csv: cannot write %s\n", options.csvFile.c_str());
            return kExitFailure;
        }
        std::fputs(kCsvHeader, csv);
    }

    GreedyBot bot(run.player);
    const bool useBot = options.bot == "greedy";
    if (useBot) run.player.PressPlay();
    // Taps land on the middle of the field at an even pace.
    const double tapInterval = options.tapsPerSecond > 0 ? 1.0 / options.tapsPerSecond : 0;
    double nextTap = tapInterval;

    size_t nextStep = 0;
    bool quit = false;
    while (!quit) {
        run.player.BeforeFrame();
        // Steps due at the current clock run before the frame, in script order.
        while (nextStep < script.steps.size() && script.steps[nextStep].at <= run.gameSeconds + 1e-9) {
            if (!RunStep(run, script.steps[nextStep++])) {
                quit = true;
                break;
            }
        }
        if (quit || run.frames >= totalFrames) break;
        if (tapInterval > 0 && run.gameSeconds + 1e-9 >= nextTap) {
            run.player.Tap({0.5f, 0.55f});
            nextTap += tapInterval;
        }
        app.Frame(static_cast<float>(frameSeconds));
        ++run.frames;
        run.gameSeconds = static_cast<double>(run.frames) / options.fps;
        if (useBot && run.frames % options.fps == 0) bot.Think(run.gameSeconds);
        if (csv && run.frames % options.fps == 0) WriteCsvRow(csv, run);
    }

    const bool saved = app.Quit();
    if (csv) std::fclose(csv);
    const bool reported = WriteReport(run, options.reportFile);
    return saved && reported ? kExitOk : kExitFailure;
}

}  // namespace pm
