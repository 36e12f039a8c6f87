// Small approximation files written by hand in approx's plain form, shared by the omnirule tests.
#pragma once

#include <string>

#include "testsupport/small_table.h"

namespace tessel::test {

// A1 (integer, gain), CLASS {BAD, GOOD}; examples 1 (1, BAD), 2 (2, GOOD), 3 (2, BAD); level 1.
inline const std::string kSmallApx = kSmallTableApx;

// Replaces the first occurrence of from by to (fixtures are varied by small edits).
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace tessel::test

namespace tessel::test {

// A small inconsistent table: A and B are gain criteria; examples 5 and 6 are equal but of different
// classes. The class names are in lower case here and in upper case in its APX file, as approx writes them.
//   example  1  2  3  4  5  6  7  8
//   A        1  2  1  3  2  2  3  3
//   B        1  1  3  2  2  2  3  1
//   CLASS    b  b  g  g  b  g  g  b
inline const std::string kInconsistentIsf =
    "**ATTRIBUTES\n"
    "+ A: (integer)\n"
    "+ B: (integer)\n"
    "+ CLASS: [bad, good]\n"
    "decision: CLASS\n"
    "\n"
    "**PREFERENCES\n"
    "A: gain\n"
    "B: gain\n"
    "CLASS: gain\n"
    "\n"
    "**EXAMPLES\n"
    "1 1 bad\n"
    "2 1 bad\n"
    "1 3 good\n"
    "3 2 good\n"
    "2 2 bad\n"
    "2 2 good\n"
    "3 3 good\n"
    "3 1 bad\n"
    "**END\n";

// Its approximations at consistency level 1.
inline const std::string kInconsistentApx =
    "[FILEINFO]\n"
    "Date: Sun Dec 13 10:00:00 2026\n"
    "Format: 1.2\n"
    "Consistency level: 1.000000\n"
    "Rem1: File genterated by approx module Jul 11 2000\n"
    "\n"
    "[P-dominating sets]\n"
    "1 : 1 2 3 4 5 6 7 8 \n"
    "2 : 2 4 5 6 7 8 \n"
    "3 : 3 7 \n"
    "4 : 4 7 \n"
    "5 : 4 5 6 7 \n"
    "6 : 4 5 6 7 \n"
    "7 : 7 \n"
    "8 : 4 7 8 \n"
    "\n"
    "[P-dominated sets]\n"
    "1 : 1 \n"
    "2 : 1 2 \n"
    "3 : 1 3 \n"
    "4 : 1 2 4 5 6 8 \n"
    "5 : 1 2 5 6 \n"
    "6 : 1 2 5 6 \n"
    "7 : 1 2 3 4 5 6 7 8 \n"
    "8 : 1 2 8 \n"
    "\n"
    "[Decision classes]\n"
    "Class BAD\n"
    "1 2 5 8 \n"
    "\n"
    "Class GOOD\n"
    "3 4 6 7 \n"
    "\n"
    "[Cumulated decision classes]\n"
    "At most BAD\n"
    "1 2 5 8 \n"
    "\n"
    "At least GOOD\n"
    "3 4 6 7 \n"
    "\n"
    "[Approximations]\n"
    "At most BAD\n"
    "Lower Approximation\n"
    "1 2 8 \n"
    "Upper Approximation\n"
    "1 2 5 6 8 \n"
    "Boundary\n"
    "5 6 \n"
    "\n"
    "At least GOOD\n"
    "Lower Approximation\n"
    "3 4 7 \n"
    "Upper Approximation\n"
    "3 4 5 6 7 \n"
    "Boundary\n"
    "5 6 \n"
    "\n"
    "[Accuracy of approximation]\n"
    "At most BAD\n"
    "0.600000 4 3 5\n"
    "\n"
    "At least GOOD\n"
    "0.600000 4 3 5\n"
    "\n"
    "[Quality of sorting]\n"
    "0.750000\n"
    "\n"
    "[END]\n";

}  // namespace tessel::test
