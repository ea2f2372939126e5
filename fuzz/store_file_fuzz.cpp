// The saved game's file (prefs.json) as the store reads it. Whatever the text, reading never
// throws or crashes, and a text the store accepts is written back to the same JSON value: every
// key, in order, with values it does not read kept exactly. What it writes reads back to itself.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/services/key_value_store.h"

namespace {

void Fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "store_file_fuzz: %s\n--- laid out ---\n%s\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    pm::KeyValueStore store;
    std::string why;
    if (!store.ReadText(input, &why)) {
        if (why.empty()) Fail("a refused text must say why", std::string(input));
        return 0;
    }

    std::string first;
    store.LayOutText(first);
    const std::optional<pm::Json> original = pm::ParseJson(input);
    const std::optional<pm::Json> written = pm::ParseJson(first);
    if (!original || !written) Fail("accepted text or its layout does not parse", first);
    if (*original != *written) Fail("the layout changed a value", first);

    pm::KeyValueStore again;
    if (!again.ReadText(first)) Fail("the layout is not readable", first);
    std::string second;
    again.LayOutText(second);
    if (second != first) Fail("the layout of the layout differs", second);

    // Saving the player record changes that key only.
    again.SetString("PlayerData", "{\"Coin\":1}");
    again.SetInt("SoundState", 0);
    again.LayOutText(second);
    std::optional<pm::Json> saved = pm::ParseJson(second);
    if (!saved || (*saved)["PlayerData"] != "{\"Coin\":1}" || (*saved)["SoundState"] != 0)
        Fail("a set was lost", second);
    for (const auto& [key, value] : original->items()) {
        if (key != "PlayerData" && key != "SoundState" && (*saved)[key] != value)
            Fail("a set changed another key", second);
    }
    return 0;
}
