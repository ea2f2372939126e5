// The command line is a contract for tools and scripts: exit codes, messages, the report.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

namespace {

struct Result {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// `withStderr` false: stdout alone (stderr is dropped).
Result RunPixelmaw(const std::string& args, bool withStderr = true) {
    std::string cmd = std::string(PIXELMAW_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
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
        {"--no-such-flag", "--no-such-flag"},
        {"sim --seconds -3", "--seconds"},
        {"sim --bot lazy", "--bot"},
        {"sim --fps 0", "--fps"},
        {"play --window huge", "--window"},
        {"sim --events --report -", "--report"},
        {"events --file /no/such/file", "--file"},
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
    EXPECT_FALSE(report.contains("boosters")) << "fields of systems not built are absent, not faked";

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

// The opening as a player plays it, through the buttons: play, three holes, merge, two incomes.
TEST_F(Cli, AScriptedOpeningPressesTheButtonsAndReportsWhatTheLabelsShow) {
    std::filesystem::create_directories(dir / "data");
    Write("data/remote_config.json", R"({"StartMoney": "5000"})");
    Write("s.json", R"([{"at": 0, "do": "play"},
        {"at": 0.5, "do": "buy", "kind": "HoleAdd"}, {"at": 0.6, "do": "buy", "kind": "HoleAdd"},
        {"at": 0.7, "do": "buy", "kind": "HoleAdd"}, {"at": 1, "do": "report", "file": ")" +
                        Path("opening.json") + R"("},
        {"at": 2, "do": "merge"}, {"at": 2.5, "do": "buy", "kind": "Income"}, {"at": 2.6, "do": "buy", "kind": "Income"},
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

// The events a short scripted session writes, read back from events.jsonl: three holes, a
// merge, an upgrade paid with a rewarded video, two periods of the routine, a normal quit.
TEST_F(Cli, AScriptedSessionWritesItsEventsInOrderAndTheSummaryReadsThemBack) {
    std::filesystem::create_directories(dir / "data");
    Write("data/remote_config.json", R"({"StartMoney": "813"})");  // the three holes and the merge
    Write("s.json", R"([{"at": 0, "do": "play"},
        {"at": 0.5, "do": "buy", "kind": "HoleAdd"}, {"at": 0.6, "do": "buy", "kind": "HoleAdd"},
        {"at": 0.7, "do": "buy", "kind": "HoleAdd"}, {"at": 1, "do": "tap", "x": 0.5, "y": 0.55},
        {"at": 2, "do": "merge"}, {"at": 2.1, "do": "buy", "kind": "Income"},
        {"at": 250, "do": "quit"}])");
    Result r = RunPixelmaw("sim --seconds 300 --events --data-dir " + Path("data") + " --script " + Path("s.json") +
                               " --report " + Path("r.json"),
                           /*withStderr=*/false);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream file(dir / "data" / "events.jsonl");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(r.out, text) << "--events prints the lines as they are written, and nothing else";

    std::vector<nlohmann::ordered_json> lines;
    std::vector<std::string> names;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::ordered_json::parse(line));
        names.push_back(lines.back()["service"].get<std::string>() + " " + lines.back()["name"].get<std::string>());
    }
    const std::vector<std::string> upgrade = {"publisher incremental_button_tapped", "publisher incremental_claimed",
                                              "publisher transaction"};
    std::vector<std::string> expected;
    auto add = [&](std::vector<std::string> more) { expected.insert(expected.end(), more.begin(), more.end()); };
    add(upgrade), add({"publisher level_started"});  // the first step opens level 1 only
    for (int i = 0; i < 2; ++i) add(upgrade), add({"publisher level_completed", "publisher level_started"});
    add({"firebase ad_impression", "firebase custom_ad_impression"});             // the banner
    add(upgrade), add({"publisher level_completed", "publisher level_started"});  // the merge
    add({"publisher incremental_button_tapped", "firebase ad_impression", "firebase custom_ad_impression",
         "publisher incremental_claimed"});  // paid with a video: no transaction
    add({"publisher play_transaction", "publisher clicker"});
    add({"firebase ad_impression", "firebase custom_ad_impression"});  // the first interstitial
    add({"publisher play_transaction", "publisher clicker"});
    add({"firebase ad_impression", "firebase custom_ad_impression"});
    ASSERT_EQ(names, expected);

    auto params = [&](size_t i) { return lines[i]["params"].dump(); };
    EXPECT_EQ(params(0), R"({"map_level":0,"type":"HoleAdd","level":0,"price":100})");
    EXPECT_EQ(params(2), R"({"type":"Money","amount":-100,"balance":713,"source":"Incremental_HoleAdd"})");
    EXPECT_EQ(lines[3]["level"], 1);
    EXPECT_EQ(params(16), R"({"map_level":0,"type":"Merge","level":0,"price":338})");
    EXPECT_EQ(lines[18]["params"]["source"], "Incremental_Merge");
    EXPECT_EQ(lines[20]["level"], 4) << "three holes and a merge: four progress steps";
    EXPECT_EQ(params(21), R"({"map_level":0,"type":"Income","level":0,"price":-1})");
    EXPECT_EQ(lines[23]["params"]["ad_unit_name"], "simulated_rewarded_video");
    EXPECT_EQ(params(24), params(21));
    EXPECT_EQ(params(26), R"({"map_level":0,"count":1})") << "the one tap";
    EXPECT_EQ(lines[30]["params"]["count"], 0);
    EXPECT_NEAR(lines[29]["t"].get<double>() - lines[25]["t"].get<double>(), 120.0, 0.02);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(Path("r.json")))["events_logged"], lines.size());

    // A kill can tear the last line: the summary skips it and says so.
    std::ofstream(dir / "data" / "events.jsonl", std::ios::app) << R"({"t":250.1,"service":"publ)";
    Result summary = RunPixelmaw("events --json --data-dir " + Path("data"), /*withStderr=*/false);
    ASSERT_EQ(summary.status, 0) << summary.out;
    const auto j = nlohmann::json::parse(summary.out);
    EXPECT_EQ(j["lines"], lines.size());
    EXPECT_EQ(j["skipped_lines"], 1);
    EXPECT_EQ(j["money"]["out"], 813);
    EXPECT_EQ(j["money"]["sources"][0].dump(), R"({"in":0,"out":475,"source":"Incremental_HoleAdd","transactions":3})");
    ASSERT_EQ(j["funnels"].size(), 3u);
    EXPECT_EQ(j["funnels"][0]["type"], "HoleAdd");
    EXPECT_EQ(j["funnels"][0]["tapped"], 3);
    EXPECT_EQ(j["funnels"][0]["claim_rate"], 1.0);
    EXPECT_EQ(j["funnels"][1]["type"], "Income");
    EXPECT_EQ(j["funnels"][1]["claimed"], 1);

    Result table = RunPixelmaw("events --file " + (dir / "data" / "events.jsonl").string());
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("1 bad lines skipped"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Incremental_Merge"), std::string::npos) << table.out;
    EXPECT_EQ(RunPixelmaw("events --data-dir " + Path("nowhere")).status, 1);
}

// An abrupt stop loses nothing from the frames before it.
TEST_F(Cli, AnAbruptStopKeepsTheEventsOfEveryFinishedFrame) {
    std::filesystem::create_directories(dir / "data");
    Write("s.json", R"([{"at": 0, "do": "play"}, {"at": 0.5, "do": "buy", "kind": "HoleAdd"},
        {"at": 0.6, "do": "stop"}])");
    Result r = RunPixelmaw("sim --seconds 5 --data-dir " + Path("data") + " --script " + Path("s.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream file(dir / "data" / "events.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"incremental_button_tapped", "incremental_claimed", "transaction",
                                               "level_started"}));
}
