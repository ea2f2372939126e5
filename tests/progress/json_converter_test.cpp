// The stored player record: the first-run record and its exact layout, forgiving reads, a second
// run continuing, and an unreadable record kept rather than lost.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "progress/player_data.h"
#include "progress_scene.h"
#include "support/growth.h"

using namespace pm;
using pm::testing::CapturedLog;
using pm::testing::ProgressScene;
using OJson = nlohmann::ordered_json;

namespace {

// ordered_json keeps members in the order they stand in the text, so comparing this list checks
// the order of the keys as well as their names.
std::vector<std::string> Keys(const OJson& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

}  // namespace

TEST(JsonConverter, FirstRunRecordIsStoredAtOnceWithTheRemoteStartMoneyAndExactLayout) {
    ProgressScene scene;
    // Both the remote value and its config come before the converter, because the record is
    // written during the converter's Initialize and has to carry 250 coins, not the 100 that
    // scenes without this setting start with.
    scene.remote.Set("StartMoney", "250");
    scene.remoteConfig->Initialize(scene.gm);
    scene.converter->Initialize(scene.gm);  // nothing after it has started yet

    const OJson record = scene.StoredRecord();  // read back from prefs.json on disk
    // Fatal, because the lookups below go through a const object, where asking for an absent key
    // is undefined instead of yielding null.
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(Keys(record),
              (std::vector<std::string>{"Name", "LevelNumber", "HoleDataNumber", "CoinCount", "SelectedPlayerId",
                                        "SelectedLevelNumber", "NewMapHoleDataNumber", "WatchedRewardedCount",
                                        "LevelBarValue", "TotalEarnings", "TotalSpends", "PlayerPurchaseData",
                                        "TutorialDatas", "PlayerIncrementalDatas", "HoleDatas"}));
    EXPECT_EQ(Keys(record["TutorialDatas"]),
              (std::vector<std::string>{"isHoleAddTutorialShowed", "isChooseOneTutorialShowed",
                                        "isClickerTutorialShowed", "isCameraZoomingShowed"}));
    EXPECT_EQ(Keys(record["PlayerIncrementalDatas"]),
              (std::vector<std::string>{"HoleCount", "HoleSize", "Income", "HoleShake", "HoleSpeed", "DropSpeed",
                                        "Merge", "NewGalaxy"}));

    EXPECT_EQ(record["Name"], "");
    EXPECT_EQ(record["LevelNumber"], 1);
    EXPECT_EQ(record["CoinCount"], 250);
    for (const char* zero : {"HoleDataNumber", "SelectedPlayerId", "SelectedLevelNumber", "NewMapHoleDataNumber",
                             "WatchedRewardedCount", "LevelBarValue", "TotalEarnings", "TotalSpends"}) {
        EXPECT_EQ(record[zero], 0) << zero;
    }
    // An empty object would pass these two loops without a single check; the key lists compared
    // above rule that out.
    for (const auto& [key, value] : record["TutorialDatas"].items()) EXPECT_EQ(value, false) << key;
    for (const auto& [key, value] : record["PlayerIncrementalDatas"].items()) EXPECT_EQ(value, 0) << key;
    EXPECT_EQ(record["HoleDatas"], OJson::array());

    const OJson& purchases = record["PlayerPurchaseData"];
    // The loop indexes a const array up to 19, so a shorter one has to stop the test here.
    ASSERT_EQ(purchases.size(), 20u);
    for (int id = 0; id < 20; ++id) {
        EXPECT_EQ(Keys(purchases[id]), (std::vector<std::string>{"Id", "PurchaseState"}));
        EXPECT_EQ(purchases[id]["Id"], id);
        EXPECT_EQ(purchases[id]["PurchaseState"], id == 0 ? 0 : 2) << "0 selected, the rest for sale";
    }
    // Compact: the stored text has no whitespace to spare.
    EXPECT_EQ(scene.store.GetString("PlayerData").find_first_of(" \n"), std::string::npos);
}

TEST(JsonConverter, MissingKeysReadAsZeroNotAsFirstRunValues) {
    ProgressScene scene;
    // Gaps occur at every depth: most top-level keys are absent, each nested object names one
    // member, and the second hole has no Level at all. "Unknown" must be skipped without spoiling
    // its neighbours.
    scene.StoreRecord(R"({"CoinCount":70,"Unknown":{"x":1},"TutorialDatas":{"isClickerTutorialShowed":true},
                          "PlayerIncrementalDatas":{"Merge":3},"HoleDatas":[{"Level":2},{}]})");
    scene.StartUp();

    const PlayerData& data = scene.converter->GetPlayerData();
    EXPECT_EQ(data.CoinCount, 70);
    EXPECT_EQ(data.LevelNumber, 0) << "an absent key is zero, not the first-run 1";
    EXPECT_EQ(data.WatchedRewardedCount, 0);
    EXPECT_TRUE(data.PlayerPurchaseData.empty());
    // The record has no name, so the getter answers with a fallback text. A first-run record
    // likewise stores an empty Name, which means the fallback belongs to reading and is not saved.
    EXPECT_EQ(scene.player->GetName(), "Player");
    EXPECT_TRUE(data.TutorialDatas.isClickerTutorialShowed);
    EXPECT_FALSE(data.TutorialDatas.isHoleAddTutorialShowed);
    // Compares the whole struct: members left out of the initializer take their defaults, so a
    // stray level in any of them fails too.
    EXPECT_EQ(data.PlayerIncrementalDatas, (PlayerIncrementalData{.Merge = 3}));
    ASSERT_EQ(data.HoleDatas->size(), 2u);
    EXPECT_EQ((*data.HoleDatas)[0].Level, 2);
    EXPECT_EQ((*data.HoleDatas)[1].Level, 0);
    // Gaps and unknown keys do not make a record unreadable, so no copy was set aside.
    EXPECT_EQ(scene.converter->CorruptRecordKey(), "");
}

TEST(JsonConverter, CoinCountReadsForgivinglyWithinThirtyTwoBits) {
    struct Case {
        const char* stored;
        int32_t coins;
    };
    // Each text is spliced in as the raw JSON value, so "\"500\"" is a string and counts as 0, not
    // 500. Fractions drop toward zero: -12.9 gives -12, where rounding down would give -13.
    // 4294967296 is 2^32, which a plain cast to 32 bits would turn into 0; it has to stop at
    // INT32_MAX.
    const Case cases[] = {
        {"12", 12},          {"12.9", 12},         {"-12.9", -12},
        {"1e12", INT32_MAX}, {"-1e12", INT32_MIN}, {"4294967296", INT32_MAX},
        {"\"500\"", 0},      {"null", 0},
    };
    for (const Case& c : cases) {
        std::optional<PlayerData> data = ParsePlayerData(std::string(R"({"CoinCount":)") + c.stored + "}");
        // A member of the wrong type costs only its own value; the record as a whole still parses.
        // Fatal because the optional is dereferenced next.
        ASSERT_TRUE(data) << c.stored;
        EXPECT_EQ(data->CoinCount, c.coins) << c.stored;
    }
}

TEST(JsonConverter, EveryFieldSurvivesASecondRun) {
    ProgressScene first;
    first.StartUp();
    PlayerManager& p = *first.player;
    // Starting from 100 coins, the two changes leave 100 + 900 - 350 = 650. The totals follow the
    // changes alone, so the start money is not part of the 900 earned.
    p.CoinCountUpdated(900);
    p.CoinCountUpdated(-350);
    p.UpdateLevelData();
    p.UpdateHoleDataNumber();
    // Non-ASCII letters and embedded quotes have to come through both the record's JSON and the
    // store file that holds it as a string.
    p.UpdateNameData("Zoë \"Maw\"");
    p.UpdateSelectedPlayerId(3);
    p.UpdateSelectedLevelNumber(4);
    p.UpdateNewMapHoleDataNumber(5);
    p.UpdateWatchedRewardedCount();
    p.UpdateLevelBarValue(0.75f);
    // The first and third flags are the ones read back below as isHoleAddTutorialShowed and
    // isClickerTutorialShowed.
    p.SetTutorialData({true, false, true, false});
    p.GetPlayerIncrementalDatas().Income = 6;
    p.UpdateIncrementalDatas(p.GetPlayerIncrementalDatas());
    p.UpdateHoleDatas(std::make_shared<std::vector<HoleData>>(std::vector<HoleData>{{1}, {3}}));
    // Taken after the last updater, so it is the text the second run starts from.
    const std::string written = first.store.GetString("PlayerData");

    ProgressScene second(first.dir);  // a new run on the same data directory
    // Differs from the stored balance on purpose: if start money were applied again, CoinCount
    // would not be 650.
    second.remote.Set("StartMoney", "999");
    second.StartUp();
    const PlayerData& d = second.converter->GetPlayerData();
    EXPECT_EQ(d.CoinCount, 650) << "the stored balance, not a new start money";
    EXPECT_EQ(d.TotalEarnings, 900);
    EXPECT_EQ(d.TotalSpends, 350);
    EXPECT_EQ(d.LevelNumber, 2);
    EXPECT_EQ(d.HoleDataNumber, 1);
    EXPECT_EQ(d.Name, "Zoë \"Maw\"");
    EXPECT_EQ(d.SelectedPlayerId, 3);
    EXPECT_EQ(d.SelectedLevelNumber, 4);
    EXPECT_EQ(d.NewMapHoleDataNumber, 5);
    EXPECT_EQ(d.WatchedRewardedCount, 1);
    EXPECT_EQ(d.LevelBarValue, 0.75f);
    EXPECT_TRUE(d.TutorialDatas.isHoleAddTutorialShowed && d.TutorialDatas.isClickerTutorialShowed);
    EXPECT_EQ(second.incremental->GetIncrementalLevel(IncrementalType::Income), 6);
    EXPECT_EQ(d.HoleDatas->size(), 2u);
    EXPECT_EQ(d.PlayerPurchaseData.size(), 20u);
    // Covers the fields not checked one by one above, such as the individual purchase states and
    // hole levels.
    EXPECT_EQ(SerializePlayerData(d), written) << "reading and writing back changes nothing";
}

// Whatever stands under "PlayerData" that is not a readable record (broken text, JSON that is not
// an object, or a value that is not a text at all) is kept aside, logged once, and the game
// starts afresh.
TEST(JsonConverter, UnreadableRecordIsKeptAsideAndTheGameStartsAfresh) {
    struct Case {
        const char* stored;  // the value in prefs.json, as JSON
        const char* keptAs;  // the text kept under "PlayerData.corrupt"
    };
    // The first five values are JSON strings whose content fails; "42" and "null" in that group do
    // parse, but not to an object. The rest are not strings, and there even a well-formed
    // {"CoinCount":5000} is set aside, because the record must be stored as text.
    const Case cases[] = {
        {R"("{\"CoinCount\":5000")", "{\"CoinCount\":5000"},
        {R"("not json at all")", "not json at all"},
        {R"("[1,2,3]")", "[1,2,3]"},
        {R"("42")", "42"},
        {R"("null")", "null"},
        // Not a text at all.
        {"42", "42"},
        {"1.5e300", "1.5e300"},  // exactly as it stood
        {"[1,{\"a\":2}]", "[1,{\"a\":2}]"},
        {R"({"CoinCount":5000})", R"({"CoinCount":5000})"},
        {"true", "true"},
        {"null", "null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ProgressScene scene;
        // Writing the file directly lets values that are not strings stand under the key; the
        // store then has to open it to see them.
        ASSERT_TRUE(
            WriteFileAtomic(scene.dir / KeyValueStore::kFileName, std::string(R"({"PlayerData":)") + c.stored + "}"));
        ASSERT_TRUE(scene.store.Open(scene.dir));
        // Must exist before StartUp, since the error is logged while the record is being read.
        CapturedLog log;
        scene.StartUp();

        EXPECT_EQ(scene.player->GetTotalCoinCount(), 100) << "first-run record with the start money";
        EXPECT_EQ(scene.player->GetLevelNumber(), 1);
        EXPECT_EQ(scene.converter->CorruptRecordKey(), "PlayerData.corrupt");
        const OJson file = scene.StoredFile();  // both are on disk after the one flush
        EXPECT_EQ(file["PlayerData.corrupt"], c.keptAs);
        EXPECT_EQ(scene.StoredRecord()["CoinCount"], 100);
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Text();
        // Looks at the first captured line of any level, so a message logged ahead of the error
        // would fail here.
        EXPECT_NE(log.lines[0].second.find("PlayerData.corrupt"), std::string::npos) << log.lines[0].second;
    }
}

TEST(JsonConverter, ASecondUnreadableRecordDoesNotOverwriteTheFirstCopy) {
    ProgressScene first;
    first.StoreRecord("broken one");
    first.StartUp();

    // Both scenes use one directory, so the second run meets a bad record while the first copy
    // still occupies "PlayerData.corrupt".
    first.StoreRecord("broken two");
    ProgressScene second(first.dir);
    second.StartUp();
    EXPECT_EQ(second.converter->CorruptRecordKey(), "PlayerData.corrupt-2");
    const OJson file = second.StoredFile();
    EXPECT_EQ(file["PlayerData.corrupt"], "broken one");
    EXPECT_EQ(file["PlayerData.corrupt-2"], "broken two");
}

TEST(PlayerDataText, TheFastWriterGivesTheLibrarysText) {
    pm::PlayerData d = pm::MakeFirstRunPlayerData(250);
    // The hex escapes are the UTF-8 bytes of ë; the name mixes them with quotes, which must be
    // escaped while those bytes must match the library's output.
    d.Name = "Zo\xC3\xAB \"the\" player";
    d.CoinCount = 123456;
    // These values are where two number writers could part ways: a fraction, a large whole double,
    // and 0.3, which has no exact binary form.
    d.TotalEarnings = 16007.5;
    d.TotalSpends = 1e7;
    d.LevelBarValue = 0.3f;
    d.TutorialDatas.isClickerTutorialShowed = true;
    d.PlayerIncrementalDatas.Merge = 7;
    d.HoleDatas->push_back({3});
    d.HoleDatas->push_back({1});
    EXPECT_EQ(pm::SerializePlayerData(d), pm::ToJson(d).dump());
}

// A hand-edited record with a hundred thousand members it does not know reads in a time that
// grows with its length, not with its square.
TEST(PlayerDataText, ManyUnknownMembersReadInTimeThatGrowsWithTheText) {
    std::string text;
    // Fills the shared text that the timed lambda parses. That lambda ignores its own size
    // argument, so it depends on this having run for the same size.
    auto prepare = [&](int members) {
        text = R"({"CoinCount":70,)";
        for (int i = 0; i < members; ++i) text += "\"Junk" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        // The known keys stand at both ends, so finding LevelNumber takes a pass over all the
        // unknown members.
        text += R"("LevelNumber":3})";
    };
    const pm::testing::GrowthTimes t = pm::testing::TimeAtTwoSizes(20000, 100000, prepare, [&](int) {
        std::optional<PlayerData> data = ParsePlayerData(text);
        // A fatal assertion leaves only this lambda, not the test, and needs the lambda to return
        // void.
        ASSERT_TRUE(data);
        EXPECT_EQ(data->CoinCount, 70);
        EXPECT_EQ(data->LevelNumber, 3);
    });
    // The sizes are five times apart: linear reading gives a ratio near 5, quadratic near 25. A
    // limit of 12 separates the two and leaves room for timing noise.
    EXPECT_LT(t.Ratio(), 12.0);
    std::printf("[ figure   ] record with 100000 unknown members read in %.3f s (20000: %.3f s)\n", t.large, t.small);
}
