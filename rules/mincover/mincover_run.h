// The mincover program: command-line checks, reading, induction and the rule file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "infotable/program.h"
#include "infotable/stream_reader.h"
#include "rules/class_union.h"
#include "formats/rls/rls_writer.h"
#include "rules/rule_model.h"

namespace tessel {

// A rule program with mincover's command line and console conventions: mincover itself, and domlem.
struct RuleProgram {
    const char* name;   // in the syntax text: "mincover"
    const char* title;  // in the banner: "Minimal Cover Rules"
    RlsLayout layout;
    RuleList (*induce)(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                       RuleType ruleType, double level, std::FILE* progress);
};

// A table or approximation file that does not read ends the run with its reader's code: the ones
// below, or any other the reader gives.
enum class RuleProgramExit : int {
    Done = 0,                    // the rules are written
    Failure = 1,                 // a bad command line, a rule file that cannot be written, memory run out
    NoDecisionAttribute = 888,   // also the table reader's code for a header it cannot read
    TableExamplesError = 777,    // the table reader's code for examples it cannot read
    AttributeSyntaxError = 222,  // the table reader's code for a malformed attribute declaration
    ApproximationsError = 555,   // the approximation reader's code for a file that does not fit the table
};

inline constexpr OutOfMemory kRuleProgramOutOfMemory{static_cast<int>(RuleProgramExit::Failure)};

// Checks the command line, reads the table and its approximations, induces the rules and writes
// them next to the table.
RuleProgramExit runRuleProgram(const RuleProgram& program, const Arguments& arguments, Console console);

RuleProgramExit runMincover(const Arguments& arguments, Console console);

// The consistency level argument: a decimal number (optional sign, digits with at most one point,
// optional exponent), leading blanks skipped, nothing after it. False when the text is not one.
bool parseConsistencyLevel(const std::string& text, double& level);

}  // namespace tessel
