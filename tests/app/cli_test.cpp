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
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/services/data_directory_lock.h"
#include "support/test_directory.h"

namespace {

// Starts the built program as a separate process and checks what a calling script would see: the
// exit status, the printed text and the files left behind. The fixture gives a test its own
// temporary directory; a test puts scripts, settings or a prepared store there, passes the paths
// on the command line and then parses what the run wrote. The statuses checked are 0 for success,
// 1 for a run-time failure and 2 for a bad argument or script. Where one test starts several runs
// on the same data directory their order matters, because a later run reads what an earlier one
// stored.
struct Result {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// `withStderr` false: stdout alone (stderr is dropped).
Result RunPixelmaw(const std::string& args, bool withStderr = true) {
    // popen hands this string to a shell, which is what makes the redirections work. It also means
    // args must already be fit for a shell, since spaces split it into arguments.
    std::string cmd = std::string(PIXELMAW_BINARY) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
    Result r;
    std::FILE* p = popen(cmd.c_str(), "r");
    // A pipe that cannot be opened leaves status at -1, which is no status the tests expect, so
    // the calling test fails on its status check.
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // The read loop has drained the pipe to its end by now. Closing earlier could cut off a
    // program that is still printing, and only pclose gives the exit status.
    int raw = pclose(p);
    // The raw value is a wait status, not an exit code. Anything but a normal exit becomes -1, so
    // a crash of the launched process cannot pass for one of the codes 0, 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

class Cli : public ::testing::Test {
protected:
    std::string Path(const char* name) const { return (dir / name).string(); }
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
    // child process opens the file. It creates no directories: a name such as "data/prefs.json"
    // needs "data" to exist first.
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name) << text; }
    pm::testing::TestDirectory temp;
    // Must stay below temp: members are initialised in the order they are declared, and this one
    // is read from temp.
    const std::filesystem::path dir = temp.Path();
};

}  // namespace

TEST_F(Cli, HelpVersionAndUsageErrors) {
    Result help = RunPixelmaw("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("sim"), std::string::npos);
    EXPECT_EQ(RunPixelmaw("--version").status, 0);

    // The accepted ranges are in the help.
    Result simHelp = RunPixelmaw("sim --help");
    for (const char* range : {"0 to 86400", "4 to 1000", "0 to 18446744073709551615", "quarter of --fps"})
        EXPECT_NE(simHelp.out.find(range), std::string::npos) << range << "\n" << simHelp.out;
    Result playHelp = RunPixelmaw("play --help");
    for (const char* said : {"--ads", "no-fill", "simulated"})
        EXPECT_NE(playHelp.out.find(said), std::string::npos) << said << "\n" << playHelp.out;

    struct Case {
        const char* args;
        const char* said;  // the message names the bad argument and what is wrong with it
    };
    // Each row has to fail for exactly the stated reason. The tap limit depends on the frame rate:
    // 60 / 4 = 15, so 16 is refused, and 8 / 4 = 2, so 3 is refused. 18446744073709551616 is one
    // above the largest unsigned 64-bit value. 1e400 does not fit in a double, yet it must be
    // reported as out of range and not as malformed.
    const Case cases[] = {
        {"--no-such-flag", "--no-such-flag"},
        {"sim --seconds -3", "--seconds: -3 is out of range (0 to 86400)"},
        {"sim --seconds nan", "--seconds: 'nan' is not a finite number"},
        {"sim --seconds inf", "--seconds: 'inf' is not a finite number"},
        {"sim --seconds 1e18", "--seconds: 1e18 is out of range"},
        {"sim --seconds 1e400", "--seconds: 1e400 is out of range"},
        {"sim --seconds abc", "--seconds: 'abc' is not a number"},
        {"sim --seconds 5s", "--seconds: '5s' is not a number"},
        {"sim --taps-per-second nan", "--taps-per-second: 'nan' is not a finite number"},
        {"sim --taps-per-second 16", "--taps-per-second: 16 is more than a quarter of --fps 60"},
        {"sim --fps 8 --taps-per-second 3", "--taps-per-second: 3 is more than a quarter of --fps 8"},
        {"sim --seed -1", "--seed: -1 is out of range (0 to 18446744073709551615)"},
        {"sim --seed 18446744073709551616", "--seed: 18446744073709551616 is out of range"},
        {"sim --seed 0x10", "--seed: '0x10' is not a whole number"},
        {"sim --fps 0", "--fps: 0 is out of range (4 to 1000)"},
        {"sim --fps 3", "--fps: 3 is out of range (4 to 1000)"},
        {"sim --fps 1001", "--fps: 1001 is out of range"},
        {"sim --fps 30.5", "--fps: '30.5' is not a whole number"},
        {"sim --bot lazy", "--bot"},
        {"play --frames -1", "--frames: -1 is out of range"},
        {"play --frames abc", "--frames: 'abc' is not a whole number"},
        {"play --window huge", "--window"},
        {"play --ads always", "--ads"},
        {"--ads Simulated", "--ads"},
        {"sim --ads simulated", "--ads"},
        {"sim --events --report -", "--report"},
        {"events --file /no/such/file", "--file"},
    };
    for (const Case& c : cases) {
        // The data directory is passed with each bad argument, so a run that opened its store
        // before checking its arguments would leave "data" behind for the check after the loop.
        Result r = RunPixelmaw(c.args + std::string(" --data-dir ") + Path("data"));
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << c.args << "\n" << r.out;
    }
    // Checked once after all the rows, because nothing in the loop creates or removes the
    // directory: a single row that touched it is enough to fail here.
    EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "a usage error touches nothing";
}

// The ends of every range run, and do what they say.
TEST_F(Cli, TheEndsOfTheAcceptedRangesWork) {
    struct Case {
        const char* args;
        int frames;
    };
    // The frame count is the frame rate times the seconds: 4 x 10 = 40 and 1000 x 8 = 8000.
    // Without --fps the rate is 60, so 0.1 s gives 6 frames. The bot rows tap at exactly a quarter
    // of the frame rate, 1 of 4 and 250 of 1000, which shows the limit itself is accepted.
    const Case cases[] = {
        // Long enough for the bot to page through the first-time picture book and earn.
        {"--fps 4 --seconds 10 --bot greedy --taps-per-second 1", 40},
        {"--fps 1000 --seconds 8 --bot greedy --taps-per-second 250", 8000},
        {"--seconds 0", 0},
        {"--seed 18446744073709551615 --seconds 0.1", 6},
        {"--seed 010 --seconds 0.1", 6},
    };
    for (const Case& c : cases) {
        // Every row starts as a first run. Progress left by the row before would otherwise count
        // towards the earnings checked below.
        std::filesystem::remove_all(dir / "data");
        Result r =
            RunPixelmaw(std::string("sim ") + c.args + " --data-dir " + Path("data") + " --report " + Path("r.json"));
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.out;
        auto report = nlohmann::json::parse(std::ifstream(Path("r.json")));
        EXPECT_EQ(report["frames"], c.frames) << c.args;
        // Only the rows with a bot play the game. The others just let time pass, so they are
        // checked for their frame count alone.
        if (std::string(c.args).find("--bot") != std::string::npos) {
            EXPECT_TRUE(report["game_started"].get<bool>()) << c.args;
            EXPECT_GT(report["total_earnings"].get<double>(), 0) << c.args;
        }
    }
    // Reads the file left by the last row, so the row with --seed 010 must stay last. Read as
    // octal, 010 would have been reported as 8.
    auto report = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(report["seed"], 10) << "decimal, not octal";
}

TEST_F(Cli, SimReportIsDeterministicJson) {
    // Both runs use this same data directory, so the second one starts from what the first stored.
    // The reports can only match if an idle run stores nothing that changes the next.
    std::string common = "sim --seconds 2 --fps 30 --seed 7 --data-dir " + Path("data");
    Result a = RunPixelmaw(common + " --report " + Path("a.json"));
    ASSERT_EQ(a.status, 0) << a.out;
    auto report = nlohmann::json::parse(std::ifstream(Path("a.json")));
    EXPECT_EQ(report["frames"], 60);
    EXPECT_DOUBLE_EQ(report["game_seconds"].get<double>(), 2.0);
    EXPECT_EQ(report["seed"], 7);
    EXPECT_EQ(report["coins"], 100) << "a first run starts with the start money";
    ASSERT_TRUE(report.contains("boosters"));
    // Comparing parsed objects makes the check exact for keys and values: a missing or an added
    // field fails, while the order of the fields does not matter.
    EXPECT_EQ(report["boosters"]["SpeedUp"], nlohmann::json::parse(R"({"level": 0, "running": false, "remaining": 0.0,
        "price": -1, "button_shown": false, "offer_open": false})"))
        << "a first run: every booster idle at level 0, announcing its first price";

    Result stdoutRun = RunPixelmaw(common + " --report -");
    ASSERT_EQ(stdoutRun.status, 0);
    // This output holds stderr too, so anything printed ahead of the report is skipped up to the
    // first brace. Text after the closing brace would make the parse fail.
    auto again = nlohmann::json::parse(stdoutRun.out.substr(stdoutRun.out.find('{')));
    // Real time differs from run to run. It is the one field taken out, so every other field has
    // to be identical.
    report.erase("wall_seconds");
    again.erase("wall_seconds");
    EXPECT_EQ(report, again);
}

TEST_F(Cli, ScriptsAreCheckedBeforeTheRun) {
    struct Case {
        // Owns its text, unlike the message, because the last row is put together at run time and
        // a bare pointer to it would dangle.
        std::string script;
        const char* message;
    };
    // Brackets nested 100000 deep, far past the limit of 256 named in the message. The program has
    // to refuse this with an ordinary error and exit status, where unbounded recursion could
    // exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // Steps are counted from 0, so a fault in the second step is reported as "step 1". The rows
    // cover an unknown action, a missing or overflowing number, tap positions out of range, a kind
    // that cannot be bought, an empty file name, a top level that is no array, and JSON that
    // breaks off.
    const Case cases[] = {
        {R"([{"at": 0, "do": "play"}, {"at": 1, "do": "dance"}])", "step 1"},
        {R"([{"do": "play"}])", "step 0"},
        {R"([{"at": 1e999, "do": "play"}])", "number overflow"},
        {R"([{"at": 0, "do": "tap", "x": 0.5}])", "step 0"},
        {R"([{"at": 0, "do": "play"}, {"at": 0, "do": "tap", "x": 0.5, "y": 1e300}])", "step 1: \"tap\""},
        {R"([{"at": 0, "do": "tap", "x": -0.1, "y": 0.5}])", "step 0: \"tap\""},
        {R"([{"at": 0, "do": "play"}, {"at": 1, "do": "buy", "kind": "Everything"}])",
         "step 1: \"buy\": unknown upgrade kind \"Everything\""},
        {R"([{"at": 0, "do": "buy", "kind": "Merge"}])", "step 0: \"buy\""},
        {R"([{"at": 0, "do": "play"}, {"at": 1, "do": "report", "file": ""}])", "step 1: \"report\""},
        {R"({"at": 0})", "array"},
        {R"([{"at": 0, "do": "play"},)", "JSON"},
        {R"([{"at": 0, "do": "play", "extra": )" + deep + "}]", "nested deeper than 256"},
    };
    for (const Case& c : cases) {
        Write("s.json", c.script);
        Result r = RunPixelmaw("sim --seconds 1 --data-dir " + Path("data") + " --script " + Path("s.json"));
        // A bad script counts as a usage error, with the same status 2 as a bad argument. The
        // texts are cut short because the nested script alone is over 200000 characters.
        EXPECT_EQ(r.status, 2) << c.script.substr(0, 80) << "\n" << r.out.substr(0, 400);
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script.substr(0, 80) << "\n" << r.out.substr(0, 400);
    }
}

TEST_F(Cli, ScriptReportQuitAndStop) {
    // The report path is pasted into the JSON as it is, so it must hold no quotes or backslashes.
    Write("s.json", R"([{"at": 0.5, "do": "report", "file": ")" + Path("mid.json") + R"("}, {"at": 1, "do": "quit"}])");
    Result r = RunPixelmaw("sim --seconds 10 --data-dir " + Path("data") + " --script " + Path("s.json") +
                           " --report " + Path("end.json") + " --csv " + Path("run.csv"));
    ASSERT_EQ(r.status, 0) << r.out;
    // The step at 0.5 writes its own file while the run goes on, so it must show the time of that
    // step and not the time of the end.
    auto mid = nlohmann::json::parse(std::ifstream(Path("mid.json")));
    auto end = nlohmann::json::parse(std::ifstream(Path("end.json")));
    EXPECT_DOUBLE_EQ(mid["game_seconds"].get<double>(), 0.5);
    EXPECT_DOUBLE_EQ(end["game_seconds"].get<double>(), 1.0) << "quit ends the run";
    std::ifstream csv(Path("run.csv"));
    std::string header;
    std::getline(csv, header);
    EXPECT_EQ(header.substr(0, 1), "t");

    // Where quit ends the run early but still writes the report named by --report, stop skips it.
    // Both exit with 0, so the missing file is what tells them apart.
    Write("stop.json", R"([{"at": 0.5, "do": "stop"}])");
    Result stopped = RunPixelmaw("sim --seconds 10 --data-dir " + Path("data") + " --script " + Path("stop.json") +
                                 " --report " + Path("never.json"));
    EXPECT_EQ(stopped.status, 0);
    EXPECT_FALSE(std::filesystem::exists(Path("never.json"))) << "an abrupt stop writes nothing";
}

TEST_F(Cli, ProgressIsStoredAndASecondRunContinues) {
    // Play goes through the picture book first: the game is up about 1.7 s later.
    Write("buy.json", R"([{"at": 0, "do": "play"}, {"at": 2.5, "do": "buy", "kind": "HoleAdd"}])");
    std::string args = "sim --seconds 3 --data-dir " + Path("data") + " --report " + Path("r.json");
    // Only this first run gets the script. The second uses the same arguments without it, so
    // whatever it reports about upgrades must come from the store.
    ASSERT_EQ(RunPixelmaw(args + " --script " + Path("buy.json")).status, 0);
    auto first = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(first["upgrades"]["HoleCount"], 1);
    const int coinsLeft = first["coins"].get<int>();
    // A first run starts with 100 coins, so the coins gone must equal the coins spent. This holds
    // only as long as nothing has been earned when the run ends at 3 s.
    EXPECT_EQ(first["total_spends"].get<double>(), 100.0 - coinsLeft);

    ASSERT_EQ(RunPixelmaw(args).status, 0);
    auto second = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(second["upgrades"]["HoleCount"], 1);
    EXPECT_EQ(second["coins"], coinsLeft);

    // The store is plain JSON another tool can read: the record's text under "PlayerData".
    auto prefs = nlohmann::ordered_json::parse(std::ifstream(dir / "data" / "prefs.json"));
    // The record is a JSON text held as a string inside the JSON store, so it takes a second
    // parse. ordered_json keeps the keys in file order; the plain type would sort them, and the
    // check for the first key would mean nothing.
    auto record = nlohmann::ordered_json::parse(prefs["PlayerData"].get<std::string>());
    EXPECT_EQ(record.begin().key(), "Name");
    EXPECT_EQ(record["PlayerIncrementalDatas"]["HoleCount"], 1);
}

// The opening as a player plays it, through the buttons: play, three holes, merge (which offers an
// extra hole, declined), two incomes.
TEST_F(Cli, AScriptedOpeningPressesTheButtonsAndReportsWhatTheLabelsShow) {
    // The program normally finds or makes this directory itself, but the settings file has to be
    // there before the run starts.
    std::filesystem::create_directories(dir / "data");
    // The amount is given as a string and is still used as a number. 5000 coins keep every
    // purchase in this script affordable without waiting for earnings.
    Write("data/remote_config.json", R"({"StartMoney": "5000"})");
    Write("s.json", R"([{"at": 0, "do": "play"},
        {"at": 2.5, "do": "buy", "kind": "HoleAdd"}, {"at": 2.6, "do": "buy", "kind": "HoleAdd"},
        {"at": 2.7, "do": "buy", "kind": "HoleAdd"}, {"at": 3, "do": "report", "file": ")" +
                        Path("opening.json") + R"("},
        {"at": 4, "do": "merge"}, {"at": 4.3, "do": "no_thanks", "type": "ExtraHole"},
        {"at": 4.5, "do": "buy", "kind": "Income"}, {"at": 4.6, "do": "buy", "kind": "Income"},
        {"at": 5, "do": "report", "file": ")" +
                        Path("merged.json") + R"("}])");
    // The last report is due at 5 s, exactly the length of the run, so a step that falls on the
    // end time still has to be carried out.
    Result r = RunPixelmaw("sim --seconds 5 --data-dir " + Path("data") + " --script " + Path("s.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    auto opening = nlohmann::json::parse(std::ifstream(Path("opening.json")));
    auto merged = nlohmann::json::parse(std::ifstream(Path("merged.json")));

    EXPECT_EQ(opening["holes"], nlohmann::json::parse("[1, 1, 1]"));
    // Each price is the one before times 1.5, rounded: 100, 150, 225, and then 225 x 1.5 = 337.5,
    // shown as $338 on the label for the next hole.
    EXPECT_EQ(opening["total_spends"].get<double>(), 100 + 150 + 225) << "the add-hole prices, in order";
    const auto& labels = opening["labels"];
    EXPECT_EQ(labels["hud_coins"], "$" + std::to_string(opening["coins"].get<int>()));
    EXPECT_EQ(labels["hud_level"], "LEVEL 1");
    EXPECT_TRUE(labels["merge_shown"].get<bool>()) << "three level-1 holes can merge";
    EXPECT_EQ(labels["merge_price"], "$338");
    // The label shows one more than the number bought: three holes give "Lv. 4". In the same way,
    // two incomes give "Lv. 3" further down, where the report counts 2.
    EXPECT_EQ(labels["upgrades"]["HoleAdd"]["level"], "Lv. 4");
    EXPECT_EQ(labels["upgrades"]["HoleAdd"]["price"], "$338");
    EXPECT_EQ(labels["upgrades"]["Income"]["level"], "Lv. 1");
    EXPECT_FALSE(labels["upgrades"]["Income"]["rewarded"].get<bool>()) << "affordable: paid with coins";
    EXPECT_EQ(opening["current_panel"], "Incremental");

    // The three level-1 holes became a single level-2 hole. An offer of an extra hole that was not
    // really declined would show up here as a second entry.
    EXPECT_EQ(merged["holes"], nlohmann::json::parse("[2]"));
    EXPECT_EQ(merged["upgrades"]["Merge"], 1);
    EXPECT_EQ(merged["upgrades"]["Income"], 2);
    EXPECT_FALSE(merged["labels"]["merge_shown"].get<bool>()) << "nothing left to merge";
    EXPECT_EQ(merged["labels"]["upgrades"]["Income"]["level"], "Lv. 3");
    const std::string rate = merged["labels"]["hud_rate"];
    EXPECT_EQ(rate.substr(0, 1), "$");
    EXPECT_EQ(rate.substr(rate.size() - 4), "/sec");
}

// The events a scripted session writes, read back from events.jsonl: holes, a merge whose
// extra-hole offer is declined and then claimed from its HUD button with a video, an income
// upgrade, the income booster's offer claimed with a video, two periods of the routine, a quit.
TEST_F(Cli, AScriptedSessionWritesItsEventsInOrderAndTheSummaryReadsThemBack) {
    std::filesystem::create_directories(dir / "data");
    // 100 + 150 + 225 + 338 = 813, so the balance is exactly 0 after the merge. The income upgrade
    // and the fourth hole must be paid from what the holes earn before 6 s and 20 s.
    Write("data/remote_config.json", R"({"StartMoney": "813"})");  // the three holes and the merge
    Write("s.json", R"([{"at": 0, "do": "play"},
        {"at": 2.5, "do": "buy", "kind": "HoleAdd"}, {"at": 2.6, "do": "buy", "kind": "HoleAdd"},
        {"at": 2.7, "do": "buy", "kind": "HoleAdd"}, {"at": 3, "do": "tap", "x": 0.5, "y": 0.55},
        {"at": 4, "do": "merge"}, {"at": 4.3, "do": "no_thanks", "type": "ExtraHole"},
        {"at": 4.5, "do": "booster", "type": "ExtraHole", "from": "button"},
        {"at": 6, "do": "buy", "kind": "Income"},
        {"at": 20, "do": "buy", "kind": "HoleAdd"}, {"at": 21, "do": "booster", "type": "Income", "from": "panel"},
        {"at": 250, "do": "quit"}])");
    // stderr is dropped so that the output can be compared with the event file character by
    // character. The quit at 250 s comes before the 300 s limit.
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
        names.push_back(lines.back()["name"].get<std::string>());
    }
    // The groups of events that are written together. A purchase gives three lines, a progress
    // step closes one level and opens the next, and a shown ad gives two.
    const std::vector<std::string> paid = {"incremental_button_tapped", "incremental_claimed", "transaction"};
    const std::vector<std::string> step = {"level_completed", "level_started"};
    const std::vector<std::string> impression = {"ad_impression", "custom_ad_impression"};
    const std::vector<std::string> routine = {"play_transaction", "clicker"};
    std::vector<std::string> expected;
    auto add = [&](std::initializer_list<std::vector<std::string>> parts) {
        for (const auto& part : parts) expected.insert(expected.end(), part.begin(), part.end());
    };
    add({impression});               // the banner, up while the picture book was read
    add({paid, {"level_started"}});  // the first step opens level 1 only
    add({paid, step, paid, step});
    add({paid, {"booster_popup_opened"}, step});                                     // the merge offers an extra hole
    add({{"booster_popup_no_thanks_button_tapped"}});                                // declined
    add({{"booster_button_tapped"}, impression, {"booster_button_claimed"}, step});  // from the HUD, a video
    add({paid});                                                                     // income: no progress step
    add({paid, step, {"booster_popup_opened"}});  // the sixth step offers the income booster
    add({{"booster_popup_claim_button_tapped"}, impression, {"booster_popup_claimed"}});
    add({routine, impression, routine});  // the first interstitial between the two periods
    // Must be an ASSERT: the checks below pick lines by their index, and with a different sequence
    // they would read the wrong event or run past the end.
    ASSERT_EQ(names, expected);

    // Compares the parameters as text from ordered_json, so the order of the keys is checked along
    // with their values.
    auto params = [&](size_t i) { return lines[i]["params"].dump(); };
    EXPECT_EQ(params(2), R"({"map_level":0,"type":"HoleAdd","level":0,"price":100})");
    EXPECT_EQ(params(4), R"({"type":"Money","amount":-100,"balance":713,"source":"Incremental_HoleAdd"})");
    EXPECT_EQ(lines[5]["level"], 1);
    EXPECT_EQ(lines[0]["service"], "firebase");
    EXPECT_EQ(params(16), R"({"map_level":0,"type":"Merge","level":0,"price":338})");
    EXPECT_EQ(lines[18]["params"]["source"], "Incremental_Merge");
    EXPECT_EQ(params(19), R"({"map_level":0,"type":"ExtraHole","level":0,"price":-1})");
    EXPECT_EQ(params(22), params(19));
    EXPECT_EQ(lines[24]["params"]["ad_unit_name"], "simulated_rewarded_video");
    EXPECT_EQ(params(26), params(19)) << "the level before the claim, the announced price";
    EXPECT_EQ(lines[28]["level"], 5) << "the extra hole is a progress step too";
    EXPECT_EQ(params(37), R"({"map_level":0,"type":"Income","level":0,"price":-1})");
    EXPECT_EQ(params(41), params(37));
    EXPECT_EQ(lines[37]["t"], lines[41]["t"]) << "game time stands still while the offer is open";
    EXPECT_EQ(params(43), R"({"map_level":0,"count":1})") << "the one tap";
    EXPECT_EQ(lines[47]["params"]["count"], 0);
    EXPECT_NEAR(lines[46]["t"].get<double>() - lines[42]["t"].get<double>(), 120.0, 0.02);
    const auto report = nlohmann::json::parse(std::ifstream(Path("r.json")));
    EXPECT_EQ(report["events_logged"], lines.size());
    // Nothing is bought between the last routine event and the quit, so its total is also the
    // final one.
    EXPECT_EQ(lines[46]["params"]["total_spend"], report["total_spends"]);

    // A kill can tear the last line: the summary skips it and says so.
    std::ofstream(dir / "data" / "events.jsonl", std::ios::app) << R"({"t":250.1,"service":"publ)";
    Result summary = RunPixelmaw("events --json --data-dir " + Path("data"), /*withStderr=*/false);
    ASSERT_EQ(summary.status, 0) << summary.out;
    const auto j = nlohmann::json::parse(summary.out);
    EXPECT_EQ(j["lines"], lines.size());
    EXPECT_EQ(j["skipped_lines"], 1);
    // In order: four holes at 100, 150, 225 and 338, the merge at 338 and the income upgrade at
    // 200, 1351 in all. Both boosters were claimed with a video and cost no coins.
    EXPECT_EQ(j["money"]["out"], 100 + 150 + 225 + 338 + 338 + 200);
    EXPECT_EQ(j["money"]["sources"][0].dump(), R"({"in":0,"out":813,"source":"Incremental_HoleAdd","transactions":4})");
    std::vector<std::string> funnels;
    for (const auto& f : j["funnels"]) {
        // Flattens a funnel to "kind type place opened/tapped/claimed/declined". dump() keeps null
        // apart from 0: null marks a step that is not counted for a button.
        funnels.push_back(f["kind"].get<std::string>() + " " + f["type"].get<std::string>() + " " +
                          f["place"].get<std::string>() + " " + f["opened"].dump() + "/" + f["tapped"].dump() + "/" +
                          f["claimed"].dump() + "/" + f["declined"].dump());
    }
    // The extra hole has two rows because the place is part of the key: its popup was opened and
    // declined, 1/0/0/1, and the later claim belongs to the button alone.
    EXPECT_EQ(funnels,
              (std::vector<std::string>{"upgrade HoleAdd button null/4/4/null", "upgrade Income button null/1/1/null",
                                        "upgrade Merge button null/1/1/null", "booster ExtraHole button null/1/1/null",
                                        "booster ExtraHole popup 1/0/0/1", "booster Income popup 1/1/1/0"}));

    Result table = RunPixelmaw("events --file " + (dir / "data" / "events.jsonl").string());
    ASSERT_EQ(table.status, 0);
    EXPECT_NE(table.out.find("1 bad lines skipped"), std::string::npos) << table.out;
    EXPECT_NE(table.out.find("Incremental_Merge"), std::string::npos) << table.out;
    // A data directory without events is a run-time failure with status 1, while a missing path
    // given to --file is a usage error with status 2.
    EXPECT_EQ(RunPixelmaw("events --data-dir " + Path("nowhere")).status, 1);
}

// An abrupt stop loses nothing from the frames before it.
TEST_F(Cli, AnAbruptStopKeepsTheEventsOfEveryFinishedFrame) {
    std::filesystem::create_directories(dir / "data");
    // Play goes through the picture book: the game is up about 1.7 s later.
    Write("s.json", R"([{"at": 0, "do": "play"}, {"at": 2.5, "do": "buy", "kind": "HoleAdd"},
        {"at": 2.6, "do": "stop"}])");
    // The purchase at 2.5 s is only 0.1 s old when the run stops, so its events must reach the
    // file without help from an orderly shutdown.
    Result r = RunPixelmaw("sim --seconds 5 --data-dir " + Path("data") + " --script " + Path("s.json"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream file(dir / "data" / "events.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);) names.push_back(nlohmann::json::parse(line)["name"]);
    // The banner has shown by then: its impression comes first.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_impression", "custom_ad_impression", "incremental_button_tapped",
                                               "incremental_claimed", "transaction", "level_started"}));
}

// Two processes on one data directory would race on the store's temporary file: the second is
// refused (exit 1, naming the directory) and leaves the directory as it found it.
TEST_F(Cli, ADataDirectoryInUseIsRefusedUntouched) {
    std::filesystem::create_directories(dir / "data");
    Write("data/prefs.json", R"({"SoundState": 1})");
    // The lock is held by the test process itself, which is why the message is expected to name
    // the id from getpid().
    pm::DataDirectoryLock holder;  // stands in for a running game
    ASSERT_TRUE(holder.Acquire(dir / "data")) << holder.Error();
    Result r = RunPixelmaw("sim --seconds 1 --bot greedy --data-dir " + Path("data"));
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find(Path("data") + " is in use by process " + std::to_string(::getpid())), std::string::npos)
        << r.out;
    std::ifstream prefs(dir / "data" / "prefs.json");
    // The text is compared as it stands, so even rewriting the same settings with other spacing
    // would fail.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(prefs), {}), R"({"SoundState": 1})");

    // The same directory works once the lock is released, which shows that the lock caused the
    // refusal and not the content of the store.
    holder.Release();
    EXPECT_EQ(RunPixelmaw("sim --seconds 1 --data-dir " + Path("data")).status, 0);
}

// A save that cannot reach the disk is a run-time failure: exit 1, the reason said once.
TEST_F(Cli, AFailedFinalSaveExitsOneAndSaysWhyOnce) {
    // A directory already sits at the name of the temporary file, and opening a directory for
    // writing fails whatever the user's rights, even for root.
    std::filesystem::create_directories(dir / "data" / "prefs.json.tmp");  // the temporary cannot be written
    Result r = RunPixelmaw("sim --seconds 20 --bot greedy --data-dir " + Path("data"));
    EXPECT_EQ(r.status, 1) << r.out;
    size_t said = 0;
    // Moves on by one character after each match, so every occurrence is counted, wherever it
    // stands in a line.
    for (size_t at = r.out.find("could not save"); at != std::string::npos; at = r.out.find("could not save", at + 1))
        ++said;
    EXPECT_EQ(said, 2u) << "once for the streak, once on quit\n" << r.out;
    EXPECT_NE(r.out.find("could not save the game store on quit: Is a directory"), std::string::npos) << r.out;
}
