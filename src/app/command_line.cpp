#include "app/command_line.h"

#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "app/desktop_host.h"
#include "app/event_summary.h"
#include "app/headless_host.h"
#include "app/options.h"

namespace pm {

namespace {

// "540x960" -> width, height; false when it is not two positive numbers.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    unsigned w = 0, h = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%ux%u%c", &w, &h, &extra) != 2) return false;
    if (w < 64 || h < 64 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    CLI::App app{"Pixel Maw: cubes ride the rings, holes swallow them, you get rich.", "pixelmaw"};
    app.set_version_flag("--version", std::string("pixelmaw ") + PIXELMAW_VERSION);
    app.require_subcommand(0, 1);

    PlayOptions play;
    std::string window;
    auto addPlayOptions = [&](CLI::App& cmd) {
        cmd.add_option("--data-dir", play.dataDir, "Directory of the saved game (prefs.json)");
        cmd.add_option("--remote-config", play.remoteConfig, "JSON file of remote settings");
        cmd.add_option("--window", window, "Window size in pixels, e.g. 540x1170");
        cmd.add_option(
               "--frames", play.frames,
               "Quit after N frames of 1/60 s each, pressing play first, as for screenshots (0 = play until closed)")
            ->check(CLI::Range(0, 100000000));
        cmd.add_option("--screenshot", play.screenshotFile, "Write a PNG of the last frame to FILE");
    };
    addPlayOptions(app);
    CLI::App* playCmd = app.add_subcommand("play", "Play the game in a window (the default)");
    addPlayOptions(*playCmd);

    SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the headless simulator");
    simCmd->add_option("--seconds", sim.seconds, "Simulated seconds after the boot")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    simCmd->add_option("--fps", sim.fps, "Simulated frames per second")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    simCmd->add_option("--seed", sim.seed, "Seed of the random source")->capture_default_str();
    simCmd->add_option("--data-dir", sim.dataDir, "Directory of the saved game (prefs.json)");
    simCmd->add_option("--remote-config", sim.remoteConfig, "JSON file of remote settings");
    simCmd->add_option("--script", sim.scriptFile, "JSON array of timed actions")->check(CLI::ExistingFile);
    simCmd->add_option("--bot", sim.bot, "A player that plays by itself")->check(CLI::IsMember({"greedy"}));
    simCmd->add_option("--taps-per-second", sim.tapsPerSecond, "Taps on the field per second")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    simCmd->add_option("--report", sim.reportFile, "Write a JSON report to FILE, or - for stdout");
    simCmd->add_option("--csv", sim.csvFile, "Write one CSV row per game second to FILE");
    simCmd->add_flag("--events", sim.printEvents,
                     "Print every analytics, attribution and crash-report event to stdout as a JSON line");

    EventSummaryOptions events;
    CLI::App* eventsCmd = app.add_subcommand(
        "events", "Summarise the analytics events: counts, money by source, upgrade and booster funnels");
    eventsCmd->add_option("--data-dir", events.dataDir, "Directory of the saved game (events.jsonl)");
    eventsCmd->add_option("--file", events.file, "Read this events file instead")->check(CLI::ExistingFile);
    eventsCmd->add_flag("--json", events.json, "Print the summary as JSON");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);  // prints help, version or the error
        return code == 0 ? kExitOk : kExitUsage;
    }

    if (simCmd->parsed()) return RunHeadless(sim);
    if (eventsCmd->parsed()) return RunEventSummary(events);

    if (!window.empty() && !ParseWindowSize(window, play.windowWidth, play.windowHeight)) {
        std::fprintf(stderr, "--window: expected WIDTHxHEIGHT such as 540x1170, got '%s'\n", window.c_str());
        return kExitUsage;
    }
    return RunDesktop(play);
}

}  // namespace pm
