/*
 * Pins down how numbers become text and text becomes numbers, under a culture with a decimal point
 * and one with a decimal comma. Hand-written rows cover the pattern syntax, while a large sweep of
 * values is compared with a slow reference that rounds the digits printed by snprintf. The current
 * culture is state that outlives a test, so the test that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/base/number_format.h"

using namespace pm;

namespace {

const NumberCulture kComma{",", "."};  // e.g. German: 1.234,5

}  // namespace

TEST(NumberFormat, PatternsRoundHalfAwayFromZero) {
    // Each row is formatted once per culture, and the two expected texts differ only in their
    // separators, never in digits or sign.
    struct Case {
        double value;
        const char* pattern;
        const char* invariant;
        const char* comma;
    };
    const Case cases[] = {
        // "0.#": one decimal at most, none when it is zero.
        {12.345, "0.#", "12.3", "12,3"},
        {1.0, "0.#", "1", "1"},
        {0.96, "0.#", "1", "1"},
        {0.25, "0.#", "0.3", "0,3"},  // exact binary tie: away from zero, not to even
        {-0.25, "0.#", "-0.3", "-0,3"},
        {-0.04, "0.#", "0", "0"},  // rounds to zero: no minus sign
        {999.95001220703125, "0.#", "1000", "1000"},
        // Whole numbers.
        {2.5, "0", "3", "3"},
        {-2.5, "0", "-3", "-3"},
        {0.4, "0", "0", "0"},
        // Fixed decimals.
        {3, "0.0", "3.0", "3,0"},
        {0.125, "0.00", "0.13", "0,13"},
        {3.14159, "00.00", "03.14", "03,14"},
        {999.96, "0.0", "1000.0", "1000,0"},
        {1.5, "0.0#", "1.5", "1,5"},
        {1.234, "0.0#", "1.23", "1,23"},
        // Grouping; "0,0" also forces two integer digits.
        {1234.5, "#,0", "1,235", "1.235"},
        {1234.5, "0,0", "1,235", "1.235"},
        {9999.6, "0,0", "10,000", "10.000"},
        {5, "0,0", "05", "05"},
        {0.4, "0,0", "00", "00"},
        {-1234567.891, "#,0.00", "-1,234,567.89", "-1.234.567,89"},
        {1e20, "#,0", "100,000,000,000,000,000,000", "100.000.000.000.000.000.000"},
        {999, "#,0", "999", "999"},
        // Optional integer digits and literal text around the number.
        {0.5, "#.0", ".5", ",5"},
        {12.34, "0.#K", "12.3K", "12,3K"},
        {7, "x0x", "x7x", "x7x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + std::to_string(c.value));
        EXPECT_EQ(FormatNumber(c.value, c.pattern, NumberCulture::Invariant()), c.invariant);
        EXPECT_EQ(FormatNumber(c.value, c.pattern, kComma), c.comma);
    }
}

namespace {

// What "0.###..." must show: the exact binary value printed to 60 more digits than shown, cut
// and rounded half away from zero by the first digit past the cut, trailing zeros dropped.
std::string PrintedAndRounded(double value, int decimals) {
    // Room for the longest case in the sweep: 1e300 has 301 integer digits, and 15 + 60 decimals,
    // the point and the terminator bring it to 378 characters.
    char text[1200];
    // The sign is left off here and decided at the end, once it is known whether the result is
    // zero. The 60 extra digits push snprintf's own rounding far past the digit that decides ours.
    std::snprintf(text, sizeof text, "%.*f", decimals + 60, std::fabs(value));
    std::string all(text);
    const size_t point = all.find('.');
    // Joins the kept digits without the point so that a carry can run from the decimals into the
    // integer part. For 0.96 with one decimal this gives "09", and the next digit, 6, sets the
    // carry.
    std::string digits = all.substr(0, point) + all.substr(point + 1, static_cast<size_t>(decimals));
    bool carry = all[point + 1 + static_cast<size_t>(decimals)] >= '5';
    // Adds one from the right: a 9 turns into 0 and passes the carry on, any other digit grows by
    // one and ends the loop. "09" becomes "10", which is later shown as "1".
    for (size_t i = digits.size(); carry && i-- > 0;) {
        carry = digits[i] == '9';
        digits[i] = carry ? '0' : char(digits[i] + 1);
    }
    // A carry is left over only when every digit was 9: 999.95 gives "9999", then "0000", then
    // "10000", which splits into 1000 and a dropped zero.
    if (carry) digits.insert(digits.begin(), '1');
    std::string integer = digits.substr(0, digits.size() - static_cast<size_t>(decimals));
    std::string fraction = digits.substr(integer.size());
    // Keeps at least one digit: for all zeros the search returns npos, and the cap at size - 1
    // stops the last zero from being erased.
    integer.erase(0, std::min(integer.find_first_not_of('0'), integer.size() - 1));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Tested after rounding, so -0.04 with one decimal comes out as "0", not "-0".
    const bool zero = integer == "0" && fraction.empty();
    return (value < 0 && !zero ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

}  // namespace

TEST(NumberFormat, DigitsAreThoseOfTheExactValueAtEveryScale) {
    std::vector<double> values = {
        0.25,
        0.125,
        2.5,
        0.05,
        1.0 / 3,
        999.95,
        0.95,
        9.5,
        99.5,  // ties, and near-ties that are not exact
        4503599627370495.5,
        9007199254740991.0,
        18446744073709549568.0,
        18446744073709551616.0,  // 2^52..2^64
        1e20,
        1e300,
        std::ldexp(1.0, -74),
        std::ldexp(1.0, -75),
        std::ldexp(0.75, -127),
        std::ldexp(1.0, -128),
        1e-30,
        4.9e-324,
        0.0,
        -0.0,
        -0.04,
        -2.5,
    };
    // The fixed seed repeats the same engine sequence on each run, so a mismatch can be
    // reproduced.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 4000; ++i) {
        // Random bits at every binary scale from 2^-80 to 2^70, and the label values: a whole count
        // of coins divided by a thousand or a million in float.
        const double mantissa = std::uniform_real_distribution<double>(0.5, 1.0)(rng);
        // The remainder is 0 to 150, so the exponent runs from -80 to 70; the low bit of another
        // draw picks the sign.
        values.push_back(std::ldexp(mantissa, int(rng() % 151) - 80) * (rng() & 1 ? -1 : 1));
        const int coins = static_cast<int>(rng() % 2000000000u);
        // Dividing in float before widening keeps the float's error in the double: 999950 / 1000
        // gives 999.95001220703125, not the double nearest 999.95.
        values.push_back(static_cast<float>(coins) / (i & 1 ? 1000000.0f : 1000.0f));
    }
    const NumberCulture inv = NumberCulture::Invariant();
    for (int decimals = 0; decimals <= 15; ++decimals) {
        const std::string pattern = decimals == 0 ? "0" : "0." + std::string(static_cast<size_t>(decimals), '#');
        for (double value : values) {
            // ASSERT stops at the first mismatch instead of reporting thousands, and hexfloat
            // shows the exact value that failed.
            ASSERT_EQ(FormatNumber(value, pattern, inv), PrintedAndRounded(value, decimals))
                << std::hexfloat << value << " with " << pattern;
        }
    }
}

TEST(NumberFormat, NonFiniteValuesHaveNames) {
    const NumberCulture inv = NumberCulture::Invariant();
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "0.#", inv), "NaN");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), "0", inv), "-Infinity");
}

TEST(NumberFormat, CurrentCultureIsSettable) {
    // Holds only if nothing earlier in the process left another culture set.
    EXPECT_EQ(CurrentCulture().decimalSeparator, ".");
    SetCurrentCulture(kComma);
    EXPECT_EQ(FormatNumber(1.5, "0.0", CurrentCulture()), "1,5");
    // Restores the starting culture; otherwise later tests that read the current one would see
    // decimal commas.
    SetCurrentCulture(NumberCulture::Invariant());
    EXPECT_EQ(FormatNumber(1.5, "0.0", CurrentCulture()), "1.5");
}

TEST(NumberFormat, ParseDecimalIsStrict) {
    struct Case {
        const char* text;
        // An empty optional means the text must be refused, which keeps a refusal distinct from a
        // parsed zero. Group separators are refused too, so "1,5" parses only where the comma is
        // the decimal separator.
        std::optional<double> invariant;
        std::optional<double> comma;
    };
    const Case cases[] = {
        {"1.5", 1.5, std::nullopt},
        {"1,5", std::nullopt, 1.5},
        {"-2", -2.0, -2.0},
        {"+4", 4.0, 4.0},
        {" 3 ", 3.0, 3.0},
        {"\t0.25\n", 0.25, std::nullopt},
        {".5", 0.5, std::nullopt},
        {"2e3", 2000.0, 2000.0},
        {"1.5x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"   ", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {".", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"1,000.5", std::nullopt, std::nullopt},
        {"2e", std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
        {"1e999", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        EXPECT_EQ(ParseDecimal(c.text, NumberCulture::Invariant()), c.invariant);
        EXPECT_EQ(ParseDecimal(c.text, kComma), c.comma);
    }
}
