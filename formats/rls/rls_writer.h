// The RLS rule file in the two layouts the rule programs write (the classifier and the front-end
// read both).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "infotable/information_table.h"
#include "rules/rule_model.h"

namespace tessel {

enum class RlsLayout {
    Mincover,  // two blanks before the arrow, conclusion by direction, "Minimal cover rules of ..."
    Omnirule,  // one blank each side of the arrow, conclusion relation from the decision preference
    Domlem,    // mincover's layout with its own remark: "Sequential covering rules of ..."
};

// A condition value as a rule file shows it: the value's name for a qualitative attribute, a plain
// integer for a whole number on an integer attribute, otherwise formatExact. Six digits would
// move thresholds, so a rule could fail on the very example it was built from.
std::string formatConditionValue(const Attribute& attribute, double value);

// "( NAME >= 3 )".
std::string formatCondition(const Condition& condition);

// The rule's line without its number: the conditions joined by " & ", the arrow and the conclusion.
std::string formatRuleBody(RlsLayout layout, const DecisionRule& rule);

// The whole file. arguments: every command-line argument after the program name; seconds: the
// time of rule induction. Rules are numbered 1, 2, ... in list order (their number field is not used).
std::string formatRls(RlsLayout layout, const std::vector<std::string>& arguments, long long seconds,
                      const RuleList& rules);

// Writes formatRls to the file (created or truncated). False when the file cannot be written.
bool writeRls(const std::string& fileName, RlsLayout layout, const std::vector<std::string>& arguments,
              long long seconds, const RuleList& rules);

// mincover's output name: the last "isf" (exact case) replaced by "rls"; unchanged without one.
std::string mincoverRlsName(std::string_view isfName);

}  // namespace tessel
