// The omnirule program: command line, reading the table and its approximations, induction, rule file.
#pragma once

#include <string>
#include <vector>

#include "infotable/program.h"
#include "rules/omnirule/omnirule_induction.h"

namespace tessel {

// What the argument scanner found. The arguments are scanned one line per item in a fixed order;
// a line that is not the expected item is set aside and the scanner keeps waiting.
struct OmniCommandLine {
    bool valid = true;  // false: "-l" never got its number
    std::string isfName, apxName;
    bool modelGiven = false;
    OmniModel model = OmniModel::Drsa;
    bool levelFlag = false;  // "-l" seen
    double level = 1.0;
    bool typeGiven = false;
    RuleType ruleType = RuleType::Certain;
    bool lengthGiven = false;
    int maximalLength = 0;
    bool strengthGiven = false;
    double strength = 0.0;
    std::vector<std::string> rejectedLines;
};

// Scans the arguments (after the program name) as the lines of "cmd_in.tmp".
OmniCommandLine scanOmniruleArguments(const std::vector<std::string>& arguments);

enum class OmniruleExit : int {
    Done = 1,      // the rules are written
    Usage = 0,     // at most one argument: the usage text
    Failure = -1,  // a bad command line, a file that cannot be read or written, memory (or the budget) run out
};

inline constexpr OutOfMemory kOmniruleOutOfMemory{static_cast<int>(OmniruleExit::Failure)};

// The whole run with the arguments after the program name, in the current folder. Throws
// std::bad_alloc when memory runs out.
OmniruleExit runOmnirule(const Arguments& arguments, Console console);

// One progress bar line: "[****----...] |\r" with the given per cent and spinner step.
std::string progressBar(int percent, int step);

}  // namespace tessel
