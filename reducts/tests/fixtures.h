// Small files shared by the reducts tests.
#pragma once

namespace tessel::reducts::fixtures {

// The APX file of the table "A1 gain; 1 BAD, 2 GOOD, 3 BAD with A1 = 1, 2, 2" as approx writes it:
// both unions have the boundary {2, 3}.
inline const char* const kWorkedApx =
    "[FILEINFO]\nDate: Fri Dec 11 19:00:00 2026\nFormat: 1.2\nConsistency level: 1.000000\n"
    "Rem1: File genterated by approx module Jul 11 2000\n\n"
    "[P-dominating sets]\n1 : 1 2 3 \n2 : 2 3 \n3 : 2 3 \n\n[P-dominated sets]\n1 : 1 \n2 : 1 2 3 \n3 : 1 2 3 \n\n"
    "[Decision classes]\nClass BAD\n1 3 \n\nClass GOOD\n2 \n\n"
    "[Cumulated decision classes]\nAt most BAD\n1 3 \n\nAt least GOOD\n2 \n\n"
    "[Approximations]\nAt most BAD\nLower Approximation\n1 \nUpper Approximation\n1 2 3 \nBoundary\n2 3 \n\n"
    "At least GOOD\nLower Approximation\n\nUpper Approximation\n2 3 \nBoundary\n2 3 \n\n"
    "[Accuracy of approximation]\nAt most BAD\n0.333333 2 1 3\n\nAt least GOOD\n0.000000 1 0 2\n\n"
    "[Quality of sorting]\n0.333333\n\n[END]\n";

}  // namespace tessel::reducts::fixtures
