// JSON for plain records, over nlohmann-json.
//
// Records write their members in a fixed order (ordered_json keeps insertion order) and read
// them forgivingly: a missing member, or one of the wrong type, leaves the field at its default.
//
//   Json j;                                   j = {"Coin": 5, "Level": 1}
//   WriteField(j, "Coin", record.Coin);
//   ReadField(j, "Coin", record.Coin);        // stays as it was when absent or not a number
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace pm {

using Json = nlohmann::ordered_json;

// Deepest nesting of arrays and objects any of our files needs, with room to spare. Deeper text is
// refused before parsing: the parser and the tree it builds recurse once per level.
inline constexpr int kMaxJsonDepth = 256;

// Whether no array or object in `text` nests deeper than `maxDepth`. Brackets inside strings do
// not count. Linear, allocates nothing; says nothing about whether the text is valid JSON.
inline bool JsonDepthWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Parses `text`; on failure (including nesting deeper than kMaxJsonDepth) returns nothing and,
// when `error` is given, says why. Json keeps the order of object members, at a linear cost per
// member: for objects with many members that are only looked up (an outside file of key ->
// value), parse into LookupJson, whose members are sorted.
using LookupJson = nlohmann::json;
template <class J = Json>
std::optional<J> ParseJson(std::string_view text, std::string* error = nullptr) {
    if (!JsonDepthWithin(text)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    try {
        return J::parse(text.begin(), text.end());
    } catch (const typename J::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

template <class T>
void WriteField(Json& object, const char* key, const T& value) {
    object[key] = value;
}

// Reads `key` into `out` when it is present and of a fitting type; returns whether it did.
// Integers must fit the target type; a float target takes any number.
template <class T, class J>
bool ReadField(const J& object, const char* key, T& out) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    if (it == object.end()) return false;
    const J& v = *it;
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return false;
        out = v.template get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned()) {
            auto u = v.template get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(u);
        } else {
            auto i = v.template get<long long>();
            if (i < static_cast<long long>(std::numeric_limits<T>::min()) ||
                (i > 0 &&
                 static_cast<unsigned long long>(i) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
                return false;
            out = static_cast<T>(i);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return false;
        out = v.template get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return false;
        out = v.template get<std::string>();
    } else {
        try {
            out = v.template get<T>();
        } catch (const typename J::exception&) { return false; }
    }
    return true;
}

}  // namespace pm
