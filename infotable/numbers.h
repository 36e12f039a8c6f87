// Numbers in the suite's own form, whatever the locale: "." is the decimal point and nothing groups
// the digits. Every program formats and reads its numbers here rather than through printf, strtod
// or the like, which follow the C library's locale (a front-end built on Qt runs with the locale
// of the environment, where the decimal mark may be a comma).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessel {

// printf "%.*f": fixed notation with that many decimals (six, as "%f" and "%lf", by default).
std::string formatFixed(double value, int decimals = 6);

// printf "%.*g": the shorter of fixed and exponent notation with that many significant digits,
// trailing zeros dropped (six, as "%g", by default).
std::string formatGeneral(double value, int significantDigits = 6);

// The default stream format: at most six significant digits, the shorter of plain and exponent
// notation, the exponent written with at least three digits (1e+006, 1.5e-007).
std::string formatDefault(double value);

// Like formatDefault, but with the given number of significant digits (1..17).
std::string formatDefault(double value, int significantDigits);

// The exact form: the default stream format with the fewest significant digits, six or more, that
// reads back as the same double ("0.8", "0.1234567", "1.00000000000001e+015"). How rule conditions
// and discretised values keep a table's own numbers.
std::string formatExact(double value);

// Fixed notation with six decimals, as printf "%f", when that reads back as the same double;
// otherwise the fewest further decimals that do ("0.1234567"). How ISF tables are written back.
std::string formatFixedExact(double value);

// The shortest text that reads back as the same double, in plain or exponent notation, whichever
// is shorter ("0.1", "1e+22", "5e-324"), with no padding of the exponent.
std::string formatShortest(double value);

// A whole number in decimal, appended to the text (printf "%lld").
void appendInteger(std::string& text, long long value);

// Reads the decimal number at the start of the text, after any white space, as strtod does in the
// "C" locale but in decimal form only: an optional sign, digits with an optional fraction (".5"
// and "5." too), an optional exponent ("e-3"); no hexadecimal, infinity or nan. A number beyond
// the range of a double reads as an infinity, one too small as 0 or the nearest subnormal.
// Returns the count of characters read, white space included; 0 when the text does not start
// with a number (value then untouched).
size_t readLeadingDecimal(std::string_view text, double& value);

// True when the text, apart from white space before it, is one decimal number of the form above
// and nothing else ("0.8", " 8e-1", "-2", "+1.5"; not "0,8", "1x", "0x1p3", "inf" or "").
bool readDecimal(std::string_view text, double& value);

// The same read in single precision, rounded once from the text (as strtof).
bool readDecimal(std::string_view text, float& value);

// A number given as a command-line argument: readDecimal with nothing before the number, not even
// white space (" 0.8" is refused).
bool readDecimalArgument(std::string_view text, double& value);

// The number a word starts with, 0 when it starts with none ("0.8" -> 0.8, "12abc" -> 12, "x" -> 0),
// as values and bounds in rule files and discretisation tables are read.
double leadingDecimalOrZero(std::string_view text);

// The validating ISF reader's number prefixes: the longest decimal prefix of a cell (no white space
// before it) taken as a number, 0 when the cell has none ("12abc" -> 12, "abc" -> 0).
// A 32-bit integer: sign and digits; empty when the prefix lies outside the 32-bit range.
std::optional<int32_t> readIntegerPrefix(std::string_view text);
// A real: sign, digits, optional fraction, optional exponent ("inf", "nan" and hexadecimal forms are
// no numbers); empty when the number is too large for a double, 0 when too small for one.
std::optional<double> readRealPrefix(std::string_view text);

// Stream extraction, as a C++ stream reads a number from text (white space before it already
// skipped), from p up to end; p is left after the characters taken, which stay taken even when the
// read fails.
// An int: optional sign, then digits. False without digits or beyond the 32-bit range.
bool extractInt32(const char*& p, const char* end, int32_t& value);
// A double: it takes sign, digits, one decimal point and an exponent ("e" after a digit, optional
// sign, digits), then converts what it took. False unless all it took is a number ("1e", "." fail;
// "5." is 5), or when the number is too large for a double (one too small reads as the nearest
// value a double holds).
bool extractDouble(const char*& p, const char* end, double& value);

// How a run of digits too long for its purpose reads (see readDigitRun).
enum class LongDigitRun {
    Saturate,     // as the cap: the run's value, or the cap when the value exceeds it
    KeepLeading,  // as its leading digits: digits are taken while the value is below the cap
};

// The value of a run of decimal digits, as a scanner matches one ([0-9]+), where a file may hold a
// run far longer than any number it means (an example number, a rule number): such a run never
// wraps but reads by the rule given. A leading digit that would overflow a long long ends the run
// in KeepLeading as well.
long long readDigitRun(std::string_view digits, long long cap, LongDigitRun rule);

}  // namespace tessel
