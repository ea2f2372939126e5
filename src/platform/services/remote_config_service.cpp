/*
 * Turns the text of a JSON object into a map of key to text and answers typed reads from it. A
 * load goes from file to text to map, and both loaders empty the map first, so after a failed load
 * every read gives the caller's default. Values stay text: GetInt and GetBool parse them again at
 * each call. Set and Remove edit the same map, and the next load discards their changes.
 */
#include "platform/services/remote_config_service.h"

#include <charconv>

#include "platform/base/json.h"
#include "platform/base/log.h"
#include "platform/services/file_system.h"

namespace pm {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool RemoteConfigService::LoadFromFile(const std::filesystem::path& path) {
    // Cleared here as well as in LoadFromText, because the early returns below never reach it and
    // would leave the previous values in force.
    mValues.clear();
    if (!FileExists(path)) return false;
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) {
        LogWarningF("remote config: cannot read %s; using built-in values", path.string().c_str());
        return false;
    }
    return LoadFromText(*text, path.string());
}

bool RemoteConfigService::LoadFromText(std::string_view text, std::string_view source) {
    mValues.clear();
    // Sorted members: a file of many keys loads in n log n, not n squared.
    std::optional<LookupJson> json = ParseJson<LookupJson>(text);
    if (!json || !json->is_object()) {
        LogWarningF("remote config: %.*s is not a JSON object of key -> text; using built-in values",
                    static_cast<int>(source.size()), source.data());
        return false;
    }
    for (const auto& [key, value] : json->items()) {
        if (value.is_null()) continue;  // a key without a value
        // dump() would keep the quotes of a string, so strings are taken by value: "250" and 250
        // both end up as the text 250.
        mValues[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return true;
}

void RemoteConfigService::Set(std::string_view key, std::string_view text) {
    mValues.insert_or_assign(std::string(key), std::string(text));
}

void RemoteConfigService::Remove(std::string_view key) {
    auto it = mValues.find(key);
    if (it != mValues.end()) mValues.erase(it);
}

bool RemoteConfigService::Has(std::string_view key) const { return mValues.find(key) != mValues.end(); }

std::string RemoteConfigService::GetText(std::string_view key, std::string_view defaultText) const {
    auto it = mValues.find(key);
    return it != mValues.end() ? it->second : std::string(defaultText);
}

int32_t RemoteConfigService::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    return ParseInteger(it->second).value_or(defaultValue);
}

bool RemoteConfigService::GetBool(std::string_view key, bool defaultValue) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return defaultValue;
    return ParseBoolean(it->second).value_or(defaultValue);
}

std::optional<int32_t> RemoteConfigService::ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit must follow the sign directly, so "-", "+-5" and "- 5" are refused here.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Read the magnitude wide so that "-2147483648" fits and anything longer is refused.
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // Parsing stops at the first non-digit, so for "1.0" `end` points at the dot; `ec` is set when
    // the digits overflow even 64 bits.
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return std::nullopt;
    // Negated in 64 bits, since the magnitude 2147483648 has no positive int32_t.
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
}

std::optional<bool> RemoteConfigService::ParseBoolean(std::string_view text) {
    text = TrimBlanks(text);
    // Lowers only `a`, and only ASCII letters, so `b` must be given in lower case.
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char c = a[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != b[i]) return false;
        }
        return true;
    };
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    // "1", "0" and "yes" end here, and GetBool then returns its default.
    return std::nullopt;
}

}  // namespace pm
