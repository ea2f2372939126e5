// The stored player record ("PlayerData" in prefs.json) as the game reads it. Whatever the text,
// reading never throws or crashes; a record that reads is written by the fast writer exactly as
// the JSON library writes it, and what is written reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "progress/player_data.h"

namespace {

void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "player_record_fuzz: %s\n--- written ---\n%s\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<pm::PlayerData> record = pm::ParsePlayerData(input, &error);
    if (!record) {
        if (error.empty()) Fail("an unreadable record must say why", std::string(input));
        return 0;
    }
    const std::string written = pm::SerializePlayerData(*record);
    if (written != pm::ToJson(*record).dump()) Fail("the fast writer differs from the library's text", written);
    const std::optional<pm::PlayerData> again = pm::ParsePlayerData(written);
    if (!again) Fail("the written record does not read", written);
    if (pm::SerializePlayerData(*again) != written) Fail("the written record does not read back to itself", written);
    return 0;
}
