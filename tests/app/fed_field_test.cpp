// The HUD's money per second counts every hole as fed one picture per drop-speed interval. The
// default field must keep that promise: a short greedy run earns, minute by minute, what the
// rate it shows says, and pictures ride in view while it plays.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless_host.h"
#include "support/test_directory.h"

namespace {

struct CsvRow {
    double moneyPerSecond = 0;
    int holes = 0;
    double totalEarnings = 0;
    int picturesVisible = 0;
};

std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

TEST(FedField, AGreedyRunEarnsWhatItsRateShowsWithPicturesInView) {
    const pm::testing::TestDirectory temp;
    pm::SimOptions options;
    options.seconds = 240;  // minutes 2 and 3 are checked; minute 1 is still buying its first holes
    options.seed = 1;
    options.bot = "greedy";
    options.tapsPerSecond = 5;
    options.dataDir = (temp.Path() / "data").string();
    options.csvFile = (temp.Path() / "run.csv").string();
    ASSERT_EQ(pm::RunHeadless(options), 0);

    std::ifstream csv(options.csvFile);
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    const std::vector<std::string> header = SplitCommas(line);
    // Older columns keep their place; the new ones come last.
    const std::vector<std::string> expected = {
        "t",      "coins",           "money_per_second", "holes",           "highest_hole_level",
        "galaxy", "cubes_swallowed", "total_earnings",   "pictures_visible"};
    ASSERT_EQ(header, expected);

    std::map<int, CsvRow> rows;
    while (std::getline(csv, line)) {
        const std::vector<std::string> cells = SplitCommas(line);
        ASSERT_EQ(cells.size(), expected.size()) << line;
        CsvRow row;
        row.moneyPerSecond = std::stod(cells[2]);
        row.holes = std::stoi(cells[3]);
        row.totalEarnings = std::stod(cells[7]);
        row.picturesVisible = std::stoi(cells[8]);
        rows[std::stoi(cells[0])] = row;
    }
    ASSERT_TRUE(rows.count(240));

    double lastEarnings = 0;
    int fedSeconds = 0;
    int seenSeconds = 0;
    for (const auto& [t, row] : rows) {
        EXPECT_GE(row.totalEarnings, lastEarnings) << "second " << t;
        lastEarnings = row.totalEarnings;
        if (row.holes == 0) continue;
        ++fedSeconds;
        if (row.picturesVisible > 0) ++seenSeconds;
    }
    EXPECT_GT(seenSeconds, fedSeconds * 6 / 10)
        << "pictures were in view " << seenSeconds << " of " << fedSeconds << " seconds";

    for (int minute = 2; minute <= 3; ++minute) {
        const int from = minute * 60;
        const int to = from + 60;
        double shown = 0;
        for (int t = from + 1; t <= to; ++t) shown += rows.at(t).moneyPerSecond / 60;
        const double earned = (rows.at(to).totalEarnings - rows.at(from).totalEarnings) / 60;
        ASSERT_GT(shown, 0);
        EXPECT_NEAR(earned / shown, 1.0, 0.3)
            << "minute " << minute << ": earned " << earned << "/s, shown " << shown << "/s";
    }
}

}  // namespace
