// The rule tree of one class union as omnirule builds it level by level, and what follows the
// building: the rules sorted into buckets by the attributes their premises test, the minimality test
// within a union and the filter across unions of the same direction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/class_union.h"
#include "system/bits.h"

namespace tessel::omnirule {

// Example sets are rows of words over example positions; all sets of a run have the same width.
using bits::Word;

struct Width {
    size_t words = 0;
    int examples = 0;
};

// A level-0 candidate condition of one union: every premise condition of the union's rules is one of them.
struct CandidateCondition {
    int attribute = 0;  // position in the table header
    Relation relation = Relation::AtLeast;
    double value = 0.0;
    // Larger is stricter (AtLeast: the value; AtMost: minus the value); Equal compares values only.
    double key() const { return relation == Relation::AtMost ? -value : value; }
};

// q implies r: same attribute, q equal to or stricter than r.
inline bool implies(const CandidateCondition& q, const CandidateCondition& r) {
    if (q.attribute != r.attribute || q.relation != r.relation) return false;
    if (q.relation == Relation::Equal) return q.value == r.value;
    return q.key() >= r.key();
}

struct Candidate {
    int cond;
    int pos;  // covered examples in the reference set (B for DRSA, the union for VC-DRSA)
    int all;  // covered examples
};

struct Node {
    int parent = -1;    // node whose prefix this one extends (-1: the root of level 0)
    int lastCond = -1;  // condition appended to the parent's prefix
    int level = 0;
    std::vector<Candidate> cands;
};

// A rule that survived its level's pruning, in writing order.
struct TreeRule {
    int node;
    int level;
    size_t condBegin;  // into UnionTree::premises, ascending attribute order
    int condCount;
    int pos;
    int all;
    int members;  // covered examples of the union (cross-union confidence)
    bool removed = false;
};

// The rules of one union that test one sequence of attributes, with their strictness keys side by side
// and sorted by the first key, so that a search for more general rules reads one flat array and stops
// at the first key that is too strict.
struct RuleBucket {
    int width = 0;             // conditions per rule
    std::vector<char> equal;   // per condition: compared for equality
    std::vector<double> keys;  // width keys per rule
    std::vector<int> rules;    // rule indices, keys in lexicographic order
    std::vector<double> confidence;  // per rule: covered members of the union / covered examples
    std::vector<double> bestConfidence;  // the largest confidence among the rules up to each position
    std::vector<int> minimal;  // DRSA: positions (in rules) of the rules no other rule of the bucket generalises

    // The rule at position j is equal to or more general than the keys given.
    bool generalises(size_t j, const double* other) const {
        const double* k = keys.data() + j * static_cast<size_t>(width);
        for (int i = 0; i < width; ++i)
            if (equal[static_cast<size_t>(i)] ? k[i] != other[i] : k[i] > other[i]) return false;
        return true;
    }
};

struct UnionTree {
    const ClassUnion* source = nullptr;
    int classIndex = 0;
    UnionDirection direction = UnionDirection::Upward;
    std::vector<Word> membersSet, refSet;
    std::vector<int> refOrder;  // the reference set as listed in the file, without repeats
    std::vector<CandidateCondition> conds;
    BitSetBlock covers;  // per condition, the examples it covers
    std::vector<Node> nodes;
    std::vector<TreeRule> rules;
    std::vector<CandidateCondition> premises;
    // Rules by the attribute sequence of their premise.
    std::unordered_map<std::string, RuleBucket> buckets;

    const Word* cover(int cond) const { return covers[static_cast<size_t>(cond)]; }
};

// The attribute sequence of the conditions picked by mask (all of them when mask is 0).
inline std::string attributeSequence(const CandidateCondition* conds, int count, unsigned mask = 0) {
    std::string key;
    for (int i = 0; i < count; ++i) {
        if (mask && (i >= 32 || !(mask & (1u << i)))) continue;
        int a = conds[i].attribute;
        key.append(reinterpret_cast<const char*>(&a), sizeof a);
    }
    return key;
}

// Sorts the rules not removed into the tree's buckets (with their confidences when a search needs them).
void indexRules(UnionTree& tree, bool withConfidence);

// Removes the rules of the union that a more general rule of the union makes redundant (DRSA: any
// more general rule; VC-DRSA: one with a confidence at least as high), then keeps only the rules left,
// indexed with their confidences for the filter across unions.
void removeNonMinimalRules(UnionTree& tree, bool drsa);

// Removes a rule when a union of the same direction and a stronger class has a rule, left by its own
// minimality test, that is more general and at least as confident. A rule removed here removes no other.
void crossUnionFilter(std::vector<UnionTree>& trees);

}  // namespace tessel::omnirule
