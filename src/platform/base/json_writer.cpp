/*
 * Builds JSON text by appending to a string, with no tree in between. The free functions format
 * single strings and numbers; JsonTextWriter adds the punctuation around them. Before anything is
 * written as an element, Value() decides whether a comma is due, using a flag per open container
 * and a flag saying that a key was just written. Callers must therefore follow each Key with
 * exactly one value or container, and pair each Open with a Close.
 */
#include "platform/base/json_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/base/float_chars.h"

namespace pm {

namespace {

// Length of the valid UTF-8 sequence at `s`, or 0 when it is not one.
size_t Utf8SequenceLength(std::string_view s) {
    // Reads the first byte unconditionally, so the view must not be empty.
    const auto b0 = static_cast<unsigned char>(s[0]);
    size_t n;
    unsigned min;
    if (b0 < 0x80) return 1;
    if ((b0 & 0xE0) == 0xC0) {
        n = 2;
        // min is the smallest code point that really needs this many bytes; it is used below to
        // reject overlong forms.
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        n = 3;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F for two bytes, 0x0F for three and
    // 0x07 for four. For E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC.
    unsigned code = b0 & (0x7F >> n);
    for (size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3F);
    }
    // Rejects overlong forms (C0 80 would decode to 0, below 0x80), values past the end of
    // Unicode, and surrogate halves, which are not valid in UTF-8.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    while (!text.empty()) {
        const char c = text[0];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            size_t n = Utf8SequenceLength(text);
            if (n == 0) {
                out.append("\xEF\xBF\xBD");  // U+FFFD for a byte that is not UTF-8
                // Skips just one byte, so decoding resumes at the very next one. After a cut-off
                // E2 82, a following quote is still seen and escaped; the two stray bytes give two
                // replacement characters.
                text.remove_prefix(1);
            } else {
                out.append(text.substr(0, n));
                text.remove_prefix(n);
            }
            continue;
        }
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out.append(buf);
                } else {
                    out.push_back(c);
                }
        }
        text.remove_prefix(1);
    }
    out.push_back('"');
}

void AppendJsonNumber(std::string& out, int64_t value) {
    // The longest int64_t text has 20 characters, so the conversion cannot run out of room.
    char buf[24];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, result.ptr);
}

void AppendJsonNumber(std::string& out, double value) {
    // JSON has no notation for infinity or not-a-number.
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    // Shortest round-trip digits, laid out the way the JSON library lays them out: plain
    // decimals for a decimal exponent from -4 to 15, scientific beyond, ".0" on whole numbers.
    char buf[40];
    auto result = FloatToChars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(result.ptr - buf));
    size_t e = sci.find('e');
    std::string_view mantissa = sci.substr(0, e);
    int exponent = 0;
    // from_chars accepts a '-' but not a '+', so a plus sign is stepped over first.
    std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    // The sign is written now so that only digits remain to be laid out; negative zero comes out
    // as "-0.0".
    if (mantissa.front() == '-') {
        out.push_back('-');
        mantissa.remove_prefix(1);
    }
    char digits[24];
    size_t k = 0;
    for (char c : mantissa) {
        if (c != '.' && k < sizeof digits) digits[k++] = c;
    }
    const int n = exponent + 1;  // digits before the decimal point
    const auto ki = static_cast<int>(k);
    // A whole number, padded with zeros up to the point: 1500 arrives as 1.5e+03, so the digits
    // are "15", n is 4, and the text is "1500.0".
    if (ki <= n && n <= 15) {
        out.append(digits, k);
        out.append(static_cast<size_t>(n - ki), '0');
        out.append(".0");
    } else if (0 < n && n <= 15) {
        // The point falls among the digits: 12.5 has digits "125" and n = 2.
        out.append(digits, static_cast<size_t>(n));
        out.push_back('.');
        out.append(digits + n, k - static_cast<size_t>(n));
    } else if (-4 < n && n <= 0) {
        // A small fraction: 0.00125 has digits "125" and n = -2, so two zeros follow the point.
        out.append("0.");
        out.append(static_cast<size_t>(-n), '0');
        out.append(digits, k);
    } else {
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out.append(digits + 1, k - 1);
        }
        char exp[16];
        // n - 1 is the original exponent again, written with a sign and at least two digits, as in
        // "1.5e-07".
        std::snprintf(exp, sizeof exp, "e%c%02d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
        out.append(exp);
    }
}

void JsonTextWriter::Value() {
    if (mAfterKey) {
        // The value belongs to the key just written, which already took care of the comma, so the
        // flag is used up and nothing is added.
        mAfterKey = false;
        return;
    }
    if (mDepth > 0) {
        // The first element of a container only sets the flag; later ones find it set and get a
        // comma. At depth 0 no comma is written.
        if (mHasElement[mDepth - 1]) mOut.push_back(',');
        mHasElement[mDepth - 1] = true;
    }
}

void JsonTextWriter::Open(char bracket) {
    // The container is itself an element of its parent, so this must run before the depth changes.
    Value();
    mOut.push_back(bracket);
    // An earlier container at the same depth may have left the flag set; without the reset, the
    // second array in [[1],[2]] would begin with a comma.
    if (mDepth < kMaxDepth) mHasElement[mDepth] = false;
    ++mDepth;
}

void JsonTextWriter::Close(char bracket) {
    // No Value() call here: a closing bracket takes no comma, and the parent's flag was set when
    // the container or its key was written.
    mOut.push_back(bracket);
    if (mDepth > 0) --mDepth;
}

void JsonTextWriter::Key(std::string_view name) {
    Value();
    AppendJsonString(mOut, name);
    mOut.push_back(':');
    // Set last, because the Value() call above clears the flag; the next value then follows the
    // colon directly.
    mAfterKey = true;
}

void JsonTextWriter::Int(int64_t value) {
    Value();
    AppendJsonNumber(mOut, value);
}

void JsonTextWriter::Double(double value) {
    Value();
    AppendJsonNumber(mOut, value);
}

void JsonTextWriter::Bool(bool value) {
    Value();
    mOut.append(value ? "true" : "false");
}

void JsonTextWriter::String(std::string_view value) {
    Value();
    AppendJsonString(mOut, value);
}

}  // namespace pm
