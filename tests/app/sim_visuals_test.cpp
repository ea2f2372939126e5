// The simulator leaves what only feeds the picture still (particles, trails, the money popups'
// flight and fade, the tutorial hand's nod, the spawn bar's fill, the background colour's
// fade) and makes its cubes without a renderer or a trail, since nothing draws them; that must
// never change what a run computes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/headless_host.h"
#include "platform/base/json.h"
#include "support/test_directory.h"

namespace {

std::string ReportWithoutWallClock(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    auto report = pm::ParseJson(text.str());
    if (!report) return "unreadable report: " + file.string();
    report->erase("wall_seconds");
    return report->dump(1);
}

TEST(SimVisuals, ARunWithParticlesAndTrailsStillReportsWhatAFullRunReports) {
    const pm::testing::TestDirectory temp;
    const auto& root = temp.Path();
    std::string reports[2];
    for (int simulate = 0; simulate < 2; ++simulate) {
        const auto dir = root / (simulate ? "full" : "still");
        pm::SimOptions options;
        options.seconds = 150;  // past the first merges: trails, ring particles, popups and hints busy
        options.seed = 7;
        options.bot = "greedy";
        options.tapsPerSecond = 5;
        options.dataDir = dir.string();
        options.reportFile = (dir / "report.json").string();
        options.simulateVisuals = simulate != 0;
        ASSERT_EQ(pm::RunHeadless(options), 0);
        reports[simulate] = ReportWithoutWallClock(dir / "report.json");
    }
    EXPECT_NE(reports[0].find("\"cubes_swallowed\""), std::string::npos);
    EXPECT_EQ(reports[0], reports[1]);
}

}  // namespace
