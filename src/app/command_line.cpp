#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "app/desktop_host.h"
#include "app/event_summary.h"
#include "app/field_filler.h"
#include "app/headless_host.h"
#include "app/options.h"
#include "platform/base/log.h"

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

// Ranges of the numbers the command line takes, each as wide as the game really works with.
// A day of simulated time: the game's own clock is single precision (as the engine it was made
// for), exact to a millisecond for a day and losing taps' timing beyond a few days.
constexpr double kMaxSimSeconds = 86400;
// Below 4 frames a second a frame is longer than the 1/3 s the engine lets one frame be, and the
// game falls behind the simulated clock; above 1000 nothing changes but the cost.
constexpr uint64_t kMinSimFps = 4, kMaxSimFps = 1000;
constexpr uint64_t kMaxFrames = 100000000;
// A tap holds the finger for two frames (down, then up); the bot's button presses need the
// frames in between, so at most one tap every four frames.
constexpr int kFramesPerTap = 4;

// Numbers are read here rather than by the parser library (which takes "010" as octal, "-1" as
// a huge unsigned and "nan" as a number): decimal only, finite, inside the option's range. The
// result is an error message, empty when `text` is accepted.
std::string ReadWholeNumber(const std::string& text, uint64_t lo, uint64_t hi, uint64_t* out) {
    const std::string range = " (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
    const bool negative = !text.empty() && text[0] == '-';
    const char* begin = text.data() + (negative ? 1 : 0);
    const char* end = text.data() + text.size();
    uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (begin == end || ptr != end || ec == std::errc::invalid_argument) return "'" + text + "' is not a whole number";
    if (ec == std::errc::result_out_of_range || (negative && value != 0) || value < lo || value > hi)
        return text + " is out of range" + range;
    if (out) *out = value;
    return {};
}

std::string ReadRealNumber(const std::string& text, double lo, double hi, double* out) {
    char bound[64];
    std::snprintf(bound, sizeof bound, " (%g to %g)", lo, hi);
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ptr != end || ec == std::errc::invalid_argument) return "'" + text + "' is not a number";
    if (ec != std::errc::result_out_of_range && !std::isfinite(value)) return "'" + text + "' is not a finite number";
    if (ec == std::errc::result_out_of_range || value < lo || value > hi) return text + " is out of range" + bound;
    if (out) *out = value;
    return {};
}

CLI::Validator WholeNumberIn(uint64_t lo, uint64_t hi) {
    return CLI::Validator([lo, hi](std::string& text) { return ReadWholeNumber(text, lo, hi, nullptr); },
                          std::to_string(lo) + " to " + std::to_string(hi));
}

CLI::Validator RealNumberIn(double lo, double hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    return CLI::Validator([lo, hi](std::string& text) { return ReadRealNumber(text, lo, hi, nullptr); }, range);
}

// The options' texts, read into numbers once the parser has checked them.
struct NumberTexts {
    std::string frames = "0";
    std::string cubes = "0";
    std::string seconds = "600";
    std::string fps = "60";
    std::string seed = "1";
    std::string tapsPerSecond = "0";
};

}  // namespace

int RunCommandLine(int argc, char** argv) {
    FlushLogOnCrash();
    CLI::App app{"Pixel Maw: cubes ride the rings, holes swallow them, you get rich.", "pixelmaw"};
    app.set_version_flag("--version", std::string("pixelmaw ") + PIXELMAW_VERSION);
    app.require_subcommand(0, 1);

    PlayOptions play;
    NumberTexts numbers;
    std::string window;
    std::string ads = std::string(AdsFillName(play.ads));
    auto addPlayOptions = [&](CLI::App& cmd) {
        cmd.add_option("--data-dir", play.dataDir, "Directory of the saved game (prefs.json)");
        cmd.add_option("--remote-config", play.remoteConfig, "JSON file of remote settings");
        cmd.add_option("--window", window, "Window size in pixels, e.g. 540x1170");
        cmd.add_option(
               "--frames", numbers.frames,
               "Quit after N frames of 1/60 s each, pressing play first, as for screenshots (0 = play until closed)")
            ->type_name("N")
            ->check(WholeNumberIn(0, kMaxFrames));
        cmd.add_option("--screenshot", play.screenshotFile, "Write a PNG of the last frame to FILE");
        cmd.add_option("--ads", ads,
                       "Interstitial adverts: no-fill (none come, as from a network without inventory) or "
                       "simulated (with the remote defaults, the first after 150 s of play, then every 90 s); "
                       "the banner and the rewarded videos you ask for stay")
            ->type_name("MODE")
            ->check(CLI::IsMember(
                {std::string(AdsFillName(AdsFill::NoFill)), std::string(AdsFillName(AdsFill::Simulated))}))
            ->capture_default_str();
        cmd.add_option("--cubes", numbers.cubes,
                       "Keep at least N cubes on the field, making pictures beyond the rings' limits, to measure "
                       "a crowded field (0 = as the game plays)")
            ->type_name("N")
            ->check(WholeNumberIn(0, FieldFiller::kMaxCubes));
        cmd.add_flag("--stats", play.stats,
                     "On quit, print where the frames' time went and the draw calls a frame (timed runs always do)");
    };
    addPlayOptions(app);
    CLI::App* playCmd = app.add_subcommand("play", "Play the game in a window (the default)");
    addPlayOptions(*playCmd);

    SimOptions sim;
    CLI::App* simCmd = app.add_subcommand("sim", "Run the headless simulator");
    simCmd->add_option("--seconds", numbers.seconds, "Simulated seconds after the boot (at most a day)")
        ->type_name("S")
        ->check(RealNumberIn(0, kMaxSimSeconds))
        ->capture_default_str();
    simCmd->add_option("--fps", numbers.fps, "Simulated frames per second")
        ->type_name("F")
        ->check(WholeNumberIn(kMinSimFps, kMaxSimFps))
        ->capture_default_str();
    simCmd->add_option("--seed", numbers.seed, "Seed of the random source")
        ->type_name("N")
        ->check(WholeNumberIn(0, std::numeric_limits<uint64_t>::max()))
        ->capture_default_str();
    simCmd->add_option("--data-dir", sim.dataDir, "Directory of the saved game (prefs.json)");
    simCmd->add_option("--remote-config", sim.remoteConfig, "JSON file of remote settings");
    simCmd->add_option("--script", sim.scriptFile, "JSON array of timed actions")->check(CLI::ExistingFile);
    simCmd->add_option("--bot", sim.bot, "A player that plays by itself")->check(CLI::IsMember({"greedy"}));
    simCmd
        ->add_option("--taps-per-second", numbers.tapsPerSecond,
                     "Taps on the field per second, at most a quarter of --fps (15 at 60 fps)")
        ->type_name("R")
        ->check(RealNumberIn(0, static_cast<double>(kMaxSimFps) / kFramesPerTap))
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

    // Checked by the validators above, so these reads succeed.
    uint64_t whole = 0;
    ReadWholeNumber(numbers.frames, 0, kMaxFrames, &whole);
    play.frames = static_cast<int>(whole);
    ReadWholeNumber(numbers.cubes, 0, FieldFiller::kMaxCubes, &whole);
    play.cubes = static_cast<int>(whole);
    ReadRealNumber(numbers.seconds, 0, kMaxSimSeconds, &sim.seconds);
    ReadWholeNumber(numbers.fps, kMinSimFps, kMaxSimFps, &whole);
    sim.fps = static_cast<int>(whole);
    ReadWholeNumber(numbers.seed, 0, std::numeric_limits<uint64_t>::max(), &sim.seed);
    ReadRealNumber(numbers.tapsPerSecond, 0, static_cast<double>(kMaxSimFps) / kFramesPerTap, &sim.tapsPerSecond);
    if (sim.tapsPerSecond * kFramesPerTap > sim.fps) {
        std::fprintf(stderr,
                     "--taps-per-second: %s is more than a quarter of --fps %d (a tap takes two frames and the "
                     "buttons need the others)\nRun with --help for more information.\n",
                     numbers.tapsPerSecond.c_str(), sim.fps);
        return kExitUsage;
    }

    if (simCmd->parsed()) return RunHeadless(sim);
    if (eventsCmd->parsed()) return RunEventSummary(events);

    ParseAdsFill(ads, play.ads);  // checked by its validator
    if (!window.empty() && !ParseWindowSize(window, play.windowWidth, play.windowHeight)) {
        std::fprintf(stderr, "--window: expected WIDTHxHEIGHT such as 540x1170, got '%s'\n", window.c_str());
        return kExitUsage;
    }
    return RunDesktop(play);
}

}  // namespace pm
