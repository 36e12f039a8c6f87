/*
 * Tests the number routines of numbers.h against the C library and iostreams. sampleValues
 * supplies about 22,000 doubles, fixed edge cases plus seeded random ones. sampleTexts turns them
 * into printf forms and adds odd strings. Each formatter and reader is then compared, value by
 * value, with snprintf, strtod, strtoll or stream extraction. Tests that call the C functions
 * first set LC_NUMERIC to "C", because those functions follow the C library's locale. The
 * comma-locale test then shows the routines produce the same text when that locale uses a comma,
 * and it restores "C" at its end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <cstdlib>
#include <locale>
#include <random>
#include <sstream>
#include <string>

#include "infotable/numbers.h"
#include "testsupport/comma_locale.h"

namespace tessel {
namespace {

// 512 bytes fit every form printed here. The longest is the largest double under '%f': 309 integer
// digits, a point and six decimals.
std::string printed(const char* format, double value) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Doubles of every shape: integers, fractions, halfway cases of six digits, tiny, huge, signs.
std::vector<double> sampleValues() {
    // Values such as 0.15, 999999.5 and 0.9999995 sit near a rounding boundary at the last printed
    // digit. 5e-324 is the smallest subnormal. The infinities are skipped by tests that need
    // finite values.
    std::vector<double> values = {0.0,     -0.0,    1.0,      0.5,        0.8,       1.0 / 3.0, 2.0 / 3.0,
                                  0.05,    0.15,    0.25,     0.35,       2.5,       1234567.0, 999999.5,
                                  9999995, 1e-5,    1.5e-7,   123456789012345678.0, 1e100,  1e-300,
                                  5e-324,  1e308,   -2.5,     -0.000123456, 0.9999995, 100.0,   1e15,
                                  std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
    // The fixed seed makes the random values identical on every run, so a failure can be
    // reproduced.
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    // A mantissa in [-10, 10) times a power of ten from 1e-30 to 1e30 spreads the values over
    // sixty decades.
    for (int i = 0; i < 20000; ++i) values.push_back(mantissa(random) * std::pow(10.0, exponent(random)));
    // These values are rounded to a multiple of 1e-6, the resolution that '%f' prints.
    for (int i = 0; i < 2000; ++i) values.push_back(std::round(mantissa(random) * 1e6) / 1e6);
    return values;
}

// formatFixed(v, n) must match '%.nf' and formatGeneral(v, n) must match '%.ng'. Both default to
// six digits, as printf does.
TEST(Numbers, FormatAsPrintfInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (double v : sampleValues()) {
        // On failure, the '%.17g' text identifies the value that broke.
        EXPECT_EQ(formatFixed(v), printed("%f", v)) << printed("%.17g", v);
        EXPECT_EQ(formatFixed(v, 0), printed("%.0f", v)) << printed("%.17g", v);
        EXPECT_EQ(formatFixed(v, 2), printed("%.2f", v)) << printed("%.17g", v);
        EXPECT_EQ(formatGeneral(v), printed("%g", v)) << printed("%.17g", v);
        EXPECT_EQ(formatGeneral(v, 17), printed("%.17g", v)) << printed("%.17g", v);
    }
    // NaN is checked once, by text, because sampleValues holds none.
    EXPECT_EQ(formatGeneral(std::nan("")), printed("%g", std::nan("")));
}

// formatDefault writes the '%g' digits with an exponent of at least three digits: 1234567 gives
// '1.23457e+006', 1e-5 gives '1e-005', and 1e100 keeps '1e+100'.
TEST(Numbers, DefaultStreamFormWidensTheExponent) {
    struct Case { double value; const char* text; } cases[] = {
        {0.0, "0"},          {1.0, "1"},           {0.5, "0.5"},        {1.0 / 3.0, "0.333333"},
        {123456.0, "123456"}, {1234567.0, "1.23457e+006"}, {1e6, "1e+006"}, {1e-5, "1e-005"},
        {-2.5e-7, "-2.5e-007"}, {1e100, "1e+100"}, {1e-300, "1e-300"}, {0.0001, "0.0001"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDefault(c.value), c.text) << c.value;
    // With precision 7 the exponent of 1234567 is 6, which is below the precision, so the number
    // is written without an exponent.
    EXPECT_EQ(formatDefault(1234567.0, 7), "1234567");
}

TEST(Numbers, ReadDecimalTakesTheDecimalFormOnly) {
    // whole tells whether readDecimal accepts the entire text. leading is the number of characters
    // readLeadingDecimal takes. value is what both yield when they read something.
    struct Case { const char* text; bool whole; double value; size_t leading; };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"0.8", true, 0.8, 3},     {" 8e-1", true, 0.8, 5},     {"\t-2", true, -2, 3},   {"+1.5", true, 1.5, 4},
        {".5", true, 0.5, 2},      {"5.", true, 5, 2},          {"1E3", true, 1000, 3},  {"2e+2", true, 200, 4},
        {"1e999", true, inf, 5},   {"-1e999", true, -inf, 6},   {"1e-999", true, 0, 6},  {"0", true, 0, 1},
        {"0,8", false, 0, 1},      {"1x", false, 1, 1},         {"1e", false, 1, 1},     {"1e+", false, 1, 1},
        {"0.8 ", false, 0.8, 3},   {"", false, 0, 0},           {" ", false, 0, 0},      {"-", false, 0, 0},
        {".", false, 0, 0},        {"+-1", false, 0, 0},        {"0x1p3", false, 0, 1},  {"inf", false, 0, 0},
        {"nan", false, 0, 0},      {"e5", false, 0, 0},         {"1 2", false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Both targets start at -7, so an untouched target can be told apart from a written zero.
        double whole = -7, leading = -7;
        EXPECT_EQ(readDecimal(c.text, whole), c.whole);
        EXPECT_EQ(readLeadingDecimal(c.text, leading), c.leading);
        EXPECT_EQ(whole, c.whole ? c.value : -7);  // untouched when refused
        // When no character is taken, the leading target's value is not checked.
        if (c.leading) {
            EXPECT_EQ(leading, c.value);
        }
    }
    // The float overload rounds to float. 1e60 is beyond float's range and gives infinity rather
    // than a refusal.
    float f = 0;
    EXPECT_TRUE(readDecimal("2.9", f));
    EXPECT_EQ(f, 2.9f);
    EXPECT_TRUE(readDecimal("1e60", f));
    EXPECT_EQ(f, std::numeric_limits<float>::infinity());
    EXPECT_FALSE(readDecimal("2,9", f));
}

// Seventeen significant digits identify every double, so the '%.17g' text must read back to the
// same value. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of zero is not checked here.
TEST(Numbers, RoundTripTheShortestForms) {
    for (double v : sampleValues()) {
        if (!std::isfinite(v)) continue;
        double back = 0;
        ASSERT_TRUE(readDecimal(formatGeneral(v, 17), back)) << formatGeneral(v, 17);
        EXPECT_EQ(back, v);
    }
}

// strtod follows the current C locale. Both tests that call it set the locale to "C" first.
double cStrtod(const std::string& text) {
    char* end = nullptr;
    return std::strtod(text.c_str(), &end);
}

std::string printedWith(const char* format, int precision, double value) {
    char buf[1600];
    std::snprintf(buf, sizeof buf, format, precision, value);
    return buf;
}

TEST(Numbers, ExactFormsReadBackAsPrintfWouldWriteThem) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (double v : sampleValues()) {
        if (!std::isfinite(v)) continue;
        SCOPED_TRACE(printed("%.17g", v));
        // formatExact: the fewest significant digits from six on whose "%.*g" text strtod reads back.
        int digits = 6;
        while (digits < 17 && cStrtod(printedWith("%.*g", digits, v)) != v) ++digits;
        // formatExact is compared with formatDefault at that many digits, so it also widens the
        // exponent.
        EXPECT_EQ(formatExact(v), formatDefault(v, digits));
        EXPECT_EQ(cStrtod(formatExact(v)), v);
        // formatFixedExact: "%f" when that reads back, otherwise the fewest further decimals that do.
        std::string fixed = printed("%f", v);
        // The smallest subnormal needs over 320 decimals to read back, which the bound of 1100
        // covers.
        for (int decimals = 7; cStrtod(fixed) != v && decimals <= 1100; ++decimals)
            fixed = printedWith("%.*f", decimals, v);
        EXPECT_EQ(formatFixedExact(v), fixed);
        // formatShortest: exact, and never longer than "%.17g".
        const std::string shortest = formatShortest(v);
        EXPECT_EQ(cStrtod(shortest), v);
        // formatShortest is held only to reading back and to the '%.17g' length, not to any
        // particular printf form.
        EXPECT_LE(shortest.size(), printed("%.17g", v).size());
    }
    EXPECT_EQ(formatFixedExact(0.1234567), "0.1234567");
    EXPECT_EQ(formatFixedExact(2.5), "2.500000");
    EXPECT_EQ(formatExact(0.1234567), "0.1234567");
    // Unlike formatDefault, formatShortest keeps a two-digit exponent here.
    EXPECT_EQ(formatShortest(1e22), "1e+22");
    std::string text = "n=";
    // The most negative long long is written as a negative literal minus one, because
    // 9223372036854775808 does not fit in a long long. appendInteger adds to the existing text
    // rather than replacing it.
    appendInteger(text, -9223372036854775807LL - 1);
    EXPECT_EQ(text, "n=-9223372036854775808");
}

// Texts of numbers as they come in files: printf's forms of the sample values, and odd shapes.
std::vector<std::string> sampleTexts() {
    // These texts cover signs, bare points, incomplete exponents, hex, words, int32 limits,
    // overflow, underflow and doubled points.
    std::vector<std::string> texts = {"0", "-0", "+7", "5.", ".5", "-.5", "1e5", "1E-5", "1e+5", "00012",
                                      "2147483647", "-2147483648", "2147483648", "-2147483649", "99999999999",
                                      "1e", "1e+", ".", "-", "+", "+-1", "e5", "0x10", "inf", "nan", "1.2.3",
                                      "3,5", "12abc", "1e400", "-1e400", "1e-400", "4.9e-324", "1..2", "7e1.5"};
    for (double v : sampleValues()) {
        if (!std::isfinite(v)) continue;
        texts.push_back(printed("%g", v));
        texts.push_back(printed("%.17g", v));
        texts.push_back(printed("%f", v));
    }
    return texts;
}

TEST(Numbers, PrefixesReadAsStrtodAndStrtolInTheCLocale) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    for (const std::string& text : sampleTexts()) {
        SCOPED_TRACE(text);
        // Only texts that start with a digit, sign or point have a decimal reading. For all
        // others, 0 is expected.
        const bool decimalStart = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                                    text[0] == '-' || text[0] == '+' || text[0] == '.');
        // For texts containing x or n, strtod could read hex, inf or nan forms that these routines
        // do not take, so 0 is expected. '0x10' therefore expects 0, not 16.
        const bool hexOrWord = text.find_first_of("xXnN") != std::string::npos;
        const double expected = decimalStart && !hexOrWord ? cStrtod(text) : 0.0;
        EXPECT_EQ(leadingDecimalOrZero(text), expected);
        const std::optional<double> real = readRealPrefix(text);
        // readRealPrefix refuses a prefix that overflows to infinity, such as '1e400', while
        // leadingDecimalOrZero returns the infinity itself.
        if (std::isinf(expected)) {
            EXPECT_FALSE(real.has_value());
        } else {
            ASSERT_TRUE(real.has_value());
            EXPECT_EQ(*real, expected);
        }
        // strtoll clamps to the long long range, so every whole value outside int32 must be
        // refused, such as '2147483648' and '-2147483649'. '1e5' reads as 1.
        const long long whole = decimalStart ? std::strtoll(text.c_str(), nullptr, 10) : 0;
        const std::optional<int32_t> integer = readIntegerPrefix(text);
        if (whole < INT32_MIN || whole > INT32_MAX) {
            EXPECT_FALSE(integer.has_value());
        } else {
            ASSERT_TRUE(integer.has_value());
            EXPECT_EQ(*integer, whole);
        }
        double argument = -7;
        double strict = -7;
        // readDecimalArgument must match readDecimal in result and in the value it leaves behind,
        // over every sample text.
        EXPECT_EQ(readDecimalArgument(text, argument), readDecimal(text, strict));
        EXPECT_EQ(argument, strict);
    }
    double v = -7;
    // sampleTexts has no leading blank, which is where the two differ: readDecimal takes ' 8e-1',
    // but readDecimalArgument refuses ' 0.8'.
    EXPECT_FALSE(readDecimalArgument(" 0.8", v));
    EXPECT_FALSE(readDecimalArgument("", v));
    EXPECT_TRUE(readDecimalArgument("-0.8", v));
    EXPECT_EQ(v, -0.8);
}

TEST(Numbers, ExtractionReadsAsAStreamInTheClassicLocale) {
    for (const std::string& text : sampleTexts()) {
        SCOPED_TRACE(text);
        const char* end = text.data() + text.size();
        {
            // The stream is pinned to the classic locale, so the global C++ locale cannot change
            // its reading.
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            double expected = -7;
            in >> expected;
            const bool streamOk = !in.fail();
            // Once the stream has reached the end of the input, tellg is not used, and the whole
            // length counts as taken.
            const auto streamTaken = static_cast<size_t>(in.eof() ? static_cast<std::streamoff>(text.size())
                                                                  : static_cast<std::streamoff>(in.tellg()));
            double value = -7;
            const char* p = text.data();
            // extractDouble advances p past what it reads, so the distance from the start is the
            // count it took.
            const bool ok = extractDouble(p, end, value);
            // Beyond the range of a double the stream fails; below it the stream takes the nearest value.
            EXPECT_EQ(ok, streamOk);
            // Values are compared only when both sides accept the text.
            if (ok && streamOk) {
                EXPECT_EQ(value, expected);
            }
            if (streamOk) {
                EXPECT_EQ(static_cast<size_t>(p - text.data()), streamTaken);
            }
        }
        {
            std::istringstream in(text);
            in.imbue(std::locale::classic());
            int expected = -7;
            in >> expected;
            int32_t value = -7;
            const char* p = text.data();
            // extractInt32 must accept and refuse exactly as extraction into an int does, and take
            // the same number of characters.
            EXPECT_EQ(extractInt32(p, end, value), !in.fail());
            if (!in.fail()) {
                EXPECT_EQ(value, expected);
                EXPECT_EQ(static_cast<std::streamoff>(p - text.data()),
                          in.eof() ? static_cast<std::streamoff>(text.size()) : static_cast<std::streamoff>(in.tellg()));
            }
        }
    }
}

// Runs of digits as the APX and CLS scanners read them: never wrapping, by either rule for long runs.
TEST(Numbers, DigitRunsSaturateOrKeepTheirLeadingDigits) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    // Saturate clamps the whole run at cap. KeepLeading stops after the digit that first takes the
    // value past cap and drops the rest. For example, twenty nines with cap 10^12 give thirteen
    // nines.
    const struct {
        const char* digits;
        long long cap;
        LongDigitRun rule;
        long long value;
    } cases[] = {
        {"0", kMax, LongDigitRun::Saturate, 0},
        {"0042", 100, LongDigitRun::Saturate, 42},
        {"2147483647", 2147483647, LongDigitRun::Saturate, 2147483647},
        {"2147483648", 2147483647, LongDigitRun::Saturate, 2147483647},
        {"99999999999999999999999", 2147483647, LongDigitRun::Saturate, 2147483647},
        {"9223372036854775807", kMax, LongDigitRun::Saturate, kMax},
        {"9223372036854775808", kMax, LongDigitRun::Saturate, kMax},
        {"123456789012345678901234567890", kMax, LongDigitRun::Saturate, kMax},
        {"999999999999", 1000000000000LL, LongDigitRun::KeepLeading, 999999999999LL},
        {"1000000000000", 1000000000000LL, LongDigitRun::KeepLeading, 1000000000000LL},
        // The value is below the cap until the thirteenth digit: thirteen digits are kept.
        {"12345678901234567890", 1000000000000LL, LongDigitRun::KeepLeading, 1234567890123LL},
        {"99999999999999999999", 1000000000000LL, LongDigitRun::KeepLeading, 9999999999999LL},
        // A digit that would overflow ends the run even below the cap.
        {"99999999999999999999", kMax, LongDigitRun::KeepLeading, 999999999999999999LL},
    };
    for (const auto& c : cases) EXPECT_EQ(readDigitRun(c.digits, c.cap, c.rule), c.value) << c.digits;
}

// The C library's locale decides what printf and strtod do with a decimal mark; these must not care.
TEST(Numbers, SameInACommaLocale) {
    // The test is skipped where no locale with a comma decimal mark is installed.
    if (!test::useCommaLocale(LC_NUMERIC)) GTEST_SKIP() << test::kNoCommaLocale;
    EXPECT_EQ(printed("%f", 0.8), "0,800000");  // the locale is in effect
    EXPECT_EQ(formatFixed(0.8), "0.800000");
    EXPECT_EQ(formatGeneral(0.85), "0.85");
    EXPECT_EQ(formatDefault(1.5e-7), "1.5e-007");
    double v = 0;
    EXPECT_TRUE(readDecimal("0.75", v));
    EXPECT_EQ(v, 0.75);
    EXPECT_FALSE(readDecimal("0,75", v));
    EXPECT_EQ(readLeadingDecimal("1e999", v), 5u);
    EXPECT_EQ(v, std::numeric_limits<double>::infinity());
    EXPECT_EQ(formatExact(0.1234567), "0.1234567");
    EXPECT_EQ(formatFixedExact(0.1234567), "0.1234567");
    EXPECT_EQ(leadingDecimalOrZero("0.25x"), 0.25);
    EXPECT_EQ(readRealPrefix("2.5"), 2.5);
    const char text[] = "3.5";
    const char* p = text;
    EXPECT_TRUE(extractDouble(p, text + 3, v));
    EXPECT_EQ(v, 3.5);
    // Restores the C locale, so later tests in the same process see printf and strtod as before.
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace
}  // namespace tessel
