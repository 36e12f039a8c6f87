// Reader of rule files for the front-end's rules and classification windows, through the same
// grammar as the classifier's reader; unlike the classifier it keeps the [RULESINFO] information.
#pragma once

#include <string>
#include <vector>

#include "formats/rls/rls_conditions.h"
#include "formats/rls/rls_grammar.h"
#include "infotable/stream_reader.h"

namespace tessel::frontend {

struct RulesHeader {
    std::string input;  // rest of the "Input:" line: leading blank and line break kept
    std::string time;
    std::vector<std::string> comments;
    int ruleCount = 0;
};

// A condition placed in the problem file's table: the attribute's position in its attribute list.
using RuleCondition = rls::PlacedCondition;

struct Rule {
    // Element 0 is the conclusion, elements 1 onwards the premise conditions in written order.
    std::vector<RuleCondition> conditions;
    // From [RULESINFO]; a rule without an entry keeps 0 and empty supports.
    float confidence = 0;
    int strength = 0;
    std::vector<int> positiveSupport;  // example numbers in file order
    std::vector<int> negativeSupport;
};

using RuleSet = std::vector<Rule>;

// Reads the file against the problem file's header. Returns 1, or -1 when the file cannot be
// opened or is rejected (a syntax error, or a conclusion on an attribute the table does not
// declare; a premise condition on such an attribute is dropped). [RULESINFO] entries beyond the
// rules are not kept.
int readRulesFile(const std::string& path, const TableHeader& header, RulesHeader& rulesHeader, RuleSet& rules,
                  const char* scratchPath = "output.tmp");

}  // namespace tessel::frontend
