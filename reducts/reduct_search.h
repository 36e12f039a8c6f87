// The reduct search: the table of weak dominance elements (the attribute sets that discern pairs
// of objects of different classes), its absorption to the minimal elements, all prime implicants
// of the absorbed table (Fast Prime Implicant), which are the reducts, and the core.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

#include "reducts/decision_table.h"
#include "reducts/prunus_log.h"
#include "system/bits.h"

namespace tessel::reducts {

using bits::Word;

// Up to this many condition attributes the card list answers "is some listed set within X" from a
// bitmap over all attribute subsets instead of scanning the list.
inline constexpr std::size_t kBitmapAttributeLimit = 26;

// The element table ("card list"): sets in ascending order of cardinality, within one cardinality
// in order of insertion.
class CardList {
public:
    explicit CardList(std::size_t attributeCount, std::size_t bitmapLimit = kBitmapAttributeLimit);

    // Plain insertion: X is left out when a listed set is within it (a smaller set, or an equal
    // one); supersets already listed stay. Returns whether X went in.
    bool insertPlain(const Word* x);

    std::size_t size() const { return size_; }
    // The sets in list order.
    BitSetBlock ordered() const;

private:
    bool hasSubsetOf(const Word* x, std::size_t card) const;
    void markUpward(Word start);

    std::size_t n_;
    std::size_t w_;
    bool useBitmap_;
    std::vector<Word> covered_;  // bitmap path: bit X set when a listed set lies within X
    std::vector<Word> stack_;
    std::vector<BitSetBlock> buckets_;  // one per cardinality
    std::size_t size_ = 0;
    std::unordered_set<std::string> seen_;  // scan path: every set offered so far
};

// Steps of the search; each stage's progress countdown goes to the Progress given (may be null).
// Weak dominance elements of every pair of objects with different labels that are not both
// boundary objects, inserted after the set of all condition attributes.
BitSetBlock buildWeakDominanceTable(const DecisionTable& table, Progress* progress,
                                 std::size_t bitmapLimit = kBitmapAttributeLimit);

// Absorbing insertion of every set, in order, into a new table: the minimal sets, in list order.
BitSetBlock absorbTable(const BitSetBlock& table, Progress* progress, std::size_t bitmapLimit = kBitmapAttributeLimit);

// All prime implicants (minimal attribute sets meeting every element), in the order of the
// incremental search.
BitSetBlock fastPrimeImplicants(const BitSetBlock& absorbed, Progress* progress);

// The union of the one-attribute elements.
std::vector<Word> coreOf(const BitSetBlock& absorbed);

struct SearchResult {
    std::size_t created = 0;
    std::size_t absorbedCount = 0;
    BitSetBlock reducts;
    std::vector<Word> core;
};

// The whole search with its console texts (stage titles, counts, tolerance line).
SearchResult runSearch(const DecisionTable& table, std::FILE* out, Progress* progress);

}  // namespace tessel::reducts
