/*
 * Text helpers for the import: ASCII upper-casing, trimming of blanks, splitting of comma lists
 * into trimmed items, the ISF name-character test, and strict readers for 32-bit integers and
 * finite decimals.
 */
#include "tools/tessel/import_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "infotable/numbers.h"

namespace tessel::import {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string trim(std::string_view s, bool keepTabs) {
    size_t b = 0, e = s.size();
    auto blank = [&](char c) { return c == ' ' || (!keepTabs && c == '\t') || c == '\r'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> splitList(const std::string& text, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last item is pushed after the loop, so "a,,b" gives three items and empty text gives one
    // empty item.
    out.push_back(trim(cur));
    return out;
}

bool isNameChar(unsigned char c) {
    if (c < 0x21 || c > 0x7e) return false;
    return !std::strchr("|#!\\:()[]<>?,+-", c);
}

bool parseInt32(const std::string& s, long long& value) {
    if (s.empty()) return false;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!isDigit(s[k])) return false;
    // More than ten digits is refused before strtoll runs, so it cannot overflow; "2147483648"
    // still passes this check but fails the 32-bit range test below.
    if (s.size() - i > 10) return false;
    value = std::strtoll(s.c_str(), nullptr, 10);
    return value >= INT32_MIN && value <= INT32_MAX;
}

// isfinite rejects an infinite or NaN result, whatever readDecimalArgument accepted.
bool parseDecimal(const std::string& s, double& value) { return readDecimalArgument(s, value) && std::isfinite(value); }

}  // namespace tessel::import
