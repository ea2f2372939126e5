/*
 * Converts floating-point values to and from text, through the standard library where it offers
 * the floating-point forms and through the portable functions otherwise. Portable writing prints
 * with growing precision until the text reads back as the same value, then copies the result into
 * the caller's range. Portable reading first measures by hand how much of the input is a number,
 * then gives exactly that piece to the C library. Both directions share ReadBack, so the writer
 * tests its text with the same conversion the reader uses.
 */
#include "platform/base/float_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pm {

namespace {

// Parses in the precision of T. Reading a float through strtod and then narrowing would round
// twice and could land on a neighbouring value.
template <class T>
T ReadBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Tries ever more digits until the text reads back as the value: the shortest round trip.
template <class T>
std::to_chars_result ShortestToChars(char* first, char* last, T value, std::chars_format format) {
    // 9 significant digits are enough to identify any float and 17 any double, so the scientific
    // search succeeds within this many.
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char best[64] = {};
    int bestLength = -1;
    auto consider = [&](const char* conversion, int precision) {
        char text[64];
        const int n = std::snprintf(text, sizeof text, conversion, precision, static_cast<double>(value));
        // snprintf returns the length the full text would have had, so a result of 64 or more
        // means it was cut off and must not be used.
        if (n <= 0 || n >= static_cast<int>(sizeof text)) return false;
        if (!std::isfinite(value) || ReadBack<T>(text) != value) return false;
        // Strictly shorter, and fixed is tried first, so fixed wins a tie: 10000 stays "10000"
        // against "1e+04", while 100000 becomes "1e+05".
        if (bestLength < 0 || n < bestLength) {
            std::memcpy(best, text, static_cast<size_t>(n) + 1);
            bestLength = n;
        }
        // True even when the text was not kept: it already reads back, and more digits would only
        // make it longer, so the caller's loop ends.
        return true;
    };
    // "general" here means the shorter of the two, fixed on a tie (the plain std::to_chars).
    const bool scientific = format == std::chars_format::scientific || format == std::chars_format::general;
    const bool fixed = format == std::chars_format::fixed || format == std::chars_format::general;
    if (!std::isfinite(value)) {
        bestLength = std::snprintf(best, sizeof best, "%s", std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
    } else {
        if (fixed) {
            // Huge or tiny numbers do not fit the buffer in fixed notation and are skipped.
            for (int p = 0; p <= 40 && !consider("%.*f", p); ++p) {}
        }
        if (scientific) {
            // p counts digits after the leading one, so p + 1 significant digits are tried, up to
            // kMaxDigits.
            for (int p = 0; p < kMaxDigits && !consider("%.*e", p); ++p) {}
        }
    }
    // Nothing has been written to the caller's range at this point. A missing result, such as
    // 1e100 in fixed notation only, is reported the same way as a range that is too small.
    if (bestLength < 0 || bestLength > last - first) return {last, std::errc::value_too_large};
    // The terminating zero is not copied; as with std::to_chars, the returned pointer marks the
    // end.
    std::memcpy(first, best, static_cast<size_t>(bestLength));
    return {first + bestLength, std::errc{}};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix that is a decimal number; 0 when there is none.
bool StartsWithWord(const char* p, const char* last, const char* word) {
    const size_t n = std::strlen(word);
    if (static_cast<size_t>(last - p) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        // Setting bit 0x20 turns an ASCII capital into its small letter ('I' 0x49 becomes 'i'
        // 0x69), so word must be given in small letters.
        if ((p[i] | 0x20) != word[i]) return false;
    }
    return true;
}

// Counts the characters from first that form a number, or returns 0 when there is none: "-1.5e3x"
// gives 6. It never reads at or past last.
size_t DecimalPrefix(const char* first, const char* last) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // Infinity and not-a-number are spelled out, in any case.
    for (const char* word : {"infinity", "inf", "nan"}) {
        // "infinity" has to be tried before "inf", or only its first three letters would be
        // consumed.
        if (StartsWithWord(p, last, word)) return static_cast<size_t>(p - first) + std::strlen(word);
    }
    const char* digitsStart = p;
    while (p < last && IsDigit(*p)) ++p;
    size_t digits = static_cast<size_t>(p - digitsStart);
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        while (p < last && IsDigit(*p)) ++p;
        digits += static_cast<size_t>(p - fraction);
        if (p - fraction == 0 && digits == 0) return 0;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers but "-"
    // and "." are not.
    if (digits == 0) return 0;
    if (p < last && (*p == 'e' || *p == 'E')) {
        // Looks ahead with q and moves p only once an exponent digit is found, so "2e+x" gives a
        // length of 1.
        const char* q = p + 1;
        if (q < last && (*q == '+' || *q == '-')) ++q;
        const char* exponent = q;
        while (q < last && IsDigit(*q)) ++q;
        if (q > exponent) p = q;  // a bare "e" is not part of the number
    }
    return static_cast<size_t>(p - first);
}

template <class T>
std::from_chars_result ParseFloat(const char* first, const char* last, T& value) {
    const size_t length = DecimalPrefix(first, last);
    if (length == 0) return {first, std::errc::invalid_argument};
    // The copy supplies the terminator strtod needs and stops it from reading further than the
    // rules allow: "0x10" yields 0 with the result pointing at the 'x', not 16.
    const std::string text(first, length);
    // The C functions set errno on a range error but do not clear it on success, so an old value
    // would be mistaken for a new one.
    errno = 0;
    const T parsed = ReadBack<T>(text.c_str());
    // A number's text ends in a digit or a point; any other ending means one of the words, for
    // which infinity is a proper result.
    const bool spelledOut = !IsDigit(text.back()) && text.back() != '.';
    // ERANGE may also accompany a tiny but nonzero result, which is accepted. Only overflow to
    // infinity or underflow to zero fails, as with "1e999", and then value is left untouched.
    if (errno == ERANGE && !spelledOut && (std::isinf(parsed) || parsed == 0)) {
        return {first + length, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + length, std::errc{}};
}

}  // namespace

namespace portable {

std::to_chars_result FloatToChars(char* first, char* last, double value) {
    return ShortestToChars(first, last, value, std::chars_format::general);
}
// Kept separate from the double form because widening first would demand more digits: 0.1f prints
// as "0.1" here, but as 0.10000000149011612 once it is a double.
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return ShortestToChars(first, last, value, std::chars_format::general);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return ShortestToChars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return ParseFloat(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return ParseFloat(first, last, value);
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
std::to_chars_result FloatToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return std::to_chars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result FloatToChars(char* first, char* last, double value) {
    // The qualifier is essential: an unqualified call would pick this same function and recurse
    // without end.
    return portable::FloatToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return portable::FloatToChars(first, last, value);
}
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format) {
    return portable::FloatToChars(first, last, value, format);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FloatFromChars(first, last, value);
}

#endif

}  // namespace pm
