/*
 * Induces, for each cumulated union, every rule up to the maximal length. A level-0 node holds
 * candidate conditions from the union's generating examples, and each later level extends the
 * inconsistent rules of the level before by one condition on a later attribute. Each level is
 * pruned to consistent rules (DRSA) or rules reaching the consistency level (VC-DRSA). Example
 * sets are bit rows, and each condition's cover is kept in the tree, so counts are AND-popcounts.
 * The rules are then flattened, made minimal within the union, filtered across unions, and emitted
 * with covers recounted from the example values.
 */
#include "rules/omnirule/omnirule_induction.h"

#include "rules/omnirule/minimal_rules.h"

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

// Example: 7 members at 50% gives 3.5, truncated to 3; NaN gives 0, and values beyond the int
// range are clamped to its ends.
int minimalStrength(int unionSize, double relativeStrength) {
    double value = static_cast<double>(unionSize) * relativeStrength / 100.0;
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);  // truncation toward zero
}

// Matches the union name against the decision's values letter by letter, ignoring case, and
// returns the first matching value's index, or -1 when none matches.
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

using namespace omnirule;

namespace {

// Holds what every union of one run shares: the example width and the set of active examples.
// minStrength_ is set anew by each build.
class Inducer {
public:
    Inducer(const TableHeader& header, const ExampleList& examples, const OmniSettings& settings,
            const OmniProgress& progress)
        : header_(header), examples_(examples), settings_(settings), progress_(progress) {
        width_.examples = static_cast<int>(examples.examples.size());
        width_.words = bits::wordsFor(static_cast<size_t>(width_.examples));
        // U is the active examples: one with "?" is in no set and no count; it only keeps its position.
        all_.assign(width_.words, 0);
        for (int x = 0; x < width_.examples; ++x)
            if (examples.examples[static_cast<size_t>(x)].active) bits::set(all_.data(), x);
    }

    void build(UnionTree& tree, int percent);
    void appendRules(const UnionTree& tree, RuleList& out) const;

private:
    bool drsa() const { return settings_.model == OmniModel::Drsa; }
    double value(int example, int attribute) const {
        return examples_.examples[static_cast<size_t>(example)].values[static_cast<size_t>(attribute)].number;
    }
    std::vector<Word> setOf(const std::vector<int>& positions) const {
        std::vector<Word> row(width_.words, 0);
        for (int p : positions) bits::set(row.data(), p);
        return row;
    }
    void buildLevel0(UnionTree& tree, const std::vector<int>& generators);
    void prefixCover(const UnionTree& tree, int node, std::vector<Word>& out) const;
    void join(UnionTree& tree, int nodeIndex, bool lastLevel, std::vector<int>& nextLevel);
    // DRSA keeps a rule only when it covers at least one example and every covered example is in
    // the reference set. VC-DRSA keeps it when pos/all reaches the consistency level: with level
    // 0.8, pos 4 of all 5 is kept and 3 of 4 is not.
    bool keptByPrune(int pos, int all) const {
        if (drsa()) return pos > 0 && all > 0 && all == pos;
        return all > 0 && settings_.consistencyLevel <= static_cast<double>(pos) / static_cast<double>(all);
    }
    void collectRules(UnionTree& tree, const std::vector<std::vector<int>>& levels);

    const TableHeader& header_;
    const ExampleList& examples_;
    const OmniSettings& settings_;
    const OmniProgress& progress_;
    Width width_;
    std::vector<Word> all_;  // the examples that take part
    int minStrength_ = 0;
};

// Per condition attribute, takes the thresholds seen among the generating examples, computes each
// threshold's cover, and keeps the candidates with enough strength that no weaker kept threshold
// dominates. Their order is attribute by attribute, weakest threshold first, and join relies on
// it.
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
            // AtLeast thresholds ascend and AtMost thresholds descend, so in both cases the list
            // runs from the weakest condition to the strictest.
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
                if (it != index.end()) bits::set(temp.data() + it->second * W, x);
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
            // Walks the thresholds from the strictest to the weakest, adding examples to running
            // as the threshold loosens. With AtLeast values 1, 3 and 5, threshold 5 gets the
            // examples with values of at least 5, and threshold 3 adds those between 3 and 5. Each
            // cover is therefore a superset of the next stricter one.
            for (size_t i = values.size(); i-- > 0;) {
                CandidateCondition c{a, relation, values[i]};
                while (next < order.size()) {
                    double v = value(order[next], a);
                    bool satisfied = relation == Relation::AtLeast ? v >= c.value : v <= c.value;
                    if (!satisfied) break;
                    bits::set(running.data(), order[next]);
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
            // The cover may hold inactive examples, but all is counted against all_ and pos
            // against the reference set, so those examples do not count.
            int pos = bits::countAnd(cover, tree.refSet.data(), W);
            if (pos < minStrength_) continue;
            int all = bits::countAnd(cover, all_.data(), W);
            if (relation != Relation::Equal) {
                // Example: thresholds 1, 2 and 3 with 4, 2 and 2 negatives keep 1 and 2 and drop
                // 3. Equal covers are disjoint, so they get no such test.
                if (haveKept && all - pos == keptNegative) continue;
                haveKept = true;
                keptNegative = all - pos;
            }
            // cond indexes tree.conds, and covers is pushed in the same order, so tree.cover(cond)
            // is the cover of that condition.
            root.cands.push_back(Candidate{static_cast<int>(tree.conds.size()), pos, all});
            tree.conds.push_back(CandidateCondition{a, relation, values[i]});
            tree.covers.push(cover);
        }
    }
    // The root becomes node 0, the only node with lastCond -1.
    tree.nodes.push_back(std::move(root));
}

// Intersects all_ with the cover of each condition on the path to the root, giving the active
// examples that satisfy the node's prefix. For the root it is all_ itself.
void Inducer::prefixCover(const UnionTree& tree, int node, std::vector<Word>& out) const {
    out = all_;
    for (int n = node; n >= 0 && tree.nodes[static_cast<size_t>(n)].lastCond >= 0;
         n = tree.nodes[static_cast<size_t>(n)].parent) {
        const Word* c = tree.cover(tree.nodes[static_cast<size_t>(n)].lastCond);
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
    const std::vector<Candidate> cands = tree.nodes[static_cast<size_t>(nodeIndex)].cands;
    const int level = tree.nodes[static_cast<size_t>(nodeIndex)].level;

    // Groups of candidates on one attribute: [groupStart[g], groupStart[g + 1]).
    std::vector<size_t> groupStart;
    // Candidates of one attribute are adjacent, because level 0 is built attribute by attribute
    // and children append groups in the same order.
    for (size_t i = 0; i < cands.size(); ++i)
        if (i == 0 || tree.conds[static_cast<size_t>(cands[i].cond)].attribute !=
                          tree.conds[static_cast<size_t>(cands[i - 1].cond)].attribute)
            groupStart.push_back(i);
    groupStart.push_back(cands.size());

    auto evaluate = [&](const Candidate& c, int& pos, int& all) {
        const Word* cover = tree.cover(c.cond);
        pos = bits::countAnd(ruleRef.data(), cover, W);
        all = bits::countAnd(rule.data(), cover, W);
    };

    size_t group = 0;
    for (size_t i = 0; i < cands.size(); ++i) {
        while (groupStart[group + 1] <= i) ++group;
        const Candidate& ci = cands[i];
        // Only rules that still cover examples outside the reference set are extended. A rule that
        // is already consistent gains nothing from another condition.
        if (ci.pos >= ci.all) continue;  // consistent (or covering nothing): not extended
        const Word* cover = tree.cover(ci.cond);
        // rule is the cover of the prefix plus this candidate, and ruleRef is its part in the
        // reference set. evaluate intersects both with each later candidate's cover.
        for (size_t w = 0; w < W; ++w) {
            rule[w] = prefix[w] & cover[w];
            ruleRef[w] = rule[w] & tree.refSet[w];
        }
        Node child;
        child.parent = nodeIndex;
        child.lastCond = ci.cond;
        child.level = level + 1;
        // Only later groups are joined, so a premise tests each attribute at most once, in the
        // order of the level-0 candidates.
        for (size_t g = group + 1; g + 1 < groupStart.size(); ++g) {
            const size_t begin = groupStart[g], end = groupStart[g + 1];
            const bool equal = tree.conds[static_cast<size_t>(cands[begin].cond)].relation == Relation::Equal;
            if (lastLevel && drsa() && !equal) {
                // Covers shrink along the group, so the negative count falls: only the first candidate
                // that covers no negative example survives the dominance test and the pruning.
                size_t lo = begin, hi = end;
                // Finds the first candidate whose cover is consistent. Example: in a group of four
                // where only the last two are consistent, lo ends at 2. When lo reaches end, no
                // candidate of the group is consistent and the group adds nothing.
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
                if (pos >= minStrength_ && keptByPrune(pos, all))
                    child.cands.push_back(Candidate{cands[lo].cond, pos, all});
                continue;
            }
            bool haveKept = false;
            int keptNegative = 0;
            for (size_t j = begin; j < end; ++j) {
                int pos, all;
                evaluate(cands[j], pos, all);
                // In a nested group each later cover is a subset, so pos can only fall and the
                // scan stops. Equal covers are disjoint, so the scan goes on.
                if (pos < minStrength_) {
                    if (equal) continue;
                    break;  // the rest of the group covers even less
                }
                if (!equal) {
                    if (haveKept && all - pos == keptNegative) continue;
                    haveKept = true;
                    keptNegative = all - pos;
                }
                // Before the last level no pruning happens here, because build prunes a level only
                // after joining it. The next level needs its inconsistent candidates as join
                // partners.
                if (lastLevel && !keptByPrune(pos, all)) continue;
                child.cands.push_back(Candidate{cands[j].cond, pos, all});
            }
        }
        // A child with no candidates is dropped. Otherwise its index in tree.nodes is recorded for
        // the next level.
        if (!child.cands.empty()) {
            nextLevel.push_back(static_cast<int>(tree.nodes.size()));
            tree.nodes.push_back(std::move(child));
        }
    }
}

// Turns the nodes into rules level by level in node and candidate order. Each rule's premise is
// the conditions on the path from the root to the node, in root-first order, followed by the
// candidate's condition. members counts the covered union members for the confidence used across
// unions.
void Inducer::collectRules(UnionTree& tree, const std::vector<std::vector<int>>& levels) {
    const size_t W = width_.words;
    std::vector<Word> prefix;
    std::vector<CandidateCondition> chain;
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
            for (const Candidate& c : node.cands) {
                TreeRule r{};
                r.node = nodeIndex;
                r.level = node.level;
                r.condBegin = tree.premises.size();
                r.condCount = static_cast<int>(chain.size()) + 1;
                r.pos = c.pos;
                r.all = c.all;
                const Word* cover = tree.cover(c.cond);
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

// Uses the lower approximation as the generators for VC-DRSA and for DRSA certain rules, and the
// upper one for DRSA possible rules. The reference set is the union's members for VC-DRSA and the
// generators for DRSA. With a maximal length below 1, the tree stays without rules.
void Inducer::build(UnionTree& tree, int percent) {
    if (progress_) progress_(percent);
    if (settings_.maximalLength < 1) return;
    const ClassUnion& u = *tree.source;
    const bool certain = !drsa() || settings_.ruleType == RuleType::Certain;
    const std::vector<int>& generators = certain ? u.lower : u.upper;
    const std::vector<int>& reference = !drsa() ? u.members : generators;

    tree.covers = BitSetBlock(static_cast<size_t>(width_.examples));
    tree.membersSet = setOf(u.members);
    tree.refSet = setOf(reference);
    std::vector<Word> seen(width_.words, 0);
    // refOrder keeps the first occurrence of each reference example in file order. appendRules
    // lists positive examples from it after the covers are gone.
    for (int x : reference)
        if (!bits::test(seen.data(), x)) {
            bits::set(seen.data(), x);
            tree.refOrder.push_back(x);
        }
    minStrength_ = minimalStrength(static_cast<int>(u.members.size()), settings_.relativeStrength);

    buildLevel0(tree, generators);
    std::vector<std::vector<int>> levels{{0}};
    // Pass k builds level k + 1, whose rules have k + 2 conditions. With maximal length 3, pass 0
    // builds level 1, and pass 1 builds level 2 as the last level. The loop then stops, and it
    // stops early when a level produces no nodes.
    for (size_t k = 0; !levels[k].empty() && static_cast<long long>(k) + 2 <= settings_.maximalLength; ++k) {
        const bool last = static_cast<long long>(k) + 3 > settings_.maximalLength;
        std::vector<int> next;
        for (int nodeIndex : levels[k]) {
            join(tree, nodeIndex, last, next);
            if (progress_) progress_(percent);
        }
        // Prune level k: only consistent rules remain (VC-DRSA: rules reaching the consistency level).
        for (int nodeIndex : levels[k]) {
            std::vector<Candidate>& cands = tree.nodes[static_cast<size_t>(nodeIndex)].cands;
            std::erase_if(cands, [&](const Candidate& c) { return !keptByPrune(c.pos, c.all); });
            cands.shrink_to_fit();
        }
        levels.push_back(std::move(next));
    }
    // The last level built: its new nodes were pruned while joined, except level 0 when nothing was joined.
    if (levels.size() == 1) {
        std::vector<Candidate>& cands = tree.nodes[0].cands;
        std::erase_if(cands, [&](const Candidate& c) { return !keptByPrune(c.pos, c.all); });
    }
    collectRules(tree, levels);
    removeNonMinimalRules(tree, drsa());
    // What is left of the union is its rules; the candidate covers go.
    tree.covers = BitSetBlock();
    std::vector<CandidateCondition>().swap(tree.conds);
    std::vector<Word>().swap(tree.membersSet);
    std::vector<Word>().swap(tree.refSet);
}

// Recounts each remaining rule's covered examples from the values of the active examples, because
// the covers were freed in build. An example with a NaN value on a tested attribute is never
// covered, since every comparison with NaN is false.
void Inducer::appendRules(const UnionTree& tree, RuleList& out) const {
    const Attribute* decision = header_.decisionAttribute();
    const size_t W = width_.words;
    std::vector<Word> cover(W);
    for (const TreeRule& r : tree.rules) {
        if (r.removed) continue;
        DecisionRule rule;
        std::fill(cover.begin(), cover.end(), ~Word{0});
        for (int i = 0; i < r.condCount; ++i) {
            const CandidateCondition& c = tree.premises[r.condBegin + static_cast<size_t>(i)];
            rule.conditions.push_back(
                Condition{&header_.attributes[static_cast<size_t>(c.attribute)], c.relation, c.value});
        }
        for (int x = 0; x < width_.examples; ++x) {
            if (!bits::test(all_.data(), x)) continue;
            bool covered = true;
            for (int i = 0; i < r.condCount && covered; ++i) {
                const CandidateCondition& c = tree.premises[r.condBegin + static_cast<size_t>(i)];
                double v = value(x, c.attribute);
                covered = c.relation == Relation::AtLeast ? v >= c.value
                          : c.relation == Relation::AtMost ? v <= c.value
                                                           : v == c.value;
            }
            if (covered) rule.covered.push_back(x);
        }
        std::vector<Word> coveredSet = setOf(rule.covered);
        // The positive examples are the covered ones of the reference set, listed in reverse
        // refOrder.
        for (auto it = tree.refOrder.rbegin(); it != tree.refOrder.rend(); ++it)
            if (bits::test(coveredSet.data(), *it)) rule.positive.push_back(*it);
        rule.conclusion.attribute = decision;
        rule.conclusion.className = decision->values[static_cast<size_t>(tree.classIndex)];
        rule.conclusion.direction = tree.direction;
        // Strength is the number of positive examples and confidence is positive/covered. A rule
        // that covers nothing gets confidence -1 instead of a division by zero.
        rule.strength = static_cast<int>(rule.positive.size());
        rule.confidence = rule.covered.empty() ? -1.0
                                               : static_cast<double>(rule.positive.size()) /
                                                     static_cast<double>(rule.covered.size());
        out.push_back(std::move(rule));
    }
}

}  // namespace

// Builds one tree per union, with classIndex giving each union's decision class. The cross-union
// filter runs only after all trees are built, because it compares each rule with the rules other
// unions still keep.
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
    // Example with 4 unions: the downward half reports 0 and 25, then unions 3 and 2 report 50 and
    // 75. With no unions, neither loop runs and nothing is divided by n.
    for (int i = n - 1; i >= n / 2; --i)
        inducer.build(trees[static_cast<size_t>(i)], (3 * n / 2 - i - 1) * 100 / n);
    crossUnionFilter(trees);
    RuleList rules;
    for (const UnionTree& tree : trees) inducer.appendRules(tree, rules);
    return rules;
}

}  // namespace tessel
