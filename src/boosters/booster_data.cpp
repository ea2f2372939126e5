/*
 * Converts claim counts to and from their stored JSON text, checking shape, length and number
 * range before a record is accepted.
 */
#include "boosters/booster_data.h"

#include "platform/base/json.h"

namespace pm {

std::string SerializeBoosterData(const BoosterData& data) {
    Json json = Json::object();
    json["Levels"] = data.Levels;
    return json.dump();
}

std::optional<BoosterData> ParseBoosterData(std::string_view text, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<BoosterData> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::optional<Json> json = ParseJson(text);
    if (!json || !json->is_object()) return fail("not a JSON object");
    BoosterData data;
    auto it = json->find("Levels");
    if (it == json->end()) return data;
    if (!it->is_array()) return fail("\"Levels\" is not a list");
    // Checked before the loop, so an oversized list is refused without copying an entry.
    if (it->size() > kMaxStoredBoosterLevels) return fail("\"Levels\" has more entries than any build has boosters");
    for (const Json& entry : *it) {
        // Unsigned values are compared as unsigned: 18446744073709551615 read as int64_t would
        // become -1 and pass the range check.
        const bool isInt32 =
            entry.is_number_integer() &&
            (entry.is_number_unsigned() ? entry.get<uint64_t>() <= uint64_t{INT32_MAX}
                                        : entry.get<int64_t>() >= INT32_MIN && entry.get<int64_t>() <= INT32_MAX);
        if (!isInt32) return fail("\"Levels\" holds an entry that is not a 32-bit integer");
        data.Levels.push_back(static_cast<int32_t>(entry.get<int64_t>()));
    }
    return data;
}

}  // namespace pm
