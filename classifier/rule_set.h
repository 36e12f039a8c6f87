// The classifier's rule set: the rules of an RLS file resolved against the base table, each
// condition holding an attribute position and a number.
#pragma once

#include <cstdio>
#include <vector>

#include "formats/rls/rls_conditions.h"
#include "formats/rls/rls_grammar.h"
#include "infotable/stream_reader.h"

namespace tessel::classifier {

// A condition placed in the base table: the attribute's position among all its attributes.
using Condition = rls::PlacedCondition;

// Element 0 is the conclusion, elements 1 onwards the premise conditions in written order.
struct Rule {
    std::vector<Condition> conditions;
};

using RuleSet = std::vector<Rule>;

// Reads the rules of an open RLS file against the base table's header, writing the skipped
// characters to the scratch file. Returns 1 (accepted) or -1 (rejected: syntax error, or a
// conclusion on an attribute the base table lacks; where and why in failure when given).
int readRuleSet(std::FILE* in, const TableHeader& base, RuleSet& rules, const char* scratchPath = "output.tmp",
                rls::ReadFailure* failure = nullptr);

}  // namespace tessel::classifier
