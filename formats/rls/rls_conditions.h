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
};

// The first attribute with the written name (letter case ignored when asked), and the written value:
// the value of a qualitative attribute found ignoring letter case, otherwise the number the word
// starts with (0 when none). Empty when no attribute has the name.
std::optional<PlacedCondition> placeCondition(const WrittenCondition& written, const std::vector<Attribute>& attributes,
                                              bool nameIgnoringCase);

}  // namespace tessel::rls
