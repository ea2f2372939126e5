/*
 * Reads level and token pairs from a JSON file and keeps those that pass the checks.
 * LoadAdjustEventsID handles the file and the JSON syntax, then ParseAdjustEventsID checks the
 * content. A problem with the file as a whole gives an empty list, while a bad entry costs only
 * itself; the reason goes to the log, not to the caller.
 */
#include "levels/adjust_events_id.h"

#include <algorithm>
#include <charconv>

#include "core/constants.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"

namespace pm {

bool IsValidAdjustEventToken(std::string_view token) {
    // "ab12cd" passes; "AB12CD" and "ab12c" do not. Comparing ranges directly keeps the result
    // independent of the locale.
    return token.size() == 6 && std::all_of(token.begin(), token.end(),
                                            [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

AdjustEventTokens ParseAdjustEventsID(const Json& json, std::string_view source) {
    AdjustEventTokens tokens;
    // A string_view need not end in a null, so it is logged with "%.*s", which takes its length as
    // an int.
    const int sourceLength = static_cast<int>(source.size());
    // The order matters: the lookup by key on a const object requires that the key exists.
    if (!json.is_object() || !json.contains("AdjustEventsID") || !json["AdjustEventsID"].is_object()) {
        LogWarningF("attribution: %.*s has no \"AdjustEventsID\" object; no attribution events are sent", sourceLength,
                    source.data());
        return tokens;
    }
    const auto& levels = Constants::AdjustEventsIDLevels;
    for (const auto& [key, value] : json["AdjustEventsID"].items()) {
        int level = 0;
        // Parsing stops at the first non-digit without an error, so "10x" would read as 10;
        // comparing end with the end of the key rejects it.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), level);
        const bool knownLevel = error == std::errc() && end == key.data() + key.size() &&
                                std::find(levels.begin(), levels.end(), level) != levels.end();
        if (!knownLevel) {
            LogWarningF("attribution: %.*s: \"%s\" is not a level with an attribution event; left out", sourceLength,
                        source.data(), key.c_str());
            continue;
        }
        // The type is tested first because get_ref to a string fails on any other kind of value.
        if (!value.is_string() || !IsValidAdjustEventToken(value.get_ref<const std::string&>())) {
            LogWarningF("attribution: %.*s: the token of \"%s\" must be six lower-case letters or digits; left out",
                        sourceLength, source.data(), key.c_str());
            continue;
        }
        tokens.emplace_back(level, value.get<std::string>());
    }
    return tokens;
}

AdjustEventTokens LoadAdjustEventsID(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        LogWarningF("attribution: cannot read %s; no attribution events are sent", file.c_str());
        return {};
    }
    std::string error;
    std::optional<Json> json = ParseJson(*text, &error);
    if (!json) {
        LogWarningF("attribution: %s is not valid JSON (%s); no attribution events are sent", file.c_str(),
                    error.c_str());
        return {};
    }
    // The temporary string lives until the call returns, long enough for the view, and the tokens
    // returned hold their own copies.
    return ParseAdjustEventsID(*json, file.string());
}

}  // namespace pm
