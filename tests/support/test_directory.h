// A fresh, empty directory for the running test, removed again when the object goes.
//
//   testing::TestDirectory dir;                  // <tmp>/pixelmaw-Suite.Name-<pid>
//   testing::TestDirectory assets("assets");     // <tmp>/pixelmaw-Suite.Name-assets-<pid>
//   store.Open(dir.Path());  auto file = dir / "prefs.json";
//
// Named after the test, so a leftover directory says whose it is, and after the process, so two
// runs at once (ctest -j, two checkouts on one machine) never share one. Outside a test (a
// benchmark) the label alone names it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "support/scratch_path.h"

namespace pm::testing {

// "Suite.Name" of the running test, with characters unfit for a file name replaced, or "".
inline std::string RunningTestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return {};
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '-' || c == '_';
        if (!plain) c = '_';
    }
    return name;
}

// <tmp>/pixelmaw-<test>-<label>-<pid>, with the parts that are empty left out.
inline std::filesystem::path TestDirectoryPath(std::string_view label = {}) {
    std::string name = RunningTestName();
    if (!label.empty()) name += (name.empty() ? "" : "-") + std::string(label);
    return ScratchPath(name.empty() ? "test" : name);
}

class TestDirectory {
public:
    explicit TestDirectory(std::string_view label = {}) : mPath(TestDirectoryPath(label)) {
        std::filesystem::remove_all(mPath);  // a crashed earlier run with the same pid
        std::filesystem::create_directories(mPath);
    }
    ~TestDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }
    TestDirectory(const TestDirectory&) = delete;
    TestDirectory& operator=(const TestDirectory&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::string String() const { return mPath.string(); }
    std::filesystem::path operator/(std::string_view child) const { return mPath / child; }

private:
    std::filesystem::path mPath;
};

}  // namespace pm::testing
