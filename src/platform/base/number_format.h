// Number text with custom patterns, in the style of "0.#", "0.00" or "#,0".
//
// Pattern characters:
//   0  a digit that is always shown (pads with zeros)
//   #  a digit shown only when significant
//   .  the decimal point (written as the culture's decimal separator)
//   ,  anywhere in the integer part: group thousands with the culture's group separator
// Any other text before the first or after the last of these is copied as is ("0.#K").
// Values are rounded half away from zero at the last decimal the pattern allows; a result
// that rounds to zero is written without a minus sign.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm {

struct NumberCulture {
    std::string decimalSeparator = ".";
    std::string groupSeparator = ",";

    // '.' for decimals, ',' for groups, whatever the device language.
    static NumberCulture Invariant() { return {}; }
};

// The culture for text the player reads. Default: invariant; a host may set the device's.
const NumberCulture& CurrentCulture();
void SetCurrentCulture(NumberCulture culture);

// e.g. FormatNumber(12.34, "0.#", culture) == "12.3"; FormatNumber(1234.5, "#,0", ...) == "1,235".
std::string FormatNumber(double value, std::string_view pattern, const NumberCulture& culture);

// Strict decimal text: optional surrounding spaces, optional sign, digits with at most one
// decimal separator, optional exponent ("1.5", "-2", " 3 ", "2e3"). No group separators.
// Anything else ("", "1.5x", "1,5" in the invariant culture, "nan") gives nothing.
std::optional<double> ParseDecimal(std::string_view text, const NumberCulture& culture);

}  // namespace pm
