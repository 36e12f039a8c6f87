// The induction against a literal, slow rendering of the algorithm (example lists scanned one by one,
// every candidate swept, every pair of rules compared) on many small random tables: the bitsets, the
// nested-cover search and the subset index must not change a single rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/omnirule/omnirule_induction.h"
#include "testsupport/rule_tables.h"

namespace tessel {
namespace {

// Attribute position, relation and threshold. The defaulted == compares all three and is used to
// drop duplicate candidates.
struct RCond {
    int attribute;
    Relation relation;
    double value;
    bool operator==(const RCond&) const = default;
};

// The inputs induceAllRules takes, kept together so the reference and the program see the same
// table.
struct Table {
    TableHeader header;
    ExampleList examples;
    UnionList unions;
    std::vector<int> classIndex;
};

// x and a are 0-based example and attribute positions.
double valueOf(const Table& t, int x, int a) {
    return t.examples.examples[static_cast<size_t>(x)].values[static_cast<size_t>(a)].number;
}

bool satisfies(const Table& t, int x, const RCond& c) {
    double v = valueOf(t, x, c.attribute);
    switch (c.relation) {
        case Relation::AtLeast: return v >= c.value;
        case Relation::AtMost: return v <= c.value;
        case Relation::Equal: return v == c.value;
    }
    // Reached only by a relation outside the three listed.
    return false;
}

// Counts the examples of set that satisfy every condition; an empty premise counts the whole set.
int countIn(const Table& t, const std::vector<RCond>& premise, const std::vector<int>& set) {
    int n = 0;
    for (int x : set) {
        bool all = true;
        for (const RCond& c : premise) all = all && satisfies(t, x, c);
        n += all;
    }
    return n;
}

// Within one attribute: is q stricter than r (AtLeast: larger; AtMost: smaller)?
bool stricter(const RCond& q, const RCond& r) {
    return q.relation == Relation::AtLeast ? q.value > r.value : q.value < r.value;
}

// q implies r when both share attribute and relation and q is at least as strict, so every example
// satisfying q also satisfies r.
bool implies(const RCond& q, const RCond& r) {
    if (q.attribute != r.attribute || q.relation != r.relation) return false;
    if (q.relation == Relation::Equal) return q.value == r.value;
    return q == r || stricter(q, r);
}

// b is more general when each of its conditions is implied by one of a's, so b covers everything a
// covers; an empty b is more general than any premise.
bool moreGeneral(const std::vector<RCond>& b, const std::vector<RCond>& a) {
    for (const RCond& r : b)
        if (std::none_of(a.begin(), a.end(), [&](const RCond& q) { return implies(q, r); })) return false;
    return true;
}

// Every rule of a node is its premise plus one candidate; candidates also seed the node's
// children.
struct RNode {
    std::vector<RCond> premise;
    std::vector<RCond> cands;
};

// Rules of one node never remove each other in the minimality pass; node tells them apart.
struct RRule {
    size_t unionIndex;
    int level;
    int node;  // unique per union
    std::vector<RCond> premise;
    bool removed = false;
};

// universe is filled by run before any unionRules call, and all() counts over it, so calling
// unionRules directly would count nothing.
struct Reference {
    const Table& t;
    OmniSettings s;
    std::vector<int> universe;

    bool vc() const { return s.model == OmniModel::VcDrsa; }

    // VC-DRSA and certain rules generate conditions from the lower approximation, possible rules
    // from the upper. Positive counts use the union itself under VC-DRSA, otherwise the generating
    // set.
    std::vector<RRule> unionRules(size_t ui) {
        const ClassUnion& u = t.unions[ui];
        const bool certain = vc() || s.ruleType == RuleType::Certain;
        const std::vector<int>& gen = certain ? u.lower : u.upper;
        const std::vector<int>& ref = vc() ? u.members : gen;
        const int minStrength = minimalStrength(static_cast<int>(u.members.size()), s.relativeStrength);
        const UnionDirection direction = u.direction;
        auto pos = [&](const std::vector<RCond>& p) { return countIn(t, p, ref); };
        auto all = [&](const std::vector<RCond>& p) { return countIn(t, p, universe); };
        auto with = [](std::vector<RCond> p, const RCond& c) {
            p.push_back(c);
            return p;
        };
        // Candidates run weakest to strictest. A stricter candidate is dropped when it covers
        // exactly as many examples outside the reference set as the one kept before it on the same
        // attribute; Equal candidates are never merged.
        auto dominance = [&](RNode& node) {
            std::vector<RCond> kept;
            for (const RCond& c : node.cands) {
                if (!kept.empty() && c.relation != Relation::Equal && kept.back().relation != Relation::Equal &&
                    kept.back().attribute == c.attribute) {
                    auto pk = with(node.premise, kept.back()), pc = with(node.premise, c);
                    if (all(pc) - pos(pc) == all(pk) - pos(pk)) continue;
                }
                kept.push_back(c);
            }
            node.cands = kept;
        };
        // DRSA keeps a premise that covers something, all of it inside the reference set. VC-DRSA
        // needs confidence ps/as at or above the level: 4 of 5 meets 0.8.
        auto keep = [&](const std::vector<RCond>& p) {
            int ps = pos(p), as = all(p);
            if (!vc()) return ps > 0 && as > 0 && as == ps;
            return as > 0 && s.consistencyLevel <= static_cast<double>(ps) / static_cast<double>(as);
        };
        std::vector<RRule> out;
        // A maximal length of 0 or below yields no rules, as the "0" length case expects.
        if (s.maximalLength < 1) return out;

        // Level 0: insertion in attribute order, weakest to strictest, Equal in order of arrival.
        RNode root;
        // One candidate per distinct value among the generating examples. The relation follows the
        // attribute's preference and the union's direction.
        for (const Attribute& a : t.header.attributes) {
            if (!a.isCondition()) continue;
            Relation r = relationFor(a.preference, direction);
            for (int x : gen) {
                RCond c{a.position, r, valueOf(t, x, a.position)};
                if (std::find(root.cands.begin(), root.cands.end(), c) != root.cands.end()) continue;
                // Passes earlier attributes and same-attribute candidates not stricter than c.
                // With AtLeast 1 and 3 present, AtLeast 2 stops before 3, giving 1, 2, 3; Equal
                // candidates go to the end of their attribute.
                auto at = root.cands.begin();
                while (at != root.cands.end() &&
                       (at->attribute < c.attribute ||
                        (at->attribute == c.attribute && (r == Relation::Equal || !stricter(*at, c)))))
                    ++at;
                root.cands.insert(at, c);
            }
        }
        // Candidates too weak alone are dropped before dominance, so they cannot serve as the kept
        // one it compares against.
        std::erase_if(root.cands, [&](const RCond& c) { return pos({c}) < minStrength; });
        dominance(root);

        // levels[k] holds the nodes whose premise has k conditions, so their rules have k + 1.
        std::vector<std::vector<RNode>> levels{{root}};
        // Stops when a level is empty or when its children's rules, with k + 2 conditions, would
        // exceed the maximal length.
        for (size_t k = 0; !levels[k].empty() && static_cast<int>(k) + 2 <= s.maximalLength; ++k) {
            std::vector<RNode> next;
            for (const RNode& node : levels[k]) {
                for (size_t i = 0; i < node.cands.size(); ++i) {
                    auto ei = with(node.premise, node.cands[i]);
                    // An extension that already covers nothing outside the reference set gets no
                    // child; any longer rule would contain it.
                    if (pos(ei) >= all(ei)) continue;
                    RNode child{ei, {}};
                    // Only later attributes may join, so each set of attributes is visited once. A
                    // candidate joins only if the combined premise still reaches the minimal
                    // strength.
                    for (size_t j = 0; j < node.cands.size(); ++j)
                        if (node.cands[j].attribute > node.cands[i].attribute &&
                            pos(with(ei, node.cands[j])) >= minStrength)
                            child.cands.push_back(node.cands[j]);
                    if (child.cands.empty()) continue;
                    dominance(child);
                    next.push_back(child);
                }
            }
            // The filter runs only after the children are built, because children grow from
            // inconsistent extensions that keep would remove.
            for (RNode& node : levels[k]) std::erase_if(node.cands, [&](const RCond& c) { return !keep(with(node.premise, c)); });
            levels.push_back(next);
        }
        // The loop never filters its last level, so that is done here.
        for (RNode& node : levels.back()) std::erase_if(node.cands, [&](const RCond& c) { return !keep(with(node.premise, c)); });

        // Nodes left with no candidates still take a number, which keeps ids unique within the
        // union.
        int nodeId = 0;
        for (size_t k = 0; k < levels.size(); ++k)
            for (const RNode& node : levels[k]) {
                for (const RCond& c : node.cands) out.push_back(RRule{ui, static_cast<int>(k), nodeId, with(node.premise, c)});
                ++nodeId;
            }
        // Confidence under VC-DRSA, positive count under DRSA; all is non-zero because keep
        // demanded it.
        auto measure = [&](const RRule& r) {
            return vc() ? static_cast<double>(pos(r.premise)) / all(r.premise) : static_cast<double>(pos(r.premise));
        };
        // Level-0 rules always stay. A longer rule goes when an earlier-kept rule from another
        // node, no longer than it, is more general and measures at least as high.
        for (RRule& a : out) {
            if (a.level < 1) continue;
            for (const RRule& b : out) {
                if (&a == &b || b.removed || b.node == a.node || b.level > a.level) continue;
                if (moreGeneral(b.premise, a.premise) && measure(b) >= measure(a)) {
                    a.removed = true;
                    break;
                }
            }
        }
        std::erase_if(out, [](const RRule& r) { return r.removed; });
        return out;
    }

    // Across unions of one direction, a rule goes when a rule of a stronger union (higher class
    // index upward, lower downward), no longer than it, is more general with confidence at least
    // as high. Confidence here always uses the union's members.
    std::vector<RRule> run() {
        for (int x = 0; x < static_cast<int>(t.examples.examples.size()); ++x) universe.push_back(x);
        std::vector<std::vector<RRule>> perUnion;
        for (size_t i = 0; i < t.unions.size(); ++i) perUnion.push_back(unionRules(i));
        auto confidence = [&](const RRule& r) {
            return static_cast<double>(countIn(t, r.premise, t.unions[r.unionIndex].members)) /
                   static_cast<double>(countIn(t, r.premise, universe));
        };
        std::vector<std::vector<char>> removed(perUnion.size());
        for (size_t i = 0; i < perUnion.size(); ++i) removed[i].assign(perUnion[i].size(), 0);
        for (size_t i = 0; i < perUnion.size(); ++i) {
            const ClassUnion& u = t.unions[i];
            for (size_t ai = 0; ai < perUnion[i].size(); ++ai) {
                const RRule& a = perUnion[i][ai];
                for (size_t j = 0; j < perUnion.size() && !removed[i][ai]; ++j) {
                    const ClassUnion& v = t.unions[j];
                    if (j == i || v.direction != u.direction) continue;
                    bool stronger = u.direction == UnionDirection::Upward ? t.classIndex[j] > t.classIndex[i] : t.classIndex[j] < t.classIndex[i];
                    if (!stronger) continue;
                    for (size_t bi = 0; bi < perUnion[j].size(); ++bi) {
                        const RRule& b = perUnion[j][bi];
                        if (removed[j][bi] || b.level > a.level) continue;
                        if (moreGeneral(b.premise, a.premise) && confidence(b) >= confidence(a)) {
                            removed[i][ai] = 1;
                            break;
                        }
                    }
                }
            }
        }
        // Rules stay grouped union by union in induction order, which the test compares index by
        // index.
        std::vector<RRule> all;
        for (size_t i = 0; i < perUnion.size(); ++i)
            for (size_t r = 0; r < perUnion[i].size(); ++r)
                if (!removed[i][r]) all.push_back(perUnion[i][r]);
        return all;
    }
};

// A random table with few distinct values (many ties), criteria of every preference, and the
// dominance-based approximations of its unions (all downward unions, then all upward ones).
Table randomTable(std::mt19937& rng, int examples, int attributes, int classes) {
    // Distinct values are few, so ties are common.
    Table t;
    std::uniform_int_distribution<int> small(0, 3);
    t.header = test::randomCriteriaHeader(rng, attributes, classes, AttributeKind::Integer);
    // Values loosely follow the class so that rules exist.
    t.examples = test::randomClassExamples(rng, t.header, examples, classes,
                                           [&](int c, int) { return std::clamp(c + small(rng) - 1, 0, 4); });
    t.unions = test::dominanceUnions(t.header, t.examples, attributes, classes, &t.classIndex);
    return t;
}

// Premises are compared as text so a mismatch prints readably; to_string prints six decimals.
std::string describe(const std::vector<RCond>& premise) {
    std::string s;
    for (const RCond& c : premise)
        s += "(A" + std::to_string(c.attribute) + relationText(c.relation) + std::to_string(c.value) + ")";
    return s;
}

TEST(OmniruleReference, EveryModelAgreesWithTheLiteralAlgorithm) {
    // A fixed seed makes every failure reproducible.
    std::mt19937 rng(20261213);
    struct Setting {
        OmniModel model;
        RuleType type;
        double level;
        int length;
        double strength;
    };
    const std::vector<Setting> settings = {
        {OmniModel::Drsa, RuleType::Certain, 1, 1, 0},   {OmniModel::Drsa, RuleType::Certain, 1, 2, 0},
        {OmniModel::Drsa, RuleType::Certain, 1, 3, 10},  {OmniModel::Drsa, RuleType::Certain, 1, 4, 0},
        {OmniModel::Drsa, RuleType::Possible, 1, 3, 5},  {OmniModel::VcDrsa, RuleType::Certain, 0.7, 2, 0},
        {OmniModel::VcDrsa, RuleType::Certain, 0.8, 3, 10}, {OmniModel::Drsa, RuleType::Certain, 1, 0, 0},
        {OmniModel::Drsa, RuleType::Certain, 1, 3, 100},
    };
    int compared = 0, nonEmpty = 0;
    for (int round = 0; round < 40; ++round) {
        // Sizes cycle over 10 to 24 examples, 2 to 5 attributes and 2 to 4 classes.
        Table t = randomTable(rng, 10 + round % 15, 2 + round % 4, 2 + round % 3);
        for (const Setting& st : settings) {
            OmniSettings s{st.model, st.type, st.level, st.length, st.strength};
            // universe starts empty; run fills it.
            Reference ref{t, s, {}};
            std::vector<RRule> expected = ref.run();
            // nullptr asks for no progress reports.
            RuleList got = induceAllRules(t.header, t.examples, t.unions, t.classIndex, s, nullptr);
            std::string context = "round " + std::to_string(round) + " model " + std::to_string(static_cast<int>(st.model)) +
                                  " length " + std::to_string(st.length);
            ASSERT_EQ(got.size(), expected.size()) << context;
            for (size_t i = 0; i < got.size(); ++i) {
                std::vector<RCond> premise;
                for (const Condition& c : got[i].conditions) premise.push_back({c.attribute->position, c.relation, c.value});
                const ClassUnion& u = t.unions[expected[i].unionIndex];
                EXPECT_EQ(describe(premise), describe(expected[i].premise)) << context << " rule " << i;
                EXPECT_EQ(got[i].conclusion.direction, u.direction);
                // The expected name is "k" followed by the union's class index.
                EXPECT_EQ(got[i].conclusion.className, "k" + std::to_string(t.classIndex[expected[i].unionIndex]));
            }
            ++compared;
            nonEmpty += !got.empty();
        }
    }
    // More than half of the comparisons must involve rules, so the agreement is not met by empty
    // lists alone.
    EXPECT_GT(nonEmpty, compared / 2);
}

}  // namespace
}  // namespace tessel
