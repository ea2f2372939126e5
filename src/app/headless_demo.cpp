/*
 * Plays a short bot-driven session through RunHeadless and retells its JSON report as a few lines
 * of text. RunHeadlessDemo creates a temporary directory, has the simulator write report.json into
 * it, reads that file back, passes it to PrintSummary and then deletes the directory. The report
 * has to be read before the deletion. The simulator's status is what the caller gets back, even
 * when the summary could not be printed.
 */
#include "app/headless_demo.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/command_line.h"
#include "app/headless_host.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "util/utilities.h"

namespace pm {
namespace {

// RunHeadless turns this into a tap every 0.2 s, which is every 12th frame at the default 60 fps.
constexpr double kDemoTapsPerSecond = 5;  // a player keeping a finger busy

// A fresh directory under the system's temporary folder, or an empty path.
std::filesystem::path MakeTemporaryDirectory() {
    // With an error_code, a system without a usable temporary folder gives an empty path here
    // instead of an exception.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) return {};
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string;
    // afterwards it holds the created directory's name.
    std::string pattern = (base / "pixelmaw-demo-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// As the HUD writes money: "$1.2K".
std::string Money(double amount) { return "$" + Utilities::ShortenNumber(static_cast<float>(amount)); }

// Needs a JSON object, since value() throws on other kinds. A key the report lacks counts as zero
// or as an empty list.
void PrintSummary(const Json& r, double seconds) {
    const Json holes = r.value("holes", Json::array());
    std::string levels;
    for (const Json& level : holes) levels += (levels.empty() ? "" : ", ") + std::to_string(level.get<int>());
    std::printf("After %.0f seconds of play:\n", seconds);
    std::printf("  coins %s (earned %s, spent %s), earning %s a second\n", Money(r.value("coins", 0.0)).c_str(),
                Money(r.value("total_earnings", 0.0)).c_str(), Money(r.value("total_spends", 0.0)).c_str(),
                Money(r.value("money_per_second", 0.0)).c_str());
    // Two holes of levels 3 and 1 print "holes 2 (levels 3, 1)"; with none, the bracket is left
    // out.
    std::printf("  holes %zu%s%s%s\n", holes.size(), levels.empty() ? "" : " (levels ", levels.c_str(),
                levels.empty() ? "" : ")");
    std::string bought;
    int upgrades = 0;
    const Json levelsBought = r.value("upgrades", Json::object());
    for (const auto& [name, level] : levelsBought.items()) {
        // Entries that are not whole numbers or were never bought stay out of both the list and
        // the total: {"a": 2, "b": 0} prints "2 (a x2)".
        if (!level.is_number_integer() || level.get<int>() <= 0) continue;
        upgrades += level.get<int>();
        bought += (bought.empty() ? "" : ", ") + name + " x" + std::to_string(level.get<int>());
    }
    std::printf("  upgrades bought: %s\n",
                bought.empty() ? "none" : (std::to_string(upgrades) + " (" + bought + ")").c_str());
    std::printf("  cubes swallowed %lld, cubes on the field %lld\n", r.value("cubes_swallowed", 0LL),
                r.value("cubes_alive", 0LL));
}

}  // namespace

int RunHeadlessDemo(const PlayOptions& options, double seconds) {
    const std::filesystem::path dir = MakeTemporaryDirectory();
    if (dir.empty()) {
        PrintToTerminal("pixelmaw: cannot make a temporary directory for the demo\n");
        return kExitFailure;
    }
    std::printf(
        "pixelmaw: no display here, so the greedy bot plays %.0f seconds instead (a fresh save in %s, "
        "removed afterwards; your own save is untouched).\n",
        seconds, dir.string().c_str());
    std::printf(
        "  For the window run this on a desktop; for a picture without one:\n"
        "  SDL_VIDEODRIVER=offscreen pixelmaw play --frames 600 --screenshot shot.png\n");
    std::fflush(stdout);

    // Seed and frame rate keep their defaults. Only remoteConfig is taken from the player's
    // options; their dataDir is deliberately not passed on.
    SimOptions sim;
    sim.seconds = seconds;
    sim.remoteConfig = options.remoteConfig;
    sim.dataDir = dir.string();
    sim.bot = "greedy";
    sim.tapsPerSecond = kDemoTapsPerSecond;
    sim.reportFile = (dir / "report.json").string();
    // The game's own progress lines would bury the summary; warnings and errors still show.
    const LogLevel previous = GetLogMinLevel();
    // The level is shared by the whole process, so it is put back as soon as the run returns.
    SetLogMinLevel(LogLevel::Warning);
    const int status = RunHeadless(sim);
    SetLogMinLevel(previous);

    if (status == kExitOk) {
        const auto text = ReadTextFile(sim.reportFile);
        const auto report = text ? ParseJson(*text) : std::nullopt;
        if (report && report->is_object()) {
            PrintSummary(*report, seconds);
        } else {
            PrintToTerminal("pixelmaw: the demo ran but its report could not be read\n");
        }
    }
    // A failed removal neither throws nor changes the exit status.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return status;
}

}  // namespace pm
