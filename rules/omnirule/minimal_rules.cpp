#include "rules/omnirule/minimal_rules.h"

#include <algorithm>
#include <bit>

namespace tessel::omnirule {

namespace {
void minimalityDrsa(UnionTree& tree);
void minimalityByConfidence(UnionTree& tree);
}  // namespace

void indexRules(UnionTree& tree, bool withConfidence) {
    tree.buckets.clear();
    for (size_t index = 0; index < tree.rules.size(); ++index) {
        const TreeRule& r = tree.rules[index];
        if (r.removed) continue;
        tree.buckets[attributeSequence(&tree.premises[r.condBegin], r.condCount)].rules.push_back(
            static_cast<int>(index));
    }
    for (auto& entry : tree.buckets) {
        auto& bucket = entry.second;  // a plain reference: clang 14 cannot capture structured bindings
        const TreeRule& first = tree.rules[static_cast<size_t>(bucket.rules.front())];
        bucket.width = first.condCount;
        for (int i = 0; i < bucket.width; ++i)
            bucket.equal.push_back(tree.premises[first.condBegin + static_cast<size_t>(i)].relation == Relation::Equal);
        auto keyOf = [&](int rule, int i) {
            return tree.premises[tree.rules[static_cast<size_t>(rule)].condBegin + static_cast<size_t>(i)].key();
        };
        std::stable_sort(bucket.rules.begin(), bucket.rules.end(), [&](int p, int q) {
            for (int i = 0; i < bucket.width; ++i) {
                double kp = keyOf(p, i), kq = keyOf(q, i);
                if (kp != kq) return kp < kq;
            }
            return false;
        });
        bucket.keys.reserve(bucket.rules.size() * static_cast<size_t>(bucket.width));
        if (withConfidence) {
            bucket.confidence.reserve(bucket.rules.size());
            bucket.bestConfidence.reserve(bucket.rules.size());
        }
        for (int rule : bucket.rules) {
            if (!withConfidence) break;
            const TreeRule& r = tree.rules[static_cast<size_t>(rule)];
            bucket.confidence.push_back(static_cast<double>(r.members) / static_cast<double>(r.all));
            bucket.bestConfidence.push_back(
                std::max(bucket.confidence.back(), bucket.bestConfidence.empty() ? 0.0 : bucket.bestConfidence.back()));
        }
        for (int rule : bucket.rules)
            for (int i = 0; i < bucket.width; ++i)
                bucket.keys.push_back(
                    tree.premises[tree.rules[static_cast<size_t>(rule)].condBegin + static_cast<size_t>(i)].key());
    }
}

namespace {

// Some rule of tree, other than self and not in excludedNode, not removed, with a confidence of at
// least minConfidence, whose premise is implied by the premise given (count conditions), passes accept.
template <class Accept>
bool moreGeneralExists(const UnionTree& tree, const CandidateCondition* premise, int count, double minConfidence,
                       int self, int excludedNode, Accept&& accept) {
    auto usable = [&](int other) {
        if (other == self) return false;
        const TreeRule& b = tree.rules[static_cast<size_t>(other)];
        return !b.removed && b.node != excludedNode;
    };
    if (count > 12) {
        // Too many subsets to enumerate: test every shorter or equal rule.
        for (size_t other = 0; other < tree.rules.size(); ++other) {
            const TreeRule& b = tree.rules[other];
            if (b.condCount > count || !usable(static_cast<int>(other))) continue;
            bool general = true;
            for (int j = 0; j < b.condCount && general; ++j) {
                const CandidateCondition& r = tree.premises[b.condBegin + static_cast<size_t>(j)];
                general = std::any_of(premise, premise + count,
                                      [&](const CandidateCondition& q) { return implies(q, r); });
            }
            if (general && accept(b)) return true;
        }
        return false;
    }
    // A more general rule tests a subset of the attributes, each no stricter: look at the rules of
    // every attribute subset, smallest subsets first.
    const unsigned full = (1u << count) - 1;
    double keys[32];
    for (int size = 1; size <= count; ++size) {
        for (unsigned mask = 1; mask <= full; ++mask) {
            if (std::popcount(mask) != size) continue;
            auto found = tree.buckets.find(attributeSequence(premise, count, mask));
            if (found == tree.buckets.end()) continue;
            const RuleBucket& bucket = found->second;
            int n = 0;
            for (int i = 0; i < count; ++i)
                if (mask & (1u << i)) keys[n++] = premise[i].key();
            // Implication within an attribute: Equal conditions must match, others be no stricter.
            size_t rules = bucket.rules.size();
            if (!bucket.equal[0]) {
                // Sorted by the first key: only the rules up to A's first key can be more general, and
                // none of them is when their best confidence is too low.
                size_t lo = 0, hi = rules;
                while (lo < hi) {
                    size_t mid = lo + (hi - lo) / 2;
                    if (bucket.keys[mid * static_cast<size_t>(n)] <= keys[0])
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                rules = lo;
                if (rules == 0 || bucket.bestConfidence[rules - 1] < minConfidence) continue;
            }
            for (size_t j = 0; j < rules; ++j) {
                const double* k = bucket.keys.data() + j * static_cast<size_t>(n);
                if (bucket.confidence[j] < minConfidence) continue;
                bool general = true;
                for (int i = 0; i < n && general; ++i) general = bucket.equal[i] ? k[i] == keys[i] : k[i] <= keys[i];
                if (!general || !usable(bucket.rules[j])) continue;
                if (accept(tree.rules[static_cast<size_t>(bucket.rules[j])])) return true;
            }
        }
    }
    return false;
}

}  // namespace

// Levels ascending, nodes, candidates in order; a removed rule removes no other.
void removeNonMinimalRules(UnionTree& tree, bool drsa) {
    if (drsa)
        minimalityDrsa(tree);
    else
        minimalityByConfidence(tree);
    // Only the rules left take part in the cross-union filter: drop the others.
    std::vector<TreeRule> kept;
    std::vector<CandidateCondition> premises;
    for (const TreeRule& r : tree.rules) {
        if (r.removed) continue;
        kept.push_back(r);
        kept.back().condBegin = premises.size();
        premises.insert(premises.end(), tree.premises.begin() + static_cast<long>(r.condBegin),
                        tree.premises.begin() + static_cast<long>(r.condBegin) + r.condCount);
    }
    tree.rules.swap(kept);
    tree.premises.swap(premises);
    indexRules(tree, true);
}

namespace {

// In DRSA a more general rule covers a superset, so its strength is never smaller, and no more general
// rule can share a node (the dominance test leaves one consistent candidate per attribute in a node).
// A rule is therefore removed exactly when some other rule of the union is more general, whatever the
// order of removals: the most general rules above it are never removed themselves. So a bucket only
// needs its minimal elements.
void minimalityDrsa(UnionTree& tree) {
    for (auto& [key, bucket] : tree.buckets) {
        for (size_t j = 0; j < bucket.rules.size(); ++j) {
            // Keys are in lexicographic order: only an earlier rule can be more general.
            const double* k = bucket.keys.data() + j * static_cast<size_t>(bucket.width);
            bool general = false;
            for (int m : bucket.minimal)
                if ((general = bucket.generalises(static_cast<size_t>(m), k))) break;
            if (!general) bucket.minimal.push_back(static_cast<int>(j));
            else if (tree.rules[static_cast<size_t>(bucket.rules[j])].level >= 1)
                tree.rules[static_cast<size_t>(bucket.rules[j])].removed = true;
        }
    }
    double keys[32];
    for (TreeRule& a : tree.rules) {
        if (a.level < 1 || a.removed) continue;
        const CandidateCondition* premise = &tree.premises[a.condBegin];
        const int count = a.condCount;
        if (count > 12) {
            // Too many subsets to enumerate: test every shorter rule.
            for (const TreeRule& b : tree.rules) {
                if (b.condCount >= count) continue;
                bool general = true;
                for (int j = 0; j < b.condCount && general; ++j) {
                    const CandidateCondition& r = tree.premises[b.condBegin + static_cast<size_t>(j)];
                    general = std::any_of(premise, premise + count,
                                      [&](const CandidateCondition& q) { return implies(q, r); });
                }
                if ((a.removed = general)) break;
            }
            continue;
        }
        const unsigned full = (1u << count) - 1;
        for (unsigned mask = 1; mask < full && !a.removed; ++mask) {
            auto found = tree.buckets.find(attributeSequence(premise, count, mask));
            if (found == tree.buckets.end()) continue;
            int n = 0;
            for (int i = 0; i < count; ++i)
                if (mask & (1u << i)) keys[n++] = premise[i].key();
            for (int m : found->second.minimal)
                if (found->second.generalises(static_cast<size_t>(m), keys)) {
                    a.removed = true;
                    break;
                }
        }
    }
}

void minimalityByConfidence(UnionTree& tree) {
    // VC-DRSA's in-union measure is the confidence (DRSA's would be the strength).
    auto measure = [](const TreeRule& r) { return static_cast<double>(r.pos) / static_cast<double>(r.all); };
    for (size_t i = 0; i < tree.rules.size(); ++i) {
        TreeRule& a = tree.rules[i];
        if (a.level < 1) continue;
        const double own = measure(a);
        // VC-DRSA's measure is the confidence in the union.
        if (moreGeneralExists(tree, &tree.premises[a.condBegin], a.condCount, own, static_cast<int>(i), a.node,
                              [&](const TreeRule& b) { return measure(b) >= own; }))
            a.removed = true;
    }
}

}  // namespace

void crossUnionFilter(std::vector<UnionTree>& trees) {
    // The rules left by the minimality test take part; a rule removed here removes no other.
    std::vector<std::vector<char>> removedHere(trees.size());
    for (size_t t = 0; t < trees.size(); ++t) removedHere[t].assign(trees[t].rules.size(), 0);
    auto confidence = [](const TreeRule& r) { return static_cast<double>(r.members) / static_cast<double>(r.all); };
    for (size_t t = 0; t < trees.size(); ++t) {
        UnionTree& tree = trees[t];
        for (size_t i = 0; i < tree.rules.size(); ++i) {
            TreeRule& a = tree.rules[i];
            if (a.removed) continue;
            const double own = confidence(a);
            for (size_t o = 0; o < trees.size(); ++o) {
                const UnionTree& other = trees[o];
                if (o == t || other.direction != tree.direction) continue;
                bool stronger = tree.direction == UnionDirection::Upward ? other.classIndex > tree.classIndex
                                                                    : other.classIndex < tree.classIndex;
                if (!stronger) continue;
                const std::vector<char>& otherRemoved = removedHere[o];
                const UnionTree* otherTree = &other;
                if (moreGeneralExists(other, &tree.premises[a.condBegin], a.condCount, own, -1, -1,
                                      [&](const TreeRule& b) {
                                          size_t index = static_cast<size_t>(&b - otherTree->rules.data());
                                          return !otherRemoved[index] && confidence(b) >= own;
                                      })) {
                    removedHere[t][i] = 1;
                    break;
                }
            }
        }
    }
    for (size_t t = 0; t < trees.size(); ++t)
        for (size_t i = 0; i < trees[t].rules.size(); ++i)
            if (removedHere[t][i]) trees[t].rules[i].removed = true;
}

}  // namespace tessel::omnirule
