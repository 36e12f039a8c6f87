// Decision rules as both rule programs hold them: elementary conditions on attributes of the table
// header, a conclusion about a class union, the supports and the measures printed for each rule.
#pragma once

#include <string>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

struct Condition {
    const Attribute* attribute = nullptr;  // an attribute of the table header
    Relation relation = Relation::AtLeast;
    // For a qualitative attribute the position of a value in its list; otherwise the threshold.
    double value = 0.0;

    bool satisfiedBy(double v) const { return relationHolds(relation, v, value); }
    bool satisfiedBy(const Example& example) const {
        return satisfiedBy(example.values[static_cast<size_t>(attribute->position)].number);
    }
    bool operator==(const Condition& other) const {
        return attribute == other.attribute && relation == other.relation && value == other.value;
    }
};

struct Conclusion {
    const Attribute* attribute = nullptr;  // the decision attribute
    std::string className;                  // as the rule file shows it
    UnionDirection direction = UnionDirection::Upward;
    int rank = 0;                           // mincover: processing order within the direction
};

struct DecisionRule {
    int number = 0;                      // 1-based position in the written list
    std::vector<Condition> conditions;   // the premise, a conjunction
    Conclusion conclusion;
    // Example positions (0-based). positive: the positive support in the order it is written.
    // covered: every example that satisfies the premise, in table order; the negative support is
    // the covered examples that are not positive, in that order.
    std::vector<int> positive;
    std::vector<int> covered;
    int strength = 0;
    double confidence = -1.0;            // -1 while the rule covers nothing (or has no condition)

    // covered minus positive, in covered's order.
    std::vector<int> negativeSupport() const;
};

using RuleList = std::vector<DecisionRule>;

}  // namespace tessel
