// The content files under assets/ as the game reads them. The first byte of an input picks the
// file, the rest is its text; every other file keeps its real content. Whatever the text, loading
// never throws or crashes, and a file that is refused says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "config/default_config_values.h"
#include "fuzz_assets.h"
#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"
#include "scene/field_content.h"
#include "scene/ui_layout.h"
#include "upgrades/incremental_data.h"

namespace {

namespace fs = std::filesystem;

// The files, by the first byte of an input (modulo their count). The field files are read
// together by one loader, as the scene does.
constexpr const char* kFiles[] = {
    "field/pictures.json",
    "field/holes.json",
    "field/paths.json",
    "field/levels.json",
    "field/camera.json",
    "field/galaxies.json",
    "pictures/fox.txt",
    "ui/layout.json",
    "upgrades/incremental_data.json",
    "config/default_prices_merge.txt",
};
constexpr size_t kFileCount = sizeof kFiles / sizeof kFiles[0];

void Fail(const char* file, const char* what) {
    std::fprintf(stderr, "content_files_fuzz: %s: %s\n", file, what);
    std::abort();
}

// A private copy of the real content, so one file can be replaced and put back.
const fs::path& ScratchAssets() {
    static const fs::path dir = [] {
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("pixelmaw_content_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::copy(pm::fuzz::AssetsDirectory(), d, fs::copy_options::recursive);
        pm::RemoveLogSink(&pm::TerminalLog());  // a refused file's line is the expected answer
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(ScratchAssets(), ignored);
        });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char* file = kFiles[data[0] % kFileCount];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path& assets = ScratchAssets();
    const fs::path path = assets / file;
    const std::string original = pm::ReadTextFile(path).value_or("");

    const std::string_view name(file);
    if (name.starts_with("field/") || name.starts_with("pictures/")) {
        if (!pm::WriteFileAtomic(path, text)) Fail(file, "cannot be written to the scratch copy");
        std::string error;
        const std::optional<pm::FieldContent> field = pm::LoadFieldContent(assets, &error);
        if (!field && error.empty()) Fail(file, "refused without a reason");
        pm::WriteFileAtomic(path, original);
    } else if (name == "ui/layout.json") {
        pm::UiLayout layout;
        std::string error;
        if (!layout.LoadFromText(text, file, &error) && error.empty()) Fail(file, "refused without a reason");
    } else if (name == "upgrades/incremental_data.json") {
        std::string error;
        if (std::optional<pm::Json> json = pm::ParseJson(text)) {
            if (!pm::ParseIncrementalDatas(*json, file, &error) && error.empty())
                Fail(file, "refused without a reason");
        }
    } else {
        if (!pm::WriteFileAtomic(path, text)) Fail(file, "cannot be written to the scratch copy");
        const std::string table = pm::DefaultConfigValues::LoadDefaultPriceTable(assets, file);
        if (!table.empty() && table.size() > text.size()) Fail(file, "a table longer than its file");
        pm::WriteFileAtomic(path, original);
    }
    return 0;
}
