// Minimal cover rule induction: sequential covering of each union's approximation, shrink and
// relax of every rule, removal of rules that other rules of the union make redundant, and a final
// filter over the whole rule set.
#pragma once

#include <cstdio>

#include <string>
#include <vector>

#include "infotable/domain.h"
#include "infotable/stream_reader.h"
#include "rules/class_union.h"
#include "rules/rule_model.h"
#include "system/bits.h"

namespace tessel {

// A rule as the pruning steps see it: positive set over the union's reference set, covered set over
// the table, and the conclusion's union (name, direction, rank in processing order).
struct CoverRule {
    std::vector<Condition> conditions;
    BitSet positive;
    BitSet covered;
    int strength = 0;
    double confidence = -1.0;
    std::string className;
    UnionDirection direction = UnionDirection::Upward;
    int rank = 0;
};

// Coverage counts of one union's rules: repeatedly drops, among the rules whose positive examples
// are all covered by at least two rules, the one with the smallest strength (the first on a tie).
void removeRedundantRules(std::vector<CoverRule>& rules, int exampleCount);

// The filter over the whole rule set: a rule goes when a rule of the same direction whose
// conclusion is at least as strong (and whose confidence is not smaller, or whose class is the
// same) covers all its positive examples or has conditions that its own conditions imply.
void applyFinalFilter(std::vector<CoverRule>& rules);

struct MincoverSettings {
    RuleType ruleType = RuleType::Certain;  // certain rules from the lower approximations, possible from the upper
    double level = 1.0;   // consistency level, 0 < level <= 1 (1 for possible rules)
};

// Induces the rules of all unions (the first half of the list downward, the second upward) and
// returns them in the order they are written. Progress lines go to progress when it is not null.
RuleList induceMincoverRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                             const MincoverSettings& settings, std::FILE* progress);

}  // namespace tessel
