// Sequential-covering decision rules: for every class union, rules are grown one elementary
// condition at a time until they are consistent, pruned of conditions they do not need, and the
// union's rule set is pruned of rules the others make redundant.
#pragma once

#include <cstdio>

#include "infotable/domain.h"
#include "infotable/stream_reader.h"
#include "rules/class_union.h"
#include "rules/rule_model.h"

namespace tessel {

struct DomlemSettings {
    RuleType ruleType = RuleType::Certain;  // certain rules from the lower approximations, possible from the upper
    double level = 1.0;   // consistency level, 0 < level <= 1 (1 for possible rules)
};

// The rules of all unions, in mincover's order of unions (the downward ones from the worst class
// up, then the upward ones from the best class down), each union's rules in the order found.
//
// For a union X the rules cover P, its lower approximation (certain) or upper approximation
// (possible). A rule is consistent when |covered ∩ R| / |covered| >= level, where R is X for
// certain rules and the upper approximation for possible ones (level 1). Its strength,
// confidence and supports are measured against R. Inactive examples take part in nothing.
// Progress lines go to progress when it is not null.
RuleList induceDomlemRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                           const DomlemSettings& settings, std::FILE* progress);

}  // namespace tessel
