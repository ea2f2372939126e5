// Where fuzz targets find the game's content: $PIXELMAW_ASSETS_DIR, else "assets" in the working
// directory (tools/fuzz.sh runs the targets from the build folder, which holds the copy the build
// makes), else the source tree's.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace pm::fuzz {

inline std::filesystem::path AssetsDirectory() {
    if (const char* env = std::getenv("PIXELMAW_ASSETS_DIR"); env && *env) return env;
    if (std::filesystem::is_directory("assets")) return std::filesystem::absolute("assets");
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

}  // namespace pm::fuzz
