/*
 * Turns doubles into text and text into numbers through to_chars and from_chars, which ignore the
 * process locale. The exact formats raise the precision until the text reads back to the same
 * double. The readers first measure the number by hand, strtod-style, then pass that slice to
 * from_chars. Only out-of-range values go to strtod_l or strtof_l in the "C" locale. The prefix
 * and extract readers apply their own overflow limits and report failure their own way.
 */
#include "infotable/numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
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
    // Too little room makes to_chars fail; the caller then gets an empty string.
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
    // A sign or point without any digit is no number: "-." gives npos.
    if (digits == 0) return std::string_view::npos;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        // "2e" or "2e+" ends before the "e", leaving it unread, as strtod does.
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
    // The locale is created once, on first use, and kept for the process's life.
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
    // The returned end counts skipped leading blanks: " 1.5x" gives 4; 0 means nothing was read
    // and value is untouched.
    return end;
}

bool readsBackFixed(const char* first, const char* last, double v) {
    double back = 0.0;
    auto r = std::from_chars(first, last, back, std::chars_format::fixed);
    // Succeeds only when the whole fixed text reads back to exactly v.
    return r.ec == std::errc() && r.ptr == last && back == v;
}

template <class T>
bool readWhole(std::string_view text, T& value) {
    T read{};
    const size_t used = readLeading(text, read);
    // Leading blanks pass but trailing ones do not: " 2" reads, "2 " fails.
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
    // The check guarantees a sign after the "e": "1e+05" has two exponent digits, so one "0" is
    // inserted, giving "1e+005".
    if (e != std::string::npos && e + 2 <= s.size()) {
        size_t digits = e + 2;  // after the sign
        size_t count = s.size() - digits;
        if (count < 3) s.insert(digits, 3 - count, '0');
    }
    return s;
}

std::string formatDefault(double value) { return formatDefault(value, 6); }

std::string formatExact(double value) {
    // Tries 6 to 16 significant digits and keeps the first text that reads back equal: 0.1 stops
    // at 6 as "0.1"; 17 digits always round-trip a double.
    for (int digits = 6; digits < 17; ++digits) {
        std::string text = formatDefault(value, digits);
        double back = 0.0;
        if (readDecimal(text, back) && back == value) return text;
    }
    return formatDefault(value, 17);
}

std::string formatFixedExact(double v) {
    // The largest finite double has 309 integer digits; the smallest needs 1074 decimals.
    char buf[1500];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    // Most values stop here: 0.5 gives "0.500000".
    if (readsBackFixed(buf, r.ptr, v)) return std::string(buf, r.ptr);
    // The shortest exact form d.ddd...e±x tells how many decimals are needed: its digits minus one
    // minus the exponent.
    char shortest[64];
    // Example: 1.25e-7 gives "1.25e-07": three digits and exponent -7, so decimals start at max(7,
    // 3-1+7) = 9, giving "0.000000125".
    auto q = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific);
    std::string_view text(shortest, static_cast<size_t>(q.ptr - shortest));
    const size_t e = text.find('e');
    if (e == std::string_view::npos) return std::string(buf, r.ptr);  // not finite: no more digits help
    int digits = 0;
    for (size_t i = 0; i < e; ++i) digits += isDigit(text[i]);
    int exponent = 0;
    // from_chars takes no "+", so it is stepped over before reading the exponent.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    // 1100 decimals covers the 1074 a subnormal can need, and buf has room for them.
    for (int decimals = std::max(7, digits - 1 - exponent); decimals <= 1100; ++decimals) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        if (r.ec == std::errc() && readsBackFixed(buf, r.ptr, v)) break;
    }
    return std::string(buf, r.ptr);
}

std::string formatShortest(double value) {
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back to the same double.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

void appendInteger(std::string& text, long long value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    text.append(buf, r.ptr);
}

long long readDigitRun(std::string_view digits, long long cap, LongDigitRun rule) {
    long long value = 0;
    for (const char c : digits) {
        const int digit = c - '0';
        // fits is true when value * 10 + digit cannot overflow long long.
        const bool fits = value <= (std::numeric_limits<long long>::max() - digit) / 10;
        if (rule == LongDigitRun::Saturate) {
            // Saturate gives cap once the next value would exceed it: "999" with cap 50 gives 50.
            if (!fits || value * 10 + digit > cap) return cap;
        } else if (value >= cap || !fits) {
            // The other rule stops at the first prefix that reaches cap, which may exceed it:
            // "999" with cap 50 gives 99.
            break;
        }
        value = value * 10 + digit;
    }
    return value;
}

size_t readLeadingDecimal(std::string_view text, double& value) { return readLeading(text, value); }

bool readDecimal(std::string_view text, double& value) { return readWhole(text, value); }

bool readDecimal(std::string_view text, float& value) { return readWhole(text, value); }

bool readDecimalArgument(std::string_view text, double& value) {
    // Refuses the leading blanks readDecimal would skip.
    if (text.empty() || isSpace(text.front())) return false;
    return readDecimal(text, value);
}

double leadingDecimalOrZero(std::string_view text) {
    double value = 0.0;
    // value stays 0 when nothing is read, since readLeading leaves it untouched then.
    readLeadingDecimal(text, value);
    return value;
}

std::optional<int32_t> readIntegerPrefix(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t value = 0;
    for (; i < s.size() && isDigit(s[i]); ++i) {
        value = value * 10 + (s[i] - '0');
        // Stopping above 2^32 keeps int64 from overflowing; the int32 range check below decides.
        // Text without digits gives 0.
        if (value > int64_t{1} << 32) return std::nullopt;
    }
    if (negative) value = -value;
    // The check comes after negation, so "-2147483648" fits.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<double> readRealPrefix(std::string_view s) {
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t mantissaStart = i;
    size_t integerDigits = 0, fractionDigits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++integerDigits;
    size_t end = i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++fractionDigits;
        end = i;
    }
    // No mantissa digit gives 0.0, not an empty result.
    if (integerDigits + fractionDigits == 0) return 0.0;
    int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) negativeExponent = s[j++] == '-';
        if (j < s.size() && isDigit(s[j])) {
            for (; j < s.size() && isDigit(s[j]); ++j)
                if (exponent < 100000) exponent = exponent * 10 + (s[j] - '0');
            if (negativeExponent) exponent = -exponent;
            end = j;
        }
    }
    // from_chars takes no "+".
    const char* first = s.data() + (negative ? mantissaStart - 1 : mantissaStart);
    double value = 0.0;
    const auto result = std::from_chars(first, s.data() + end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small: the position of the first significant digit tells which.
        int64_t magnitude = static_cast<int64_t>(integerDigits);
        // magnitude is the integer-digit count less the leading zeros: "0.001e-400" gives -2, and
        // -2 - 400 <= 0, so zero is returned; "1e400" gives 1 + 400 > 0, so nothing.
        for (size_t k = mantissaStart; k < mantissaStart + integerDigits + fractionDigits + 1 && k < end; ++k) {
            if (s[k] == '.') continue;
            if (s[k] != '0') break;
            --magnitude;
        }
        if (magnitude + exponent > 0) return std::nullopt;
        return negative ? -0.0 : 0.0;
    }
    return value;
}

bool extractInt32(const char*& p, const char* end, int32_t& value) {
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    uint64_t magnitude = 0;
    bool digits = false, overflow = false;
    while (p != end && isDigit(*p)) {
        digits = true;
        // Past 2^40 digits are no longer added and the read fails.
        if (magnitude <= (uint64_t{1} << 40)) magnitude = magnitude * 10 + static_cast<uint64_t>(*p - '0');
        else overflow = true;
        ++p;
    }
    if (!digits || overflow) return false;
    // A negative sign allows one more than INT32_MAX, so -2147483648 is accepted.
    if (negative ? magnitude > uint64_t{1} + INT32_MAX : magnitude > INT32_MAX) return false;
    value = static_cast<int32_t>(negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude));
    return true;
}

bool extractDouble(const char*& p, const char* end, double& value) {
    const char* start = p;
    if (p != end && (*p == '+' || *p == '-')) ++p;
    bool mantissa = false, point = false, exponent = false;
    // Accepts digits, one point before any exponent, and one "e" after mantissa digits with an
    // optional sign; p is left past what was scanned even when the read fails.
    while (p != end) {
        char c = *p;
        if (isDigit(c)) {
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            exponent = true;
            if (p + 1 != end && (p[1] == '+' || p[1] == '-')) ++p;
        } else {
            break;
        }
        ++p;
    }
    // The text must end in a digit or in a point after digits: "5." passes, "5e" and "5e+" fail
    // rather than stopping at "5".
    if (!mantissa || !isDigit(p[-1])) {
        // "5." is complete; anything else that does not end in a digit is not.
        if (!(mantissa && p[-1] == '.')) return false;
    }
    const char* first = start;
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, p, value, std::chars_format::general);
    if (ec == std::errc() && ptr == p) return true;
    if (ec != std::errc::result_out_of_range) return false;
    // Out of range: too large fails, too small gives the nearest value a double holds.
    const double v = outOfRange(std::string_view(first, static_cast<size_t>(p - first)), 0.0);
    // Too large fails; too small takes the nearest subnormal or zero from strtod_l.
    if (std::isinf(v)) return false;
    value = v;
    return true;
}

}  // namespace tessel
