// The command line is a contract for tools and scripts: exit codes, messages, the report.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/services/data_directory_lock.h"

namespace {

struct Result {
    int status = -1;
    std::string out;  // stdout and stderr together
};

Result RunPixelmaw(const std::string& args) {
    std::string cmd = std::string(PIXELMAW_BINARY) + " " + args + " 2>&1";
    Result r;
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pixelmaw-cli-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(Cli, HelpVersionAndUsageErrors) {
    Result help = RunPixelmaw("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("sim"), std::string::npos);
    EXPECT_EQ(RunPixelmaw("--version").status, 0);

    struct Case {
        const char* args;
        const char* named;  // the message must name the bad argument
    };
    const Case cases[] = {
        {"--no-such-flag", "--no-such-flag"}, {"sim --seconds -3", "--seconds"},
        {"sim --bot lazy", "--bot"},          {"sim --fps 0", "--fps"},
        {"play --window huge", "--window"},
    };
    for (const Case& c : cases) {
        Result r = RunPixelmaw(c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << c.args << "\n" << r.out;
    }
}

TEST_F(Cli, SimReportIsDeterministicJson) {
    std::string common = "sim --seconds 2 --fps 30 --seed 7 --data-dir " + Path("data");
    Result a = RunPixelmaw(common + " --report " + Path("a.json"));
    ASSERT_EQ(a.status, 0) << a.out;
    auto report = nlohmann::json::parse(std::ifstream(Path("a.json")));
    EXPECT_EQ(report["frames"], 60);
    EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 2.0);
    EXPECT_EQ(report["seed"], 7);
    EXPECT_EQ(report["coins"], 100) << "a first run starts with the start money";
    ASSERT_TRUE(report.contains("boosters"));
    EXPECT_EQ(report["boosters"]["SpeedUp"], nlohmann::json::parse(R"({"level": 0, "running": false, "remaining": 0.0,
        "price": -1, "button_shown": false, "offer_open": false})"))
        << "a first run: every booster idle at level 0, announcing its first price";

    Result stdoutRun = RunPixelmaw(common + " --report -");
    ASSERT_EQ(stdoutRun.status, 0);
    auto again = nlohmann::json::parse(stdoutRun.out.substr(stdoutRun.out.find('{')));
    report.erase("wall_seconds");
    again.erase("wall_seconds");
    EXPECT_EQ(report, again);
}

TEST_F(Cli, ScriptsAreCheckedBeforeTheRun) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"at": 0, "do": "play"}, {"at": 1, "do": "dance"}])", "step 1"},
        {R"([{"do": "play"}])", "step 0"},
        {R"([{"at": 0, "do": "tap", "x": 0.5}])", "step 0"},
        {R"({"at": 0})", "array"},
        {R"([{"at": 0, "do": "play"},)", "JSON"},
    };
    for (const Case& c : cases) {
        Write("s.json", c.script);
        Result r = RunPixelmaw("sim --seconds 1 --data-dir " + Path("data") + " --script " + Path("s.json"));
        EXPECT_EQ(r.status, 2) << c.script << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST_F(Cli, ScriptReportQuitAndStop) {
    Write("s.json", R"([{"at": 0.5, "do": "report", "file": ")" + Path("mid.json") + R"("}, {"at": 1, "do": "quit"}])");
    Result r = RunPixelmaw("sim --seconds 10 --data-dir " + Path("data") + " --script " + Path("s.json") +
                           " --report " + Path("end.json") + " --csv " + Path("run.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto mid = nlohmann::json::parse(std::ifstream(Path("mid.json")));
    auto end = nlohmann::json::parse(std::ifstream(Path("end.json")));
    EXPECT_DOUBLE_EQ(mid["game_seconds"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(end["game_seconds"].get<double>(), 1.0) << "quit ends the run";
    std::ifstream csv(Path("run.csv"));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.substr(0, 1), "t");

    Write("stop.json", R"([{"at": 0.5, "do": "stop"}])");
    Result stopped = RunPixelmaw("sim --seconds 10 --data-dir " + Path("data") + " --script " + Path("stop.json") +
                                 " --report " + Path("never.json"));
    EXPECT_EQ(stopped.status, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("never.json"))) << "an abrupt stop writes nothing";
}

TEST_F(Cli, ProgressIsStoredAndASecondRunContinues) {
    Write("buy.json", R"([{"at": 0, "do": "play"}, {"at": 0.5, "do": "buy", "kind": "HoleAdd"}])");
    std::string args = "sim --seconds 1 --data-dir " + Path("data") + " --report " + Path("r.json");
    ASSERT_EQ(RunPixelmaw(args + " --script " + Path("buy.json")).status, 0);
    auto first = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(first["upgrades"]["HoleCount"], 1);
    const int coinsLeft = first["coins"].get<int>();
    EXPECT_EQ(first["total_spends"].get<double>(), 100.0 - coinsLeft);

    ASSERT_EQ(RunPixelmaw(args).status, 0);
    auto second = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(second["upgrades"]["HoleCount"], 1);
    EXPECT_EQ(second["coins"], coinsLeft);

    // The store is plain JSON another tool can read: the record's text under "PlayerData".
    auto prefs = nlohmann::ordered_json::parse(std::ifstream(dir / "data" / "prefs.json"));
    auto record = nlohmann::ordered_json::parse(prefs["PlayerData"].get<std::string>());
    EXPECT_EQ(record.begin().key(), "Name");
    EXPECT_EQ(record["PlayerIncrementalDatas"]["HoleCount"], 1);
}

// The opening as a player plays it, through the buttons: play, three holes, merge (which offers an
// extra hole, declined), two incomes.
TEST_F(Cli, AScriptedOpeningPressesTheButtonsAndReportsWhatTheLabelsShow) {
    std::filesystem::create_directories(dir / "data");
    Write("data/remote_config.json", R"({"StartMoney": "5000"})");
    Write("s.json", R"([{"at": 0, "do": "play"},
        {"at": 0.5, "do": "buy", "kind": "HoleAdd"}, {"at": 0.6, "do": "buy", "kind": "HoleAdd"},
        {"at": 0.7, "do": "buy", "kind": "HoleAdd"}, {"at": 1, "do": "report", "file": ")" +
                        Path("opening.json") + R"("},
        {"at": 2, "do": "merge"}, {"at": 2.3, "do": "no_thanks", "type": "ExtraHole"},
        {"at": 2.5, "do": "buy", "kind": "Income"}, {"at": 2.6, "do": "buy", "kind": "Income"},
        {"at": 3, "do": "report", "file": ")" +
                        Path("merged.json") + R"("}])");
    Result r = RunPixelmaw("sim --seconds 3 --data-dir " + Path("data") + " --script " + Path("s.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto opening = nlohmann::json::parse(std::ifstream(Path("opening.json")));
    auto merged = nlohmann::json::parse(std::ifstream(Path("merged.json")));

    EXPECT_EQ(opening["holes"], nlohmann::json::parse("[1, 1, 1]"));
    EXPECT_EQ(opening["total_spends"].get<double>(), 100 + 150 + 225) << "the add-hole prices, in order";
    const auto& labels = opening["labels"];
    EXPECT_EQ(labels["hud_coins"], "$" + std::to_string(opening["coins"].get<int>()));
    EXPECT_EQ(labels["hud_level"], "LEVEL 1");
    EXPECT_TRUE(labels["merge_shown"].get<bool>()) << "three level-1 holes can merge";
    EXPECT_EQ(labels["merge_price"], "$338");
    EXPECT_EQ(labels["upgrades"]["HoleAdd"]["level"], "Lv. 4");
    EXPECT_EQ(labels["upgrades"]["HoleAdd"]["price"], "$338");
    EXPECT_EQ(labels["upgrades"]["Income"]["level"], "Lv. 1");
    EXPECT_FALSE(labels["upgrades"]["Income"]["rewarded"].get<bool>()) << "affordable: paid with coins";
    EXPECT_EQ(opening["current_panel"], "Incremental");

    EXPECT_EQ(merged["holes"], nlohmann::json::parse("[2]"));
    EXPECT_EQ(merged["upgrades"]["Merge"], 1);
    EXPECT_EQ(merged["upgrades"]["Income"], 2);
    EXPECT_FALSE(merged["labels"]["merge_shown"].get<bool>()) << "nothing left to merge";
    EXPECT_EQ(merged["labels"]["upgrades"]["Income"]["level"], "Lv. 3");
    const std::string rate = merged["labels"]["hud_rate"];
    EXPECT_EQ(rate.substr(0, 1), "$");
    EXPECT_EQ(rate.substr(rate.size() - 4), "/sec");
}

// Two processes on one data directory would race on the store's temporary file: the second is
// refused (exit 1, naming the directory) and leaves the directory as it found it.
TEST_F(Cli, ADataDirectoryInUseIsRefusedUntouched) {
    std::filesystem::create_directories(dir / "data");
    Write("data/prefs.json", R"({"SoundState": 1})");
    pm::DataDirectoryLock holder;  // stands in for a running game
    ASSERT_TRUE(holder.Acquire(dir / "data")) << holder.Error();
    Result r = RunPixelmaw("sim --seconds 1 --bot greedy --data-dir " + Path("data"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(Path("data") + " is in use by process " + std::to_string(::getpid())), std::string::npos)
        << r.out;
    std::ifstream prefs(dir / "data" / "prefs.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(prefs), {}), R"({"SoundState": 1})");

    holder.Release();
    EXPECT_EQ(RunPixelmaw("sim --seconds 1 --data-dir " + Path("data")).status, 0);
}

// A save that cannot reach the disk is a run-time failure: exit 1, the reason said once.
TEST_F(Cli, AFailedFinalSaveExitsOneAndSaysWhyOnce) {
    std::filesystem::create_directories(dir / "data" / "prefs.json.tmp");  // the temporary cannot be written
    Result r = RunPixelmaw("sim --seconds 20 --bot greedy --data-dir " + Path("data"));
    EXPECT_EQ(r.status, 1) << r.out;
    size_t said = 0;
    for (size_t at = r.out.find("could not save"); at != std::string::npos; at = r.out.find("could not save", at + 1))
        ++said;
    EXPECT_EQ(said, 2u) << "once for the streak, once on quit\n" << r.out;
    EXPECT_NE(r.out.find("could not save the game store on quit: Is a directory"), std::string::npos) << r.out;
}
