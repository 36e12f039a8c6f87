// Decision rules as both rule programs hold them: elementary conditions on attributes of the table
// header, a conclusion about a class union, the supports and the measures printed for each rule.
#pragma once

#include <string>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

// Stored as small integers in this order; the texts are what rule files show.
enum class Relation : int { AtLeast = 0, AtMost = 1, Equal = 2 };

// " >= ", " <= " or " = ".
const char* relationText(Relation relation);

// The relation of a condition on an attribute with the given preference, for a union of the given
// direction (AtLeast for an upward union, AtMost for a downward one): a gain criterion keeps the
// direction, a cost criterion reverses it, anything else (plain attribute, unset preference) compares
// for equality.
Relation relationFor(Preference preference, Relation direction);

struct Condition {
    const Attribute* attribute = nullptr;  // an attribute of the table header
    Relation relation = Relation::AtLeast;
    // For a qualitative attribute the position of a value in its list; otherwise the threshold.
    double value = 0.0;

    bool satisfiedBy(double v) const {
        switch (relation) {
            case Relation::AtLeast: return v >= value;
            case Relation::AtMost: return v <= value;
            case Relation::Equal: return v == value;
        }
        return false;
    }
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
    Relation direction = Relation::AtLeast; // AtLeast: "at least" (upward union); AtMost: "at most"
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
