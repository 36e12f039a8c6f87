#include "rules/omnirule/omnirule_induction.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace tessel {

int minimalStrength(int unionSize, double relativeStrength) {
    double value = static_cast<double>(unionSize) * relativeStrength / 100.0;
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);  // truncation toward zero
}

int unionClassIndex(const Attribute& decision, const std::string& unionName) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (int i = 0; i < decision.valueCount(); ++i)
        if (same(decision.values[static_cast<size_t>(i)], unionName)) return i;
    return -1;
}

namespace {

// Example sets are rows of 64-bit words over example positions; all sets of a run have the same width.
using Word = uint64_t;

struct Width {
    size_t words = 0;
    int examples = 0;
};

int countAnd(const Word* a, const Word* b, size_t n) {
    int c = 0;
    for (size_t i = 0; i < n; ++i) c += std::popcount(a[i] & b[i]);
    return c;
}

void setBit(Word* row, int position) { row[static_cast<size_t>(position) >> 6] |= Word{1} << (position & 63); }
bool testBit(const Word* row, int position) { return (row[static_cast<size_t>(position) >> 6] >> (position & 63)) & 1u; }

// A level-0 candidate condition of one union: every premise condition of the union's rules is one of them.
struct Cond {
    int attribute = 0;  // position in the table header
    Relation relation = Relation::AtLeast;
    double value = 0.0;
    // Larger is stricter (AtLeast: the value; AtMost: minus the value); Equal compares values only.
    double key() const { return relation == Relation::AtMost ? -value : value; }
};

// q implies r: same attribute, q equal to or stricter than r.
bool implies(const Cond& q, const Cond& r) {
    if (q.attribute != r.attribute || q.relation != r.relation) return false;
    if (q.relation == Relation::Equal) return q.value == r.value;
    return q.key() >= r.key();
}

struct Cand {
    int cond;
    int pos;  // covered examples in the reference set (B for DRSA, the union for VC-DRSA)
    int all;  // covered examples
};

struct Node {
    int parent = -1;    // node whose prefix this one extends (-1: the root of level 0)
    int lastCond = -1;  // condition appended to the parent's prefix
    int level = 0;
    std::vector<Cand> cands;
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
struct Bucket {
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
    std::vector<Cond> conds;
    std::vector<Word> covers;  // conds.size() rows
    std::vector<Node> nodes;
    std::vector<TreeRule> rules;
    std::vector<Cond> premises;
    // Rules by the attribute sequence of their premise.
    std::unordered_map<std::string, Bucket> buckets;

    const Word* cover(int cond, size_t words) const { return covers.data() + static_cast<size_t>(cond) * words; }
};

// The attribute sequence of the conditions picked by mask (all of them when mask is 0).
std::string attributeKey(const Cond* conds, int count, unsigned mask = 0) {
    std::string key;
    for (int i = 0; i < count; ++i) {
        if (mask && (i >= 32 || !(mask & (1u << i)))) continue;
        int a = conds[i].attribute;
        key.append(reinterpret_cast<const char*>(&a), sizeof a);
    }
    return key;
}

class Inducer {
public:
    Inducer(const TableHeader& header, const ExampleList& examples, const OmniSettings& settings,
            const OmniProgress& progress)
        : header_(header), examples_(examples), settings_(settings), progress_(progress) {
        width_.examples = static_cast<int>(examples.examples.size());
        width_.words = (static_cast<size_t>(width_.examples) + 63) / 64;
        // U is the active examples: one with "?" is in no set and no count; it only keeps its position.
        all_.assign(width_.words, 0);
        for (int x = 0; x < width_.examples; ++x)
            if (examples.examples[static_cast<size_t>(x)].active) setBit(all_.data(), x);
    }

    void build(UnionTree& tree, int percent);
    void minimalityWithinUnion(UnionTree& tree);
    void minimalityByConfidence(UnionTree& tree);
    void crossUnionFilter(std::vector<UnionTree>& trees);
    void appendRules(const UnionTree& tree, RuleList& out) const;

private:
    bool drsa() const { return settings_.model == OmniModel::Drsa; }
    double value(int example, int attribute) const {
        return examples_.examples[static_cast<size_t>(example)].values[static_cast<size_t>(attribute)].number;
    }
    std::vector<Word> setOf(const std::vector<int>& positions) const {
        std::vector<Word> row(width_.words, 0);
        for (int p : positions) setBit(row.data(), p);
        return row;
    }
    void buildLevel0(UnionTree& tree, const std::vector<int>& generators);
    void prefixCover(const UnionTree& tree, int node, std::vector<Word>& out) const;
    void join(UnionTree& tree, int nodeIndex, bool lastLevel, std::vector<int>& nextLevel);
    bool keptByPrune(int pos, int all) const {
        if (drsa()) return pos > 0 && all > 0 && all == pos;
        return all > 0 && settings_.consistencyLevel <= static_cast<double>(pos) / static_cast<double>(all);
    }
    // In-union minimality measure: strength for DRSA, confidence for VC-DRSA.
    double measure(const TreeRule& r) const {
        return drsa() ? static_cast<double>(r.pos) : static_cast<double>(r.pos) / static_cast<double>(r.all);
    }
    void collectRules(UnionTree& tree, const std::vector<std::vector<int>>& levels);
    // Buckets of the rules not removed (confidences only where a search needs them).
    void indexRules(UnionTree& tree, bool withConfidence) const;
    void minimalityDrsa(UnionTree& tree) const;
    // Some rule of tree, other than self and not in excludedNode, not removed, with a confidence of at
    // least minConfidence, whose premise is implied by the premise given (count conditions), passes accept.
    template <class Accept>
    bool moreGeneralExists(const UnionTree& tree, const Cond* premise, int count, double minConfidence, int self,
                           int excludedNode, Accept&& accept) const;

    const TableHeader& header_;
    const ExampleList& examples_;
    const OmniSettings& settings_;
    const OmniProgress& progress_;
    Width width_;
    std::vector<Word> all_;  // the examples that take part
    int minStrength_ = 0;
};

void Inducer::buildLevel0(UnionTree& tree, const std::vector<int>& generators) {
    const size_t W = width_.words;
    Node root;
    std::vector<Word> temp;
    std::vector<int> order(static_cast<size_t>(width_.examples));
    for (const Attribute& attribute : header_.attributes) {
        if (!attribute.isCondition()) continue;
        const int a = attribute.position;
        const Relation relation = relationFor(attribute.preference, tree.direction);

        // Thresholds from the generating examples, weakest first; Equal keeps the order of arrival.
        std::vector<double> values;
        values.reserve(generators.size());
        for (int x : generators) {
            double v = value(x, a);
            if (!std::isnan(v)) values.push_back(v);
        }
        if (relation == Relation::Equal) {
            std::unordered_set<double> seen;
            std::vector<double> unique;
            for (double v : values)
                if (seen.insert(v).second) unique.push_back(v);
            values.swap(unique);
        } else {
            if (relation == Relation::AtLeast)
                std::sort(values.begin(), values.end());
            else
                std::sort(values.begin(), values.end(), std::greater<>());
            values.erase(std::unique(values.begin(), values.end()), values.end());
        }
        if (values.empty()) continue;

        // Covers: nested for AtLeast/AtMost, so they grow from the strictest threshold to the weakest.
        temp.assign(values.size() * W, 0);
        if (relation == Relation::Equal) {
            std::unordered_map<double, size_t> index;
            for (size_t i = 0; i < values.size(); ++i) index.emplace(values[i], i);
            for (int x = 0; x < width_.examples; ++x) {
                auto it = index.find(value(x, a));
                if (it != index.end()) setBit(temp.data() + it->second * W, x);
            }
        } else {
            order.clear();
            for (int x = 0; x < width_.examples; ++x)
                if (!std::isnan(value(x, a))) order.push_back(x);
            // Strictest example values first.
            if (relation == Relation::AtLeast)
                std::sort(order.begin(), order.end(), [&](int p, int q) { return value(p, a) > value(q, a); });
            else
                std::sort(order.begin(), order.end(), [&](int p, int q) { return value(p, a) < value(q, a); });
            std::vector<Word> running(W, 0);
            size_t next = 0;
            for (size_t i = values.size(); i-- > 0;) {
                Cond c{a, relation, values[i]};
                while (next < order.size()) {
                    double v = value(order[next], a);
                    bool satisfied = relation == Relation::AtLeast ? v >= c.value : v <= c.value;
                    if (!satisfied) break;
                    setBit(running.data(), order[next]);
                    ++next;
                }
                std::copy(running.begin(), running.end(), temp.begin() + static_cast<long>(i * W));
            }
        }

        // Minimal strength, then the dominated candidates: a stricter threshold that covers as many
        // examples outside the reference set as the weaker one kept before it adds nothing.
        bool haveKept = false;
        int keptNegative = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            const Word* cover = temp.data() + i * W;
            int pos = countAnd(cover, tree.refSet.data(), W);
            if (pos < minStrength_) continue;
            int all = countAnd(cover, all_.data(), W);
            if (relation != Relation::Equal) {
                if (haveKept && all - pos == keptNegative) continue;
                haveKept = true;
                keptNegative = all - pos;
            }
            root.cands.push_back(Cand{static_cast<int>(tree.conds.size()), pos, all});
            tree.conds.push_back(Cond{a, relation, values[i]});
            tree.covers.insert(tree.covers.end(), cover, cover + W);
        }
    }
    tree.nodes.push_back(std::move(root));
}

void Inducer::prefixCover(const UnionTree& tree, int node, std::vector<Word>& out) const {
    out = all_;
    for (int n = node; n >= 0 && tree.nodes[static_cast<size_t>(n)].lastCond >= 0;
         n = tree.nodes[static_cast<size_t>(n)].parent) {
        const Word* c = tree.cover(tree.nodes[static_cast<size_t>(n)].lastCond, width_.words);
        for (size_t i = 0; i < width_.words; ++i) out[i] &= c[i];
    }
}

// Extends every inconsistent rule of the node by the node's candidates on later attributes. On the
// last level the new nodes are pruned at once (nothing extends them), which for DRSA lets each
// attribute's nested candidates be searched instead of swept.
void Inducer::join(UnionTree& tree, int nodeIndex, bool lastLevel, std::vector<int>& nextLevel) {
    const size_t W = width_.words;
    std::vector<Word> prefix, rule(W), ruleRef(W);
    prefixCover(tree, nodeIndex, prefix);
    // Copy: new nodes are appended to tree.nodes while this node's candidates are read.
    const std::vector<Cand> cands = tree.nodes[static_cast<size_t>(nodeIndex)].cands;
    const int level = tree.nodes[static_cast<size_t>(nodeIndex)].level;

    // Groups of candidates on one attribute: [groupStart[g], groupStart[g + 1]).
    std::vector<size_t> groupStart;
    for (size_t i = 0; i < cands.size(); ++i)
        if (i == 0 || tree.conds[static_cast<size_t>(cands[i].cond)].attribute !=
                          tree.conds[static_cast<size_t>(cands[i - 1].cond)].attribute)
            groupStart.push_back(i);
    groupStart.push_back(cands.size());

    auto evaluate = [&](const Cand& c, int& pos, int& all) {
        const Word* cover = tree.cover(c.cond, W);
        pos = countAnd(ruleRef.data(), cover, W);
        all = countAnd(rule.data(), cover, W);
    };

    size_t group = 0;
    for (size_t i = 0; i < cands.size(); ++i) {
        while (groupStart[group + 1] <= i) ++group;
        const Cand& ci = cands[i];
        if (ci.pos >= ci.all) continue;  // consistent (or covering nothing): not extended
        const Word* cover = tree.cover(ci.cond, W);
        for (size_t w = 0; w < W; ++w) {
            rule[w] = prefix[w] & cover[w];
            ruleRef[w] = rule[w] & tree.refSet[w];
        }
        Node child;
        child.parent = nodeIndex;
        child.lastCond = ci.cond;
        child.level = level + 1;
        for (size_t g = group + 1; g + 1 < groupStart.size(); ++g) {
            const size_t begin = groupStart[g], end = groupStart[g + 1];
            const bool equal = tree.conds[static_cast<size_t>(cands[begin].cond)].relation == Relation::Equal;
            if (lastLevel && drsa() && !equal) {
                // Covers shrink along the group, so the negative count falls: only the first candidate
                // that covers no negative example survives the dominance test and the pruning.
                size_t lo = begin, hi = end;
                while (lo < hi) {
                    size_t mid = lo + (hi - lo) / 2;
                    int pos, all;
                    evaluate(cands[mid], pos, all);
                    if (all == pos)
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                if (lo == end) continue;
                int pos, all;
                evaluate(cands[lo], pos, all);
                if (pos >= minStrength_ && keptByPrune(pos, all)) child.cands.push_back(Cand{cands[lo].cond, pos, all});
                continue;
            }
            bool haveKept = false;
            int keptNegative = 0;
            for (size_t j = begin; j < end; ++j) {
                int pos, all;
                evaluate(cands[j], pos, all);
                if (pos < minStrength_) {
                    if (equal) continue;
                    break;  // the rest of the group covers even less
                }
                if (!equal) {
                    if (haveKept && all - pos == keptNegative) continue;
                    haveKept = true;
                    keptNegative = all - pos;
                }
                if (lastLevel && !keptByPrune(pos, all)) continue;
                child.cands.push_back(Cand{cands[j].cond, pos, all});
            }
        }
        if (!child.cands.empty()) {
            nextLevel.push_back(static_cast<int>(tree.nodes.size()));
            tree.nodes.push_back(std::move(child));
        }
    }
}

void Inducer::collectRules(UnionTree& tree, const std::vector<std::vector<int>>& levels) {
    const size_t W = width_.words;
    std::vector<Word> prefix;
    std::vector<Cond> chain;
    for (const std::vector<int>& level : levels) {
        for (int nodeIndex : level) {
            const Node& node = tree.nodes[static_cast<size_t>(nodeIndex)];
            if (node.cands.empty()) continue;
            chain.clear();
            for (int n = nodeIndex; n >= 0 && tree.nodes[static_cast<size_t>(n)].lastCond >= 0;
                 n = tree.nodes[static_cast<size_t>(n)].parent)
                chain.push_back(tree.conds[static_cast<size_t>(tree.nodes[static_cast<size_t>(n)].lastCond)]);
            std::reverse(chain.begin(), chain.end());
            prefixCover(tree, nodeIndex, prefix);
            for (const Cand& c : node.cands) {
                TreeRule r{};
                r.node = nodeIndex;
                r.level = node.level;
                r.condBegin = tree.premises.size();
                r.condCount = static_cast<int>(chain.size()) + 1;
                r.pos = c.pos;
                r.all = c.all;
                const Word* cover = tree.cover(c.cond, W);
                int members = 0;
                for (size_t w = 0; w < W; ++w) members += std::popcount(prefix[w] & cover[w] & tree.membersSet[w]);
                r.members = members;
                tree.premises.insert(tree.premises.end(), chain.begin(), chain.end());
                tree.premises.push_back(tree.conds[static_cast<size_t>(c.cond)]);
                tree.rules.push_back(r);
            }
        }
    }
    // The tree itself is no longer needed. DRSA's minimality compares premises only.
    std::vector<Node>().swap(tree.nodes);
    indexRules(tree, !drsa());
}

void Inducer::indexRules(UnionTree& tree, bool withConfidence) const {
    tree.buckets.clear();
    for (size_t index = 0; index < tree.rules.size(); ++index) {
        const TreeRule& r = tree.rules[index];
        if (r.removed) continue;
        tree.buckets[attributeKey(&tree.premises[r.condBegin], r.condCount)].rules.push_back(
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

void Inducer::build(UnionTree& tree, int percent) {
    if (progress_) progress_(percent);
    if (settings_.maximalLength < 1) return;
    const ClassUnion& u = *tree.source;
    const bool certain = !drsa() || settings_.ruleType == RuleType::Certain;
    const std::vector<int>& generators = certain ? u.lower : u.upper;
    const std::vector<int>& reference = !drsa() ? u.members : generators;

    tree.membersSet = setOf(u.members);
    tree.refSet = setOf(reference);
    std::vector<Word> seen(width_.words, 0);
    for (int x : reference)
        if (!testBit(seen.data(), x)) {
            setBit(seen.data(), x);
            tree.refOrder.push_back(x);
        }
    minStrength_ = minimalStrength(static_cast<int>(u.members.size()), settings_.relativeStrength);

    buildLevel0(tree, generators);
    std::vector<std::vector<int>> levels{{0}};
    for (size_t k = 0; !levels[k].empty() && static_cast<long long>(k) + 2 <= settings_.maximalLength; ++k) {
        const bool last = static_cast<long long>(k) + 3 > settings_.maximalLength;
        std::vector<int> next;
        for (int nodeIndex : levels[k]) {
            join(tree, nodeIndex, last, next);
            if (progress_) progress_(percent);
        }
        // Prune level k: only consistent rules remain (VC-DRSA: rules reaching the consistency level).
        for (int nodeIndex : levels[k]) {
            std::vector<Cand>& cands = tree.nodes[static_cast<size_t>(nodeIndex)].cands;
            std::erase_if(cands, [&](const Cand& c) { return !keptByPrune(c.pos, c.all); });
            cands.shrink_to_fit();
        }
        levels.push_back(std::move(next));
    }
    // The last level built: its new nodes were pruned while joined, except level 0 when nothing was joined.
    if (levels.size() == 1) {
        std::vector<Cand>& cands = tree.nodes[0].cands;
        std::erase_if(cands, [&](const Cand& c) { return !keptByPrune(c.pos, c.all); });
    }
    collectRules(tree, levels);
    minimalityWithinUnion(tree);
    // What is left of the union is its rules; the candidate covers go.
    std::vector<Word>().swap(tree.covers);
    std::vector<Cond>().swap(tree.conds);
    std::vector<Word>().swap(tree.membersSet);
    std::vector<Word>().swap(tree.refSet);
}

template <class Accept>
bool Inducer::moreGeneralExists(const UnionTree& tree, const Cond* premise, int count, double minConfidence,
                                int self, int excludedNode, Accept&& accept) const {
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
                const Cond& r = tree.premises[b.condBegin + static_cast<size_t>(j)];
                general = std::any_of(premise, premise + count, [&](const Cond& q) { return implies(q, r); });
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
            auto found = tree.buckets.find(attributeKey(premise, count, mask));
            if (found == tree.buckets.end()) continue;
            const Bucket& bucket = found->second;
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

// Levels ascending, nodes, candidates in order; a removed rule removes no other.
void Inducer::minimalityWithinUnion(UnionTree& tree) {
    if (drsa())
        minimalityDrsa(tree);
    else
        minimalityByConfidence(tree);
    // Only the rules left take part in the cross-union filter: drop the others.
    std::vector<TreeRule> kept;
    std::vector<Cond> premises;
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

// In DRSA a more general rule covers a superset, so its strength is never smaller, and no more general
// rule can share a node (the dominance test leaves one consistent candidate per attribute in a node).
// A rule is therefore removed exactly when some other rule of the union is more general, whatever the
// order of removals: the most general rules above it are never removed themselves. So a bucket only
// needs its minimal elements.
void Inducer::minimalityDrsa(UnionTree& tree) const {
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
        const Cond* premise = &tree.premises[a.condBegin];
        const int count = a.condCount;
        if (count > 12) {
            // Too many subsets to enumerate: test every shorter rule.
            for (const TreeRule& b : tree.rules) {
                if (b.condCount >= count) continue;
                bool general = true;
                for (int j = 0; j < b.condCount && general; ++j) {
                    const Cond& r = tree.premises[b.condBegin + static_cast<size_t>(j)];
                    general = std::any_of(premise, premise + count, [&](const Cond& q) { return implies(q, r); });
                }
                if ((a.removed = general)) break;
            }
            continue;
        }
        const unsigned full = (1u << count) - 1;
        for (unsigned mask = 1; mask < full && !a.removed; ++mask) {
            auto found = tree.buckets.find(attributeKey(premise, count, mask));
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

void Inducer::minimalityByConfidence(UnionTree& tree) {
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

void Inducer::crossUnionFilter(std::vector<UnionTree>& trees) {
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

void Inducer::appendRules(const UnionTree& tree, RuleList& out) const {
    const Attribute* decision = header_.decisionAttribute();
    const size_t W = width_.words;
    std::vector<Word> cover(W);
    for (const TreeRule& r : tree.rules) {
        if (r.removed) continue;
        DecisionRule rule;
        std::fill(cover.begin(), cover.end(), ~Word{0});
        for (int i = 0; i < r.condCount; ++i) {
            const Cond& c = tree.premises[r.condBegin + static_cast<size_t>(i)];
            rule.conditions.push_back(
                Condition{&header_.attributes[static_cast<size_t>(c.attribute)], c.relation, c.value});
        }
        for (int x = 0; x < width_.examples; ++x) {
            if (!testBit(all_.data(), x)) continue;
            bool covered = true;
            for (int i = 0; i < r.condCount && covered; ++i) {
                const Cond& c = tree.premises[r.condBegin + static_cast<size_t>(i)];
                double v = value(x, c.attribute);
                covered = c.relation == Relation::AtLeast ? v >= c.value
                          : c.relation == Relation::AtMost ? v <= c.value
                                                           : v == c.value;
            }
            if (covered) rule.covered.push_back(x);
        }
        std::vector<Word> coveredSet = setOf(rule.covered);
        for (auto it = tree.refOrder.rbegin(); it != tree.refOrder.rend(); ++it)
            if (testBit(coveredSet.data(), *it)) rule.positive.push_back(*it);
        rule.conclusion.attribute = decision;
        rule.conclusion.className = decision->values[static_cast<size_t>(tree.classIndex)];
        rule.conclusion.direction = tree.direction;
        rule.strength = static_cast<int>(rule.positive.size());
        rule.confidence = rule.covered.empty() ? -1.0
                                               : static_cast<double>(rule.positive.size()) /
                                                     static_cast<double>(rule.covered.size());
        out.push_back(std::move(rule));
    }
}

}  // namespace

RuleList induceAllRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                        const std::vector<int>& classIndex, const OmniSettings& settings,
                        const OmniProgress& progress) {
    Inducer inducer(header, examples, settings, progress);
    const int n = static_cast<int>(unions.size());
    std::vector<UnionTree> trees(unions.size());
    for (int i = 0; i < n; ++i) {
        trees[static_cast<size_t>(i)].source = &unions[static_cast<size_t>(i)];
        trees[static_cast<size_t>(i)].classIndex = classIndex[static_cast<size_t>(i)];
        trees[static_cast<size_t>(i)].direction = unions[static_cast<size_t>(i)].direction;
    }
    // The downward unions from the first, then the upward ones from the last; the share of unions
    // already started is shown in the same order.
    for (int i = 0; i < n / 2; ++i) inducer.build(trees[static_cast<size_t>(i)], 100 * i / n);
    for (int i = n - 1; i >= n / 2; --i)
        inducer.build(trees[static_cast<size_t>(i)], (3 * n / 2 - i - 1) * 100 / n);
    inducer.crossUnionFilter(trees);
    RuleList rules;
    for (const UnionTree& tree : trees) inducer.appendRules(tree, rules);
    return rules;
}

}  // namespace tessel
