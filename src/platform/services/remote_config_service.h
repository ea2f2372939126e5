// RemoteConfigService: the remote settings the publisher's service hands over, as key -> text.
//
// The game asks for a key with a default and gets an answer at once, from what the service
// holds; nothing here waits or calls the network. The desktop and headless hosts fill it from
// "remote_config.json" in the data directory (or --remote-config FILE):
//
//   {"StartMoney": "250", "IsBannerOn": false, "IncrementalValuesIncome": "1.5,2,2.5"}
//
// String values are taken as they are; numbers and booleans become their text ("250", "false"),
// arrays and objects their compact JSON text; null means the key has no value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pm {

class RemoteConfigService {
public:
    // Replaces every value with those of a JSON object file. A missing file leaves the service
    // empty without a word (no remote values is a normal first run); a file that cannot be read
    // or is not a JSON object leaves it empty with one warning line naming the file.
    // Returns whether values were taken from the file.
    bool LoadFromFile(const std::filesystem::path& path);
    // The same from a file's text; `source` names it in the warning line.
    bool LoadFromText(std::string_view text, std::string_view source);

    // For tests and hosts: one key's text.
    void Set(std::string_view key, std::string_view text);
    void Remove(std::string_view key);
    void Clear() { mValues.clear(); }
    bool Has(std::string_view key) const;
    size_t Count() const { return mValues.size(); }

    // The key's text, or `defaultText` when the key is absent.
    std::string GetText(std::string_view key, std::string_view defaultText) const;
    // The key's text as a 32-bit integer, or `defaultValue` when absent or not one.
    int32_t GetInt(std::string_view key, int32_t defaultValue) const;
    // The key's text as "true" / "false" in any letter case, or `defaultValue` otherwise.
    bool GetBool(std::string_view key, bool defaultValue) const;

    // The parse rules of GetInt and GetBool, for readers of composite texts. Surrounding blanks
    // (space, tab, CR, LF) are allowed; an integer is an optional sign and decimal digits that
    // fit 32 bits ("+7", " -12 "; not "1.0", "1e3", "2147483648", "").
    static std::optional<int32_t> ParseInteger(std::string_view text);
    static std::optional<bool> ParseBoolean(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> mValues;
};

}  // namespace pm
