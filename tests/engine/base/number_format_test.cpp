// Fixed-point texts: fifteen significant digits, then half away from zero.

#include "engine/base/number_format.h"

#include <gtest/gtest.h>

#include <limits>

namespace hollin::engine {
namespace {

// Compares FormatFixed's exact text over a table of values and decimal counts, then checks NaN and
// negative infinity apart from it. The row 1.005 shows why two roundings matter: the nearest
// double lies just below 1.005, so rounding it directly to two decimals would give 1.00, while
// fifteen significant digits first restore 1.005 and give 1.01.
TEST(NumberFormatTest, RoundsTheDecimalDigitsHalfAwayFromZero) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.25, 1, "1.3"},
        {0.125, 2, "0.13"},
        {2.345, 2, "2.35"},
        {-1.25, 1, "-1.3"},
        {0.05, 1, "0.1"},
        {0.04999, 1, "0.0"},
        {0.0, 1, "0.0"},
        {-0.04, 1, "0.0"},
        {1023.95, 1, "1024.0"},
        {9.96, 1, "10.0"},
        {0.5, 1, "0.5"},
        {1.0000009536743164, 1, "1.0"},
        {1e20, 1, "100000000000000000000.0"},
        {1234.5, 0, "1235"},
        {0.001, 3, "0.001"},
        {1.005, 2, "1.01"},
        {7, 0, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 1), "NaN");
    EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 1), "-Infinity");
}

}  // namespace
}  // namespace hollin::engine
