// The store replaces its file on every flush (a killed process never loses a flushed change) but
// pays for the power-cut fsync at most once a second.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/file_system.h"
#include "platform/key_value_store.h"

namespace pm {
namespace {

ino_t InodeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_ino;
}

TEST(KeyValueStoreFlush, EveryFlushReplacesTheFileAndTheSyncIsThrottledToOncePerSecond) {
    const auto dir = std::filesystem::temp_directory_path() / "pixelmaw-test-store-sync";
    std::filesystem::remove_all(dir);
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
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pm
