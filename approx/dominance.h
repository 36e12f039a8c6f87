// The dominance relation between the examples of a table, kept as two bit matrices over example
// positions: row x of `dominating` is D+(x) (the examples at least as good as x on every condition
// criterion), row x of `dominated` is D-(x). Inactive examples have empty rows and are in no row.
#pragma once

#include <vector>

#include "approx/bitset.h"
#include "infotable/information_table.h"

namespace tessel {

struct DominanceRelation {
    int exampleCount = 0;
    BitWords active;       // the active examples
    BitMatrix dominating;  // row x: D+(x)
    BitMatrix dominated;   // row x: D-(x)

    bool isActive(int position) const { return testBit(active, static_cast<size_t>(position)); }
    // Cell (i, j) of the matrix: example i dominates example j (both active).
    bool dominates(int i, int j) const { return dominated.test(static_cast<size_t>(i), static_cast<size_t>(j)); }
};

// The plain pairwise test: x is at least as good as y on every condition attribute, and at least one
// attribute was compared.
bool dominates(const Example& x, const Example& y, const std::vector<Attribute>& attributes);

// Builds both directions bit-parallel: per criterion the active examples are ordered by value and each
// example's row is narrowed to the examples at least as good (or at most as good) on that criterion.
DominanceRelation buildDominance(const InformationTable& table);

}  // namespace tessel
