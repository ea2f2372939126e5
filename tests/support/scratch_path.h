// Scratch paths for tests and benchmarks: <tmp>/pixelmaw-<name>-<pid>.
//
// The process id keeps two runs at once (ctest -j, two checkouts on one machine) apart. Tests
// use TestDirectory (test_directory.h), which names the directory after the running test and
// removes it; this header is the part benchmarks can use too (it needs no GoogleTest).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/test_namespace.h"

namespace pm::testing {

inline std::filesystem::path ScratchPath(std::string_view name) {
    std::string file = "pixelmaw-";
    file += name;
    file += "-" + std::to_string(::getpid());
    return std::filesystem::temp_directory_path() / file;
}

}  // namespace pm::testing
