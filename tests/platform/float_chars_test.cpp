// The snprintf / strtod conversions the browser build uses, checked against the standard
// library's own on the native build.
#include "platform/base/float_chars.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace pm {
namespace {

// The format pack is either empty, for the shortest text in whichever notation is shorter, or a
// single chars_format. Portable takes the same arguments so that both sides can be called alike.
template <class T, class... Format>
std::string Standard(T value, Format... format) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value, format...);
    // to_chars writes no terminating zero, so the end of the text comes from r.ptr.
    return std::string(buf, r.ptr);
}

template <class T, class... Format>
std::string Portable(T value, Format... format) {
    char buf[64];
    auto r = portable::FloatToChars(buf, buf + sizeof buf, value, format...);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buf, r.ptr);
}

TEST(FloatChars, WritesTheStandardShortestDigits) {
    // Includes both zeros, the smallest subnormal and the largest finite double, where digit
    // generation and exponent handling are most likely to differ.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              0.1,
                              -2.75,
                              100.0,
                              1e15,
                              1e16,
                              123456789.125,
                              1e-7,
                              1e-300,
                              5e-324,
                              1.7976931348623157e308,
                              2.0 / 3.0,
                              31700.5,
                              0.000123};
    for (double v : doubles) {
        EXPECT_EQ(Portable(v, std::chars_format::scientific), Standard(v, std::chars_format::scientific)) << v;
        // Without a format the notation depends on length: 100.0 is written "100", while 1e15
        // becomes "1e+15".
        EXPECT_EQ(Portable(v), Standard(v)) << v;
    }
    // Floats need their own run because the shortest digits depend on the type: 0.1f is "0.1" as a
    // float but 0.10000000149011612 once widened to double.
    const float floats[] = {0.0f, 0.1f, 12.5f, 1e10f, 3.4028235e38f, 1e-5f, 16.6667f, 1e-45f, 123456.0f};
    for (float v : floats) EXPECT_EQ(Portable(v), Standard(v)) << v;
}

TEST(FloatChars, ReadsLikeTheStandard) {
    // Many of these are texts where strtod alone would differ: it skips the space in " 1", accepts
    // "+1" and reads "0x10" as 16, whereas from_chars refuses the first two and stops after the 0
    // in the third.
    const char* texts[] = {"1.5",       "-2.25e3", ".5",     "5.", "1e", "1e+", "0x10", "12abc", "007", "1E-3", "inf",
                           "-Infinity", "1e400",   "1e-400", "",   ".",  "-",   "+1",   " 1",    "e5",  "abc"};
    for (std::string_view text : texts) {
        double standard = -1, portableValue = -1;
        auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
        auto b = portable::FloatFromChars(text.data(), text.data() + text.size(), portableValue);
        EXPECT_EQ(a.ec, b.ec) << text;
        EXPECT_EQ(a.ptr, b.ptr) << text;
        // Values are compared only on success. For failures such as "1e400" the error code and
        // stopping point must still agree.
        if (a.ec == std::errc{}) { EXPECT_EQ(standard, portableValue) << text; }
    }
    float nan = 0;
    auto r = portable::FloatFromChars("NaN", "NaN" + 3, nan);
    EXPECT_EQ(r.ec, std::errc{});
    // NaN is unequal to itself, so it can't go through the equality check in the loop above.
    EXPECT_TRUE(std::isnan(nan));
}

}  // namespace
}  // namespace pm
