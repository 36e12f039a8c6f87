// A cumulated decision class (class union) with its approximations, as the rule programs read them
// from an APX file. Examples are 0-based positions in the ExampleList read from the ISF file.
#pragma once

#include <string>
#include <vector>

#include "infotable/domain.h"

namespace tessel {

struct ClassUnion {
    std::vector<int> members;   // the union itself, in file order
    std::string name;           // as written after "At least" / "At most"
    UnionDirection direction = UnionDirection::Upward;
    std::vector<int> lower;     // lower approximation, in file order
    std::vector<int> upper;     // upper approximation
    std::vector<int> boundary;
};

// In the order of the "[Cumulated decision classes]" section: approx writes every downward union
// before every upward one.
using UnionList = std::vector<ClassUnion>;

}  // namespace tessel
