// One process per data directory: the lock refuses a second holder and names the first.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/data_directory_lock.h"
#include "support/test_directory.h"

namespace pm {
namespace {

TEST(DataDirectoryLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    const pm::testing::TestDirectory temp;
    const auto& dir = temp.Path();

    DataDirectoryLock first, second;
    ASSERT_TRUE(first.Acquire(dir)) << first.Error();
    EXPECT_FALSE(second.Acquire(dir));
    EXPECT_NE(second.Error().find(dir.string()), std::string::npos) << second.Error();
    EXPECT_NE(second.Error().find("process " + std::to_string(::getpid())), std::string::npos) << second.Error();
    EXPECT_FALSE(second.IsHeld());

    first.Release();
    EXPECT_TRUE(second.Acquire(dir)) << second.Error();

    // A directory that does not exist cannot be locked, and the reason says why.
    DataDirectoryLock missing;
    EXPECT_FALSE(missing.Acquire(dir / "no-such-dir"));
    EXPECT_NE(missing.Error().find("No such file or directory"), std::string::npos) << missing.Error();
}

}  // namespace
}  // namespace pm
