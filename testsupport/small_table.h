// A small table (three examples, one criterion, an inconsistency) and the whole APX text approx
// makes of it (the Date line as written on Fri Dec 11 19:00:00 2026).
#pragma once

#include <string>

namespace tessel::test {

inline constexpr const char* kSmallTableIsf =
    "**ATTRIBUTES\n"
    "+ A1: (integer)\n"
    "+ CLASS: [BAD, GOOD]\n"
    "decision: CLASS\n"
    "**PREFERENCES\n"
    "A1: gain\n"
    "CLASS: gain\n"
    "**EXAMPLES\n"
    "1 BAD\n"
    "2 GOOD\n"
    "2 BAD\n"
    "**END\n";

inline constexpr const char* kSmallTableApx =
    "[FILEINFO]\n"
    "Date: Fri Dec 11 19:00:00 2026\n"
    "Format: 1.2\n"
    "Consistency level: 1.000000\n"
    "Rem1: File genterated by approx module Jul 11 2000\n"
    "\n"
    "[P-dominating sets]\n"
    "1 : 1 2 3 \n"
    "2 : 2 3 \n"
    "3 : 2 3 \n"
    "\n"
    "[P-dominated sets]\n"
    "1 : 1 \n"
    "2 : 1 2 3 \n"
    "3 : 1 2 3 \n"
    "\n"
    "[Decision classes]\n"
    "Class BAD\n"
    "1 3 \n"
    "\n"
    "Class GOOD\n"
    "2 \n"
    "\n"
    "[Cumulated decision classes]\n"
    "At most BAD\n"
    "1 3 \n"
    "\n"
    "At least GOOD\n"
    "2 \n"
    "\n"
    "[Approximations]\n"
    "At most BAD\n"
    "Lower Approximation\n"
    "1 \n"
    "Upper Approximation\n"
    "1 2 3 \n"
    "Boundary\n"
    "2 3 \n"
    "\n"
    "At least GOOD\n"
    "Lower Approximation\n"
    "\n"
    "Upper Approximation\n"
    "2 3 \n"
    "Boundary\n"
    "2 3 \n"
    "\n"
    "[Accuracy of approximation]\n"
    "At most BAD\n"
    "0.333333 2 1 3\n"
    "\n"
    "At least GOOD\n"
    "0.000000 1 0 2\n"
    "\n"
    "[Quality of sorting]\n"
    "0.333333\n"
    "\n"
    "[END]\n";

// An APX text as "approx -n" writes it: without the two cone sections, and with the remark that
// says so after the last Rem line of the file information.
inline std::string withoutCones(std::string apx, int exampleCount) {
    const size_t from = apx.find("[P-dominating sets]"), to = apx.find("[Decision classes]");
    if (from != std::string::npos && to != std::string::npos && from < to) apx.erase(from, to - from);
    const size_t blank = apx.find("\n\n");
    if (blank != std::string::npos)
        apx.insert(blank + 1, "Rem2: Dominance cones left out with -n. Number of examples: " +
                                  std::to_string(exampleCount) + "\n");
    return apx;
}

}  // namespace tessel::test
