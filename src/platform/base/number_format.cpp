#include "platform/base/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/base/assert.h"
#include "platform/base/float_chars.h"

namespace pm {

namespace {

constexpr int kMaxDecimals = 15;  // more than a double carries

struct NumberPattern {
    std::string_view prefix;
    std::string_view suffix;
    int minIntegerDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
};

bool IsPatternChar(char c) { return c == '0' || c == '#' || c == '.' || c == ','; }

NumberPattern ParsePattern(std::string_view pattern) {
    NumberPattern p;
    size_t first = 0;
    while (first < pattern.size() && !IsPatternChar(pattern[first])) ++first;
    size_t last = pattern.size();
    while (last > first && !IsPatternChar(pattern[last - 1])) --last;
    p.prefix = pattern.substr(0, first);
    p.suffix = pattern.substr(last);
    std::string_view body = pattern.substr(first, last - first);

    size_t point = body.find('.');
    std::string_view integerPart = body.substr(0, point);
    std::string_view decimalPart = point == std::string_view::npos ? std::string_view{} : body.substr(point + 1);

    // Integer digits are forced from the first '0' onwards ("#0" shows one, "00" two).
    bool forced = false;
    for (char c : integerPart) {
        if (c == ',') p.grouping = true;
        if (c == '0') forced = true;
        if (forced && (c == '0' || c == '#')) ++p.minIntegerDigits;
    }
    // Decimals are forced up to the last '0' ("0.0#" shows one to two).
    int position = 0;
    for (char c : decimalPart) {
        if (c != '0' && c != '#') continue;
        ++position;
        if (c == '0') p.minDecimals = position;
    }
    p.maxDecimals = std::min(position, kMaxDecimals);
    p.minDecimals = std::min(p.minDecimals, p.maxDecimals);
    return p;
}

__extension__ typedef unsigned __int128 Uint128;  // exact products of a mantissa and a power of ten

// 10^0 to 10^(kMaxDecimals + 1): one digit past the last decimal decides the rounding.
constexpr auto kPowersOfTen = [] {
    std::array<uint64_t, kMaxDecimals + 2> powers{};
    uint64_t power = 1;
    for (uint64_t& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

void AppendDigits(uint64_t value, std::string& out) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.assign(text, result.ptr);
}

// RoundedDigits worked out with integers instead of printed: the same digits for every value
// below 2^64 whose binary exponent is at least -127, which takes in every number the game
// shows (labels update every frame; printing 40 extra digits costs thousands of instructions).
// False for the rest, which is printed.
//
// The value is m * 2^e with a 53-bit whole m. For e < 0, q = floor(value * 10^(decimals+1)) is
// (m * 10^(decimals+1)) >> -e, exact in 128 bits, and the last digit of q decides the rounding.
// The printer's own rounding 40 digits further on never reaches that digit: what is cut off
// below q is r * 2^e for a whole r < 2^-e, so at most 1 - 2^-127, and a carry needs 1 - 10^-39 / 2.
bool RoundedDigitsExact(double magnitude, int decimals, std::string& integerDigits, std::string& decimalDigits) {
    PM_ASSERT(magnitude >= 0);
    if (decimals < 0 || decimals > kMaxDecimals) return false;  // the pattern reader keeps it in range
    decimalDigits.assign(static_cast<size_t>(decimals), '0');
    if (magnitude == 0) {
        integerDigits.clear();
        return true;
    }
    if (!(magnitude < 18446744073709551616.0)) return false;  // 2^64, or not finite
    uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);  // std::bit_cast, which the browser build's library lacks
    const int biasedExponent = static_cast<int>(bits >> 52);
    if (biasedExponent == 0) return false;  // subnormal
    const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
    const int exponent = biasedExponent - 1075;
    if (exponent >= 0) {  // a whole number: every printed decimal is a zero
        AppendDigits(mantissa << exponent, integerDigits);
        return true;
    }
    if (exponent < -127) return false;
    const Uint128 scaled = Uint128(mantissa) * kPowersOfTen[decimals + 1];
    const Uint128 cut = scaled >> -exponent;
    const Uint128 rounded = cut / 10 + (cut % 10 >= 5 ? 1 : 0);
    const uint64_t integerPart = static_cast<uint64_t>(rounded / kPowersOfTen[decimals]);
    uint64_t decimalPart = static_cast<uint64_t>(rounded % kPowersOfTen[decimals]);
    if (integerPart == 0) {
        integerDigits.clear();
    } else {
        AppendDigits(integerPart, integerDigits);
    }
    for (size_t i = decimalDigits.size(); i-- > 0; decimalPart /= 10) decimalDigits[i] = char('0' + decimalPart % 10);
    return true;
}

// Digits of |value| rounded half away from zero to `decimals` places, as integer digits
// (no leading zeros, possibly empty) and exactly `decimals` decimal digits.
void RoundedDigits(double magnitude, int decimals, std::string& integerDigits, std::string& decimalDigits) {
    if (RoundedDigitsExact(magnitude, decimals, integerDigits, decimalDigits)) return;
    // glibc prints the exact binary value; 40 extra digits are far below any double's
    // distance from a tie, so the digit after the cut decides the rounding on its own.
    const int precision = decimals + 40;
    // Every number the game shows fits the stack buffer (labels update every frame and must
    // not allocate); only enormous values take the heap.
    char stackText[512];
    std::string heapText;
    const char* text = stackText;
    int length = std::snprintf(stackText, sizeof stackText, "%.*f", precision, magnitude);
    if (length < 0) length = 0;
    if (static_cast<size_t>(length) >= sizeof stackText) {
        heapText.resize(static_cast<size_t>(length));
        std::snprintf(heapText.data(), heapText.size() + 1, "%.*f", precision, magnitude);
        text = heapText.data();
    }
    const std::string_view all(text, static_cast<size_t>(length));
    const size_t point = all.find('.');
    if (point == std::string_view::npos) {  // cannot happen with a precision > 0; be safe
        integerDigits.assign(all);
        decimalDigits.assign(static_cast<size_t>(decimals), '0');
        return;
    }
    integerDigits.assign(all.substr(0, point));
    decimalDigits.assign(all.substr(point + 1, static_cast<size_t>(decimals)));
    bool carry = all[point + 1 + static_cast<size_t>(decimals)] >= '5';
    for (size_t i = decimalDigits.size(); carry && i-- > 0;) {
        if (decimalDigits[i] == '9') {
            decimalDigits[i] = '0';
        } else {
            ++decimalDigits[i];
            carry = false;
        }
    }
    for (size_t i = integerDigits.size(); carry && i-- > 0;) {
        if (integerDigits[i] == '9') {
            integerDigits[i] = '0';
        } else {
            ++integerDigits[i];
            carry = false;
        }
    }
    if (carry) integerDigits.insert(integerDigits.begin(), '1');
    size_t firstNonZero = integerDigits.find_first_not_of('0');
    integerDigits.erase(0, firstNonZero == std::string::npos ? integerDigits.size() : firstNonZero);
}

NumberCulture& MutableCurrentCulture() {
    static NumberCulture culture = NumberCulture::Invariant();
    return culture;
}

}  // namespace

const NumberCulture& CurrentCulture() { return MutableCurrentCulture(); }

void SetCurrentCulture(NumberCulture culture) { MutableCurrentCulture() = std::move(culture); }

std::string FormatNumber(double value, std::string_view pattern, const NumberCulture& culture) {
    const NumberPattern p = ParsePattern(pattern);
    std::string out(p.prefix);
    if (std::isnan(value)) return out.append("NaN").append(p.suffix);
    if (std::isinf(value)) return out.append(value < 0 ? "-Infinity" : "Infinity").append(p.suffix);

    std::string integerDigits, decimalDigits;
    RoundedDigits(std::fabs(value), p.maxDecimals, integerDigits, decimalDigits);

    size_t keep = decimalDigits.find_last_not_of('0');
    keep = keep == std::string::npos ? 0 : keep + 1;
    decimalDigits.resize(std::max(keep, static_cast<size_t>(p.minDecimals)));
    if (integerDigits.size() < static_cast<size_t>(p.minIntegerDigits))
        integerDigits.insert(0, static_cast<size_t>(p.minIntegerDigits) - integerDigits.size(), '0');

    bool isZero = integerDigits.find_first_not_of('0') == std::string::npos &&
                  decimalDigits.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !isZero) out += '-';

    for (size_t i = 0; i < integerDigits.size(); ++i) {
        size_t remaining = integerDigits.size() - i;
        if (p.grouping && i > 0 && remaining % 3 == 0) out += culture.groupSeparator;
        out += integerDigits[i];
    }
    if (!decimalDigits.empty()) out.append(culture.decimalSeparator).append(decimalDigits);
    return out.append(p.suffix);
}

std::optional<double> ParseDecimal(std::string_view text, const NumberCulture& culture) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::string normal;  // the same number in the form from_chars reads
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') normal += '-';
        ++i;
    }
    int mantissaDigits = 0;
    while (i < text.size() && isDigit(text[i])) normal += text[i++], ++mantissaDigits;
    const std::string_view sep = culture.decimalSeparator;
    if (!sep.empty() && text.substr(i, sep.size()) == sep) {
        normal += '.';
        i += sep.size();
        while (i < text.size() && isDigit(text[i])) normal += text[i++], ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        int exponentDigits = 0;
        while (i < text.size() && isDigit(text[i])) normal += text[i++], ++exponentDigits;
        if (exponentDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    auto [end, ec] = FloatFromChars(normal.data(), normal.data() + normal.size(), value);
    if (ec != std::errc{} || end != normal.data() + normal.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace pm
