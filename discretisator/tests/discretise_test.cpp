/*
 * Checks, through tables of values, how interval bounds are read as numbers and how cell values
 * are written back.
 */
#include <gtest/gtest.h>

#include <string>

#include "discretisator/discretise.h"
#include "infotable/numbers.h"

namespace tessel::discretisator {
namespace {

TEST(Discretise, DecimalValueOfBounds) {
    // The longest leading decimal counts: "1e" keeps 1, "1.5.3" stops at the second dot, and
    // "inf", "nan" and hex give 0.
    const std::pair<const char*, double> cases[] = {
        {"10", 10},     {"-2.5", -2.5}, {"1e3", 1000}, {"1e", 1},     {"1e-", 1},     {"5.", 5},
        {".5", 0.5},    {"1.5.3", 1.5}, {"inf", 0},    {"nan", 0},    {"0x10", 0},    {"abc", 0},
        {"2e-1x", 0.2}, {"", 0},        {"-", 0},      {"-.", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(leadingDecimalOrZero(text), value) << text;
}

TEST(Discretise, ShortestNumberThatReadsBack) {
    struct Case {
        double value;
        bool integer;
        const char* text;
    };
    // The integer flag changes only whole numbers. Exponents have three digits, and 0.1 + 0.2
    // needs seventeen digits to read back.
    const Case cases[] = {
        {3, true, "3"},
        {1234567, true, "1234567"},  // six digits would read back as 1.23457e+006
        {-40, true, "-40"},
        {-0.0, true, "0"},
        {0.5, true, "0.5"},  // a middle of an integer interval need not be whole
        {5, false, "5"},
        {0.5, false, "0.5"},
        {1234567, false, "1234567"},
        {1.5e-7, false, "1.5e-007"},
        {1e20, false, "1e+020"},
        {0.1 + 0.2, false, "0.30000000000000004"},
        {123456.75, false, "123456.75"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value, c.integer), c.text) << c.text;
}

}  // namespace
}  // namespace tessel::discretisator
