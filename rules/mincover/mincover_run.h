// The mincover program: command-line checks, reading, induction and the rule file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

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
    RuleList (*induce)(const TableHeader& header, const ExampleList& examples, const UnionList& unions, bool certain,
                       double level, std::FILE* progress);
};

// Checks the command line, reads the table and its approximations, induces the rules and writes
// them next to the table. Returns the exit code.
int runRuleProgram(const RuleProgram& program, const std::vector<std::string>& arguments, std::FILE* out,
                   std::FILE* err);

// Runs mincover with the arguments after the program name; console text goes to out and err.
// Returns the exit code.
int runMincover(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

// The consistency level argument: a decimal number (optional sign, digits with at most one point,
// optional exponent), leading blanks skipped, nothing after it. False when the text is not one.
bool parseConsistencyLevel(const std::string& text, double& level);

}  // namespace tessel
