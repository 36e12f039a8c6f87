// Small text helpers shared by the import's readers, its column planning and its command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessel::import {

std::string upper(std::string s);
// Without the blanks (and tabs, unless kept) and carriage returns at both ends.
std::string trim(std::string_view s, bool keepTabs = false);
// The items of a list, each trimmed.
std::vector<std::string> splitList(const std::string& text, char sep = ',');
// Characters that end or split a word in an ISF file, or start a comment, are not name characters.
bool isNameChar(unsigned char c);
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// A whole number within 32 bits, with an optional sign and nothing else.
bool parseInt32(const std::string& s, long long& value);
// A decimal number: sign, digits, optional fraction, optional exponent; nothing else (no blank
// before it either).
bool parseDecimal(const std::string& s, double& value);

}  // namespace tessel::import
