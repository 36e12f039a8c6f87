// The omnirule program: command line, reading the table and its approximations, induction, rule file.
#pragma once

#include <string>
#include <vector>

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
    OmniRuleType ruleType = OmniRuleType::Certain;
    bool lengthGiven = false;
    int maximalLength = 0;
    bool strengthGiven = false;
    double strength = 0.0;
    std::vector<std::string> rejectedLines;
};

// Scans the arguments (after the program name) as the lines of "cmd_in.tmp".
OmniCommandLine scanOmniruleArguments(const std::vector<std::string>& arguments);

// The whole run with the arguments after the program name, in the current folder; returns the exit
// code. Throws std::bad_alloc when memory runs out.
int runOmnirule(const std::vector<std::string>& arguments);

// One progress bar line: "[****----...] |\r" with the given per cent and spinner step.
std::string progressBar(int percent, int step);

}  // namespace tessel
