// A condition of a rule file placed in a table: which attribute it names and what its value means there.
#pragma once

#include <optional>
#include <vector>

#include "formats/rls/rls_grammar.h"
#include "infotable/information_table.h"

namespace tessel::rls {

struct PlacedCondition {
    int attribute = 0;  // position of the named attribute in the table
    double value = 0;   // qualitative: position of the value in the attribute's list, or -1; else the number
    Relation relation = Relation::AtLeast;

    // Whether a value of the attribute meets the condition.
    bool holds(double v) const { return relationHolds(relation, v, value); }
};

// How a written attribute name is matched with the table's names (values of qualitative attributes
// are always matched ignoring letter case).
enum class NameMatch { Exact, IgnoringCase };

// The first attribute with the written name, and the written value: the value of a qualitative
// attribute found ignoring letter case, otherwise the number the word starts with (0 when none).
// Empty when no attribute has the name.
std::optional<PlacedCondition> placeCondition(const WrittenCondition& written, const std::vector<Attribute>& attributes,
                                              NameMatch names);

// The conditions of a written rule placed in the table: the conclusion first, then the premise
// conditions in written order, where a premise condition on an attribute the table lacks is dropped.
// False (conditions untouched) when the conclusion names no attribute of the table.
bool placeRule(const WrittenRule& written, const std::vector<Attribute>& attributes, NameMatch names,
               std::vector<PlacedCondition>& conditions);

}  // namespace tessel::rls
