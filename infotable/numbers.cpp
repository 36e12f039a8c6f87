#include "infotable/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tessel {

namespace {

// Room for any double in fixed notation: 309 integer digits, a sign, a point and the decimals.
constexpr size_t kFixedRoom = 320;

std::string toChars(double value, std::chars_format format, int precision, size_t room) {
    std::string out(room, '\0');
    auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), value, format, precision);
    if (ec != std::errc()) return {};
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The extent of the decimal number at text[from]: sign, digits, fraction, exponent (the exponent
// only when digits follow its "e", as strtod reads it). npos when there is none.
size_t decimalEnd(std::string_view text, size_t from) {
    size_t i = from;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::string_view::npos;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

// Beyond the range of the type, from_chars leaves the value alone; strtod's answer (an infinity,
// 0 or the nearest subnormal) is taken then, read in the "C" locale whatever the process's is.
double outOfRange(std::string_view number, double) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(number);
    return strtod_l(text.c_str(), nullptr, c);
}
float outOfRange(std::string_view number, float) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string text(number);
    return strtof_l(text.c_str(), nullptr, c);
}

template <class T>
size_t readLeading(std::string_view text, T& value) {
    size_t start = 0;
    while (start < text.size() && isSpace(text[start])) ++start;
    const size_t end = decimalEnd(text, start);
    if (end == std::string_view::npos) return 0;
    // from_chars takes a "-" but no "+".
    const size_t first = text[start] == '+' ? start + 1 : start;
    const std::string_view number = text.substr(first, end - first);
    T read{};
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), read, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        read = outOfRange(number, T{});
    else if (ec != std::errc() || ptr != number.data() + number.size())
        return 0;
    value = read;
    return end;
}

template <class T>
bool readWhole(std::string_view text, T& value) {
    T read{};
    const size_t used = readLeading(text, read);
    if (used == 0 || used != text.size()) return false;
    value = read;
    return true;
}

}  // namespace

std::string formatFixed(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    return toChars(value, std::chars_format::fixed, decimals, kFixedRoom + static_cast<size_t>(decimals));
}

std::string formatGeneral(double value, int significantDigits) {
    // "%.0g" means one digit, as in printf.
    if (significantDigits < 1) significantDigits = 1;
    return toChars(value, std::chars_format::general, significantDigits, 64 + static_cast<size_t>(significantDigits));
}

std::string formatDefault(double value, int significantDigits) {
    std::string s = formatGeneral(value, significantDigits);
    // Widen the exponent to three digits, as the suite's files have always shown it.
    size_t e = s.find_first_of("eE");
    if (e != std::string::npos && e + 2 <= s.size()) {
        size_t digits = e + 2;  // after the sign
        size_t count = s.size() - digits;
        if (count < 3) s.insert(digits, 3 - count, '0');
    }
    return s;
}

std::string formatDefault(double value) { return formatDefault(value, 6); }

size_t readLeadingDecimal(std::string_view text, double& value) { return readLeading(text, value); }

bool readDecimal(std::string_view text, double& value) { return readWhole(text, value); }

bool readDecimal(std::string_view text, float& value) { return readWhole(text, value); }

}  // namespace tessel
