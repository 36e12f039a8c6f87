// The words of the dominance-based rough set approach that every program of the suite and the
// front-end share: the kind and preference of an attribute, the direction of a class union, the
// relation of an elementary condition, the type of a rule and the algorithm that induces rules.
// One definition each, with the one text the files and windows show for it.
#pragma once

#include <optional>
#include <string_view>

namespace tessel {

enum class AttributeKind : int { Unknown = 0, Integer = 1, Continuous = 2, Qualitative = 3 };

// Gain: the more the better; cost: the less the better; no preference: a plain attribute.
enum class Preference : int { Unset = 0, Cost = 1, Gain = 2, NoPreference = 3 };

// A class union: Upward holds a class and every better one ("at least" the class), Downward a class
// and every worse one ("at most" the class).
enum class UnionDirection { Upward, Downward };

// "At least " or "At most ", as the approximation files name a union before its class.
constexpr const char* unionDirectionText(UnionDirection direction) {
    return direction == UnionDirection::Upward ? "At least " : "At most ";
}

// The relation of an elementary condition. The numbers are the codes the rule readers keep.
enum class Relation : int { AtLeast = 0, AtMost = 1, Equal = 2 };

// " >= ", " <= " or " = ", as rule files write a condition.
constexpr const char* relationText(Relation relation) {
    switch (relation) {
        case Relation::AtLeast: return " >= ";
        case Relation::AtMost: return " <= ";
        case Relation::Equal: return " = ";
    }
    return " = ";
}

// Whether a value stands in the relation to a condition's value (value >= threshold for AtLeast ...).
constexpr bool relationHolds(Relation relation, double value, double threshold) {
    switch (relation) {
        case Relation::AtLeast: return value >= threshold;
        case Relation::AtMost: return value <= threshold;
        case Relation::Equal: return value == threshold;
    }
    return false;
}

// The relation a union's direction asks of a value: at least for an upward union, at most for a
// downward one.
constexpr Relation relationOf(UnionDirection direction) {
    return direction == UnionDirection::Upward ? Relation::AtLeast : Relation::AtMost;
}

// The relation of a condition on an attribute with the given preference, for a union of the given
// direction: a gain criterion keeps the union's relation, a cost criterion reverses it, anything
// else (plain attribute, unset preference) compares for equality.
constexpr Relation relationFor(Preference preference, UnionDirection direction) {
    switch (preference) {
        case Preference::Gain: return relationOf(direction);
        case Preference::Cost: return direction == UnionDirection::Upward ? Relation::AtMost : Relation::AtLeast;
        default: return Relation::Equal;
    }
}

// Certain rules are induced from the lower approximations, possible rules from the upper ones.
enum class RuleType { Certain, Possible };

// "certain" or "possible", the word of the command lines and dialogs.
constexpr const char* ruleTypeText(RuleType type) { return type == RuleType::Certain ? "certain" : "possible"; }

// The rule type a word names, exactly as ruleTypeText writes it.
constexpr std::optional<RuleType> ruleTypeNamed(std::string_view word) {
    if (word == "certain") return RuleType::Certain;
    if (word == "possible") return RuleType::Possible;
    return std::nullopt;
}

// How a rule set is induced: a minimal cover of the approximations (mincover), all minimal rules up
// to a length (omnirule), or sequential covering (domlem).
enum class RuleAlgorithm { MinimalCover, AllRules, Domlem };

// The name the front-end gives a rule set of the algorithm.
constexpr const char* ruleAlgorithmTitle(RuleAlgorithm algorithm) {
    switch (algorithm) {
        case RuleAlgorithm::MinimalCover: return "Minimal cover rules";
        case RuleAlgorithm::AllRules: return "All rules";
        case RuleAlgorithm::Domlem: return "DomLem rules";
    }
    return "";
}

}  // namespace tessel
