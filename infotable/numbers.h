// Numbers in the suite's own form, whatever the locale: "." is the decimal point and nothing groups
// the digits. Every program formats and reads its numbers here rather than through printf, strtod
// or the like, which follow the C library's locale (a front-end built on Qt runs with the locale
// of the environment, where the decimal mark may be a comma).
#pragma once

#include <cstddef>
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

}  // namespace tessel
