// Floating-point text conversions with the rules of std::to_chars / std::from_chars: the
// "C" locale always, no leading blanks or '+', and shortest round-trip output.
//
// The browser build's C++ library (libc++ 13) has the integer forms only; there these use the
// snprintf / strtod forms below, which give the same text and values. Elsewhere they are the
// standard calls.
#pragma once

#include <charconv>
#include <system_error>

namespace pm {

// Shortest digits that read back as `value`: fixed or scientific, whichever is shorter.
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
// Shortest digits in one notation (fixed or scientific).
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);

// Reads a decimal number, [-]digits[.digits][(e|E)[+|-]digits], or "inf", "infinity", "nan"
// in any case; like std::from_chars it takes no leading blank, '+' or hexadecimal.
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

// The snprintf / strtod forms, on every build so they can be checked against the standard
// library where it has the floating-point forms. The calls above use them only where it has not.
namespace portable {
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value, std::chars_format format);
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
}  // namespace portable

}  // namespace pm
