// All minimal decision rules of every class union up to a maximal length, level by level: rules of
// length k + 1 are joined from the inconsistent rules of length k, then pruned to the consistent ones.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "infotable/stream_reader.h"
#include "rules/class_union.h"
#include "rules/rule_model.h"

namespace tessel {

enum class OmniModel { Drsa, VcDrsa };

struct OmniSettings {
    OmniModel model = OmniModel::Drsa;
    RuleType ruleType = RuleType::Certain;  // VC-DRSA rules are always certain
    double consistencyLevel = 1.0;                   // VC-DRSA only
    int maximalLength = 1;
    double relativeStrength = 0.0;                   // per cent of the union's size
};

// Called with the share of unions already started, in per cent: before each union's first level and
// after each node of a level has been joined.
using OmniProgress = std::function<void(int percent)>;

// The whole part of |members| x s / 100, computed in doubles (saturated to the int range).
int minimalStrength(int unionSize, double relativeStrength);

// The position of the union's name among the decision attribute's values, letter case ignored; -1
// when it is none of them.
int unionClassIndex(const Attribute& decision, const std::string& unionName);

// Induces the rules of every union (classIndex[i] is union i's class) and applies the cross-union
// filter. The result is in writing order: union list order, then level, node and candidate.
RuleList induceAllRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                        const std::vector<int>& classIndex, const OmniSettings& settings,
                        const OmniProgress& progress);

}  // namespace tessel
