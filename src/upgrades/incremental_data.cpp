/*
 * Turns the upgrade tables file into checked IncrementalData, or into nothing plus one error
 * message. Loading reads the text, parses the JSON and hands it to ParseIncrementalDatas, which
 * checks each table alone and then the set as a whole. The first broken rule ends the work, so
 * callers do not receive a partial list.
 */
#include "upgrades/incremental_data.h"

#include <array>

#include "platform/base/log.h"
#include "platform/services/file_system.h"

namespace pm {

namespace {

// Returns false in every case, so a check can report and leave in one statement. The parts are
// joined as they are, which is why `where` ends in a space: "x.json: " + "table 2 " + "is not an
// object".
bool Fail(std::string* error, std::string_view source, const std::string& where, const std::string& rule) {
    if (error) *error = std::string(source) + ": " + where + rule;
    return false;
}

// A present member of the wrong type is an authoring mistake, not a default.
template <class T>
bool ReadOptional(const Json& object, const char* key, T& out) {
    // An absent key counts as success and leaves `out` untouched, which is how the struct's
    // defaults survive.
    return !object.contains(key) || ReadField(object, key, out);
}

// On failure `out` may be partly filled; the caller discards it.
bool ParseTable(const Json& t, std::string_view source, const std::string& where, IncrementalData& out,
                std::string* error) {
    if (!t.is_object()) return Fail(error, source, where, "is not an object");
    std::string typeName;
    if (!ReadField(t, "IncrementalType", typeName)) {
        return Fail(error, source, where, "needs \"IncrementalType\", the name of an upgrade kind");
    }
    std::optional<IncrementalType> type = IncrementalTypeFromName(typeName);
    if (!type) return Fail(error, source, where, "names an unknown upgrade kind \"" + typeName + "\"");
    out.IncrementalType = *type;
    if (!ReadOptional(t, "Name", out.Name) || !ReadOptional(t, "MaxLevel", out.MaxLevel) ||
        !ReadOptional(t, "IsInfinity", out.IsInfinity) ||
        !ReadOptional(t, "IncreaseValuePerLevel", out.IncreaseValuePerLevel) ||
        !ReadOptional(t, "IncreaseMoneyPerLevel", out.IncreaseMoneyPerLevel)) {
        return Fail(error, source, where, "has a member of the wrong type");
    }
    if (out.MaxLevel < 0) return Fail(error, source, where, "has a negative \"MaxLevel\"");
    if (out.IncreaseMoneyPerLevel < 0) return Fail(error, source, where, "has a negative \"IncreaseMoneyPerLevel\"");

    auto records = t.find("IncrementalDataRecords");
    // At least one record is required because levels past the end are computed from the last one.
    if (records == t.end() || !records->is_array() || records->empty()) {
        return Fail(error, source, where, "needs a non-empty \"IncrementalDataRecords\" list");
    }
    for (size_t i = 0; i < records->size(); ++i) {
        const Json& r = (*records)[i];
        IncrementalDataRecord record;
        // Both members are mandatory here, unlike the table's optional ones, since a record
        // without a price or value would silently read as 0.
        if (!r.is_object() || !ReadField(r, "needMoney", record.needMoney) || !ReadField(r, "value", record.value)) {
            return Fail(error, source, where,
                        "record " + std::to_string(i) + " needs an integer \"needMoney\" and a number \"value\"");
        }
        if (record.needMoney < 0) {
            return Fail(error, source, where, "record " + std::to_string(i) + " has a negative \"needMoney\"");
        }
        out.IncrementalDataRecords.push_back(record);
    }
    return true;
}

}  // namespace

std::optional<std::vector<IncrementalData>> ParseIncrementalDatas(const Json& json, std::string_view source,
                                                                  std::string* error) {
    // Searching is done only on an object; anything else gets the end iterator, and the next test
    // rejects it before the iterator is used.
    auto tables = json.is_object() ? json.find("tables") : json.end();
    if (!json.is_object() || tables == json.end() || !tables->is_array()) {
        Fail(error, source, "", "needs an object with a \"tables\" list");
        return std::nullopt;
    }
    std::vector<IncrementalData> result;
    // One flag per kind, indexed by the kind's numeric value. It catches repeats inside the loop
    // and gaps after it.
    std::array<bool, kIncrementalTypeCount> seen{};
    for (size_t i = 0; i < tables->size(); ++i) {
        IncrementalData data;
        std::string where = "table " + std::to_string(i) + " ";
        if (!ParseTable((*tables)[i], source, where, data, error)) return std::nullopt;
        auto kind = static_cast<size_t>(data.IncrementalType);
        // Lookups by kind would stop at the first match, so a second table would be ignored
        // without this check.
        if (seen[kind]) {
            Fail(error, source, where, "repeats the kind " + std::string(IncrementalTypeName(data.IncrementalType)));
            return std::nullopt;
        }
        seen[kind] = true;
        result.push_back(std::move(data));
    }
    // Repeats are already excluded, so passing this loop means exactly one table for each kind.
    // Only the first missing kind is reported.
    for (int k = 0; k < kIncrementalTypeCount; ++k) {
        if (!seen[static_cast<size_t>(k)]) {
            Fail(error, source, "",
                 "has no table for the kind " + std::string(IncrementalTypeName(static_cast<IncrementalType>(k))));
            return std::nullopt;
        }
    }
    return result;
}

std::optional<std::vector<IncrementalData>> LoadIncrementalDatas(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadTextFile(file);
    if (!text) {
        LogErrorF("upgrades: cannot read %s", file.c_str());
        return std::nullopt;
    }
    std::string error;
    std::optional<Json> json = ParseJson(*text, &error);
    if (!json) {
        LogErrorF("upgrades: %s is not valid JSON (%s)", file.c_str(), error.c_str());
        return std::nullopt;
    }
    // The path is passed as the source, so the message logged below already names the file.
    std::optional<std::vector<IncrementalData>> tables = ParseIncrementalDatas(*json, file.string(), &error);
    if (!tables) LogErrorF("upgrades: %s", error.c_str());
    return tables;
}

}  // namespace pm
