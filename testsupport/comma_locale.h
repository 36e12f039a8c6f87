// Tests that the suite's numbers do not follow the C library's locale need a locale whose decimal
// mark is a comma (scripts/install-deps makes de_DE.UTF-8).
#pragma once

#include <clocale>

namespace tessel::test {

inline constexpr const char* kNoCommaLocale =
    "no locale with a decimal comma is installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";

// Sets the given categories to an installed locale with a decimal comma and returns its name; nullptr,
// with the categories back in the "C" locale, when there is none.
inline const char* useCommaLocale(int category = LC_ALL) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "pl_PL.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(category, name) && *std::localeconv()->decimal_point == ',') return name;
    std::setlocale(category, "C");
    return nullptr;
}

}  // namespace tessel::test
