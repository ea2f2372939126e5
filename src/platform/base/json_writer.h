// JsonTextWriter: JSON text into a caller's buffer, reusing its storage, for saves that run
// many times a second (no allocation once the buffer has grown to the record's size).
//
//   std::string buffer;                       // kept between saves
//   JsonTextWriter w(buffer);                 // clears it
//   w.BeginObject(); w.Key("Coin"); w.Int(5); w.EndObject();   // {"Coin":5}
//
// Compact output, the same text nlohmann-json's dump() gives: doubles in their shortest
// round-trip form with ".0" when whole, non-finite numbers as null, strings escaped, and
// invalid UTF-8 replaced by U+FFFD so the text always reads back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pm {

// Appends `text` as a quoted, escaped JSON string.
void AppendJsonString(std::string& out, std::string_view text);
// Appends a number as JSON writes it.
void AppendJsonNumber(std::string& out, int64_t value);
void AppendJsonNumber(std::string& out, double value);

class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : mOut(out) { mOut.clear(); }

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view name);
    void Int(int64_t value);
    void Double(double value);
    void Bool(bool value);
    void String(std::string_view value);

private:
    void Value();  // a comma before every element but the first of its container
    void Open(char bracket);
    void Close(char bracket);

    static constexpr int kMaxDepth = 32;
    std::string& mOut;
    bool mHasElement[kMaxDepth] = {};
    int mDepth = 0;
    bool mAfterKey = false;
};

}  // namespace pm
