// The store replaces its file on every flush (a killed process never loses a flushed change) but
// pays for the power-cut fsync at most once a second.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/file_system.h"
#include "platform/services/key_value_store.h"
#include "support/captured_log.h"
#include "support/test_directory.h"

namespace pm {
namespace {

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

TEST(KeyValueStoreFlush, EveryFlushReplacesTheFileAndTheSyncIsThrottledToOncePerSecond) {
    const pm::testing::TestDirectory temp;
    const auto dir = temp.Path();
    double now = 100.0;
    {
        KeyValueStore store;
        store.SetClock([&] { return now; });
        ASSERT_TRUE(store.Open(dir));

        // Ten saves within half a second: each one is a new file renamed into place.
        ino_t previous = 0;
        for (int i = 0; i < 10; ++i) {
            store.SetInt("Coins", i);
            ASSERT_TRUE(store.Flush());
            const ino_t inode = InodeOf(store.FilePath());
            EXPECT_NE(inode, previous) << "flush " << i << " must replace the file, not rewrite it";
            previous = inode;
            KeyValueStore reader;
            ASSERT_TRUE(reader.Open(dir));
            EXPECT_EQ(reader.GetInt("Coins", -1), i) << "flush " << i << " is on file at once";
            EXPECT_FALSE(std::filesystem::exists(store.FilePath().string() + ".tmp"));
            now += 0.05;
        }
        EXPECT_EQ(store.SyncCount(), 1) << "only the first flush of the second syncs";
        EXPECT_TRUE(store.IsSyncPending());

        now += 1.0;  // a second later the next flush syncs again
        store.SetInt("Coins", 10);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.SyncCount(), 2);
        EXPECT_FALSE(store.IsSyncPending());

        // The final flush at quit always syncs, with or without changes pending.
        store.SetInt("Coins", 11);
        ASSERT_TRUE(store.Flush());
        EXPECT_TRUE(store.IsSyncPending());
        ASSERT_TRUE(store.FlushFinal());
        EXPECT_EQ(store.SyncCount(), 3);
        EXPECT_FALSE(store.IsSyncPending());
        store.SetInt("Coins", 12);
        ASSERT_TRUE(store.FlushFinal());
        EXPECT_EQ(store.SyncCount(), 4);
    }
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(dir));
    EXPECT_EQ(reader.GetInt("Coins", -1), 12);
}

// The coin count on file, or -1 when the file is missing or not a whole JSON object.
int CoinsOnFile(const std::filesystem::path& file) {
    auto text = ReadTextFile(file);
    if (!text) return -1;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    return json.is_object() && json.contains("Coins") ? json["Coins"].get<int>() : -1;
}

// Background writes: the file only ever moves forward through whole flushed states, and every
// way out (waiting, the final flush, the destructor) leaves the last flushed state on file.
TEST(KeyValueStoreBackground, WritesLandInOrderAndTheLastFlushWins) {
    const pm::testing::TestDirectory temp;
    const auto dir = temp.Path();
    const auto file = dir / KeyValueStore::kFileName;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir));
        store.SetBackgroundWrites(true);
        ASSERT_TRUE(store.BackgroundWrites());
        int seen = -1;
        for (int i = 0; i < 300; ++i) {
            store.SetInt("Coins", i);
            ASSERT_TRUE(store.Flush());
            EXPECT_FALSE(store.IsDirty());
            // Read while the writer works: never torn, never older than what was seen before.
            const int now = CoinsOnFile(file);
            if (now == -1 && seen == -1) continue;  // the first write has not landed yet
            ASSERT_GE(now, seen) << "flush " << i;
            seen = now;
        }
        store.WaitForWrites();
        EXPECT_EQ(CoinsOnFile(file), 299);

        // The final flush is on file and synced when it returns.
        store.SetInt("Coins", 300);
        ASSERT_TRUE(store.Flush());
        store.SetInt("Coins", 301);
        ASSERT_TRUE(store.FlushFinal());
        EXPECT_EQ(CoinsOnFile(file), 301);
        EXPECT_FALSE(store.IsSyncPending());

        // Turned off, flushes are written before they return again.
        store.SetBackgroundWrites(false);
        store.SetInt("Coins", 302);
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(CoinsOnFile(file), 302);

        store.SetBackgroundWrites(true);
        store.SetInt("Coins", 303);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(CoinsOnFile(file), 303) << "the destructor waits for the writer";
}

// The writer rests between writes, so a save at every coin costs one write per rest; whoever
// waits for the writer (the final flush, the destructor) cuts the rest short.
TEST(KeyValueStoreBackground, ABurstCostsOneWritePerRestAndNoRestHoldsUpTheWayOut) {
    using Clock = std::chrono::steady_clock;
    const pm::testing::TestDirectory temp;
    const auto dir = temp.Path();
    const auto file = dir / KeyValueStore::kFileName;
    Clock::time_point quit;
    {
        KeyValueStore store;
        ASSERT_TRUE(store.Open(dir));
        store.SetBackgroundWrites(true);
        store.SetWriteSpacing(0.2);
        const auto start = Clock::now();
        for (int i = 0; i < 1000; ++i) {
            store.SetInt("Coins", i);
            ASSERT_TRUE(store.Flush());
        }
        store.WaitForWrites();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_EQ(CoinsOnFile(file), 999);
        EXPECT_LE(store.BackgroundWriteCount(), 2 + static_cast<int>(seconds / 0.2))
            << "1000 flushes in " << seconds << " s";

        // A long rest: the second flush waits in it, and neither the final flush nor the
        // destructor waits it out.
        store.SetWriteSpacing(60);
        store.SetInt("Coins", 1000);
        ASSERT_TRUE(store.Flush());
        store.SetInt("Coins", 1001);
        ASSERT_TRUE(store.Flush());
        quit = Clock::now();
        ASSERT_TRUE(store.FlushFinal());
        EXPECT_EQ(CoinsOnFile(file), 1001);
        store.SetInt("Coins", 1002);
        ASSERT_TRUE(store.Flush());
        store.SetInt("Coins", 1003);
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - quit).count(), 10.0);
    EXPECT_EQ(CoinsOnFile(file), 1003) << "the destructor writes what waited in the rest";
}

// A save handed to SaveWhenFree while the writer rests waits, and runs once: when the rest is
// over (Update), or when something needs everything on file (the final flush, WaitForWrites,
// its owner going away, any other flush). A second owner's save never replaces the first's.
TEST(KeyValueStoreBackground, ASaveThatWaitsForTheRestRunsOnceAndIsNeverLost) {
    const pm::testing::TestDirectory temp;
    const auto dir = temp.Path();
    const auto file = dir / KeyValueStore::kFileName;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetBackgroundWrites(true);
    store.SetWriteSpacing(60);
    int coins = 0, layouts = 0;
    const int owner = 0, other = 0;
    auto save = [&] {
        ++layouts;
        store.SetInt("Coins", coins);
        store.Flush();
    };

    coins = 1;
    store.SaveWhenFree(&owner, save);
    EXPECT_EQ(layouts, 1) << "a free writer takes the save at once";
    store.WaitForWrites();  // the writer now rests for a minute
    ASSERT_TRUE(store.WriterBusy());
    for (coins = 2; coins <= 100; ++coins) store.SaveWhenFree(&owner, save);
    coins = 100;
    store.Update();
    EXPECT_EQ(layouts, 1) << "saves during the rest wait";
    EXPECT_TRUE(store.HasWaitingSave());

    store.SetWriteSpacing(0);  // the rest is over
    store.WaitForWrites();
    EXPECT_EQ(layouts, 2) << "waiting for the writer runs the waiting save";
    EXPECT_EQ(CoinsOnFile(file), 100);
    EXPECT_FALSE(store.HasWaitingSave());
    store.Update();
    EXPECT_EQ(layouts, 2);

    store.SetWriteSpacing(60);
    coins = 101;
    store.SaveWhenFree(&owner, save);
    store.WaitForWrites();
    coins = 102;
    store.SaveWhenFree(&owner, save);
    int otherRuns = 0;
    store.SaveWhenFree(&other, [&] { ++otherRuns; });
    EXPECT_EQ(layouts, 4) << "another owner's save runs the waiting one first";
    EXPECT_EQ(otherRuns, 0);
    store.RunWaitingSave(&owner);
    EXPECT_EQ(otherRuns, 0) << "an owner runs only its own";
    store.RunWaitingSave(&other);
    EXPECT_EQ(otherRuns, 1);

    // Another value flushed on its own while the save waits takes the waiting save with it.
    coins = 103;
    store.SaveWhenFree(&owner, save);
    store.SetInt("Sound", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(layouts, 5);
    store.WaitForWrites();
    EXPECT_EQ(CoinsOnFile(file), 103);

    coins = 104;
    store.SaveWhenFree(&owner, save);
    ASSERT_TRUE(store.FlushFinal());
    EXPECT_EQ(CoinsOnFile(file), 104) << "the final flush holds the waiting save";
}

TEST(KeyValueStoreBackground, AFailedWriteIsLoggedKeepsTheStoreDirtyAndTheFinalFlushRetries) {
    const pm::testing::TestDirectory temp;
    const auto dir = temp.Path();
    const auto file = dir / KeyValueStore::kFileName;
    KeyValueStore store;
    ASSERT_TRUE(store.Open(dir));
    store.SetBackgroundWrites(true);
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Flush());
    store.WaitForWrites();

    // A directory where the temporary must go makes the write fail even when run as root.
    std::filesystem::create_directory(file.string() + ".tmp");
    pm::testing::CapturedLog log;
    for (int coins = 2; coins < 6; ++coins) {
        store.SetInt("Coins", coins);
        ASSERT_TRUE(store.Flush()) << "handed over; the writer finds out";
        store.WaitForWrites();
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 1) << "once per failure streak\n" << log.Text();
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(CoinsOnFile(file), 1) << "the previous file is intact";

    std::filesystem::remove(file.string() + ".tmp");
    ASSERT_TRUE(store.FlushFinal());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(CoinsOnFile(file), 5);
}

}  // namespace
}  // namespace pm
