// The induction against a literal, slow rendering of the sequential covering (example lists scanned
// one by one, every candidate evaluated on its own, every threshold tried while relaxing) on many
// small random tables: the per-attribute sweeps, the bitsets and the relax shortcut must not change
// a single rule, support or measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/mincover/mincover_induction.h"
#include "formats/rls/rls_writer.h"
#include "testsupport/rule_tables.h"

namespace tessel {
namespace {

using Table = test::UnionTable;

// Reads attribute a of example x as a number, where a is the attribute's position in the example's
// value list, as the candidates store it.
double valueOf(const Table& t, int x, int a) {
    return t.examples.examples[static_cast<size_t>(x)].values[static_cast<size_t>(a)].number;
}

// One rule condition: the attribute position, the relation from relationFor, and a threshold
// always taken from some example's value.
struct LCond {
    int attribute;
    Relation relation;
    double value;
};

// Equal compares exactly, and zero equals minus zero, so both texts of zero meet the same
// thresholds.
bool satisfies(const Table& t, int x, const LCond& c) {
    const double v = valueOf(t, x, c.attribute);
    switch (c.relation) {
        case Relation::AtLeast: return v >= c.value;
        case Relation::AtMost: return v <= c.value;
        case Relation::Equal: return v == c.value;
    }
    return false;
}

bool satisfiesAll(const Table& t, int x, const std::vector<LCond>& conds) {
    return std::all_of(conds.begin(), conds.end(), [&](const LCond& c) { return satisfies(t, x, c); });
}

// positive lists the reference examples the conditions cover, and covered lists every example they
// cover. strength, confidence, name, direction and rank are compared one by one with the induced
// rule.
struct LRule {
    std::vector<LCond> conds;
    std::vector<int> positive;  // in the order of the positive reference
    std::vector<int> covered;   // table order
    int strength = 0;
    double confidence = -1;
    std::string name;
    UnionDirection direction = UnionDirection::Upward;
    int rank = 0;

    // A rule with no condition evaluates to -1 and counts 0 whatever was last measured, so it
    // reaches none of the levels tested here.
    double evaluation() const { return conds.empty() ? -1.0 : confidence; }
    int count() const { return conds.empty() ? 0 : strength; }
};

bool contains(const std::vector<int>& set, int x) { return std::find(set.begin(), set.end(), x) != set.end(); }

struct Reference {
    const Table& t;
    bool certain;
    double l;

    int n() const { return static_cast<int>(t.examples.examples.size()); }

    // Recomputes everything from scratch. covered scans the whole table, so with no condition
    // every example qualifies, and positive keeps the reference order. Confidence is strength over
    // covered, or -1 when nothing is covered: 3 positives among 4 covered give 0.75.
    void measure(LRule& r, const std::vector<int>& reference) const {
        r.covered.clear();
        r.positive.clear();
        for (int x = 0; x < n(); ++x)
            if (satisfiesAll(t, x, r.conds)) r.covered.push_back(x);
        for (int x : reference)
            if (contains(r.covered, x)) r.positive.push_back(x);
        r.strength = static_cast<int>(r.positive.size());
        r.confidence = r.covered.empty() ? -1.0 : static_cast<double>(r.strength) / r.covered.size();
    }

    // b is the set to cover, r the reference for shrinking, relaxing and the final measure, and
    // start the positive set while growing. g holds the examples of b not yet removed. Certain
    // rules at level 1 use the lower approximation throughout; below 1, r and start are the
    // union's members.
    std::vector<LRule> unionRules(const ClassUnion& u, int rank) const {
        const UnionDirection dir = u.direction;
        const std::vector<int>& b = certain ? u.lower : u.upper;
        const std::vector<int>& r = !certain ? u.upper : (l == 1.0 ? u.lower : u.members);
        const std::vector<int>& start = l == 1.0 ? b : u.members;  // the positive set a rule starts with
        std::vector<LRule> rules;
        std::vector<int> g = b;
        while (!g.empty()) {
            LRule rule;
            rule.name = u.name;
            rule.direction = dir;
            rule.rank = rank;
            measure(rule, start);

            // Candidates: one block per attribute, values of G sorted, no value twice.
            std::vector<LCond> cands;
            // Inactive attributes, the decision, and attributes without a preference give no
            // candidate. Each block is ascending for an upward union and descending for a downward
            // one, with repeats skipped, so upward values 3, 1, 3 give 1, 3.
            for (const Attribute& a : t.header.attributes) {
                if (!a.active || a.decision || a.preference == Preference::Unset) continue;
                const Relation rel = relationFor(a.preference, dir);
                const size_t blockStart = cands.size();
                for (int x : g) {
                    const double v = valueOf(t, x, a.position);
                    auto at = cands.begin() + static_cast<long>(blockStart);
                    bool present = false;
                    for (; at != cands.end(); ++at) {
                        if (at->value == v) present = true;
                        // The scan stops at an equal value, which marks the value present, or at
                        // the first value past it in the block's order, before which it is
                        // inserted.
                        if (present || (dir == UnionDirection::Upward ? at->value > v : at->value < v)) break;
                    }
                    if (!present) cands.insert(at, LCond{a.position, rel, v});
                }
            }

            // p keeps the uncovered examples that still meet every chosen condition. Growth stops
            // when no candidate is left or none is chosen, which leaves the rule incomplete.
            std::vector<int> p = g;
            bool complete = false;
            for (;;) {
                if (cands.empty()) break;
                // The bar starts at the share of p among covered examples (-1 for an empty rule)
                // and the current count. Each accepted candidate raises it, so on a full tie the
                // later candidate wins.
                double bestEval = rule.conds.empty()
                                      ? -1.0
                                      : static_cast<double>(p.size()) / static_cast<double>(rule.covered.size());
                int bestCount = rule.count();
                int best = -1;
                for (size_t c = 0; c < cands.size(); ++c) {
                    int count = 0, cov = 0;
                    for (int x : p) count += satisfies(t, x, cands[c]);
                    for (int x : rule.covered) cov += satisfies(t, x, cands[c]);
                    const double eval = cov ? static_cast<double>(count) / cov : -1.0;
                    // A candidate wins on a higher evaluation, on an equal evaluation with at
                    // least the count, or, once the best already exceeds the level, on a higher
                    // count alone. Example: 2 of p among 2 covered (1.0) beats 3 of p among 4
                    // covered (0.75).
                    if ((bestEval > l && count > bestCount) || eval > bestEval ||
                        (eval == bestEval && count >= bestCount)) {
                        bestEval = eval;
                        bestCount = count;
                        best = static_cast<int>(c);
                    }
                }
                if (best < 0) break;
                const LCond chosen = cands[static_cast<size_t>(best)];
                rule.conds.push_back(chosen);
                measure(rule, start);
                // Only the new condition can fail on p, since earlier ones already hold there. The
                // chosen candidate is erased so it is not offered again.
                std::erase_if(p, [&](int x) { return !satisfies(t, x, chosen); });
                cands.erase(cands.begin() + best);
                // Completion is judged on the measure against start, not on p.
                if (rule.evaluation() >= l) {
                    complete = true;
                    break;
                }
            }

            std::vector<int> removed;
            if (complete) {
                // Shrink.
                for (size_t k = 0; k < rule.conds.size();) {
                    // Drops each condition whose removal keeps the evaluation against r at the
                    // level. k stays after a drop because the next condition moves into its place.
                    // An empty rule evaluates to -1, so the last condition stays at the levels
                    // tested.
                    LRule trial = rule;
                    trial.conds.erase(trial.conds.begin() + static_cast<long>(k));
                    measure(trial, r);
                    if (trial.evaluation() >= l)
                        rule.conds = trial.conds;
                    else
                        ++k;
                }
                measure(rule, r);
                // Relax.
                for (size_t k = 0; k < rule.conds.size(); ++k) {
                    // Relaxing lets each example of r that fails a non-equality condition offer
                    // its own value as the threshold, in the order of r. A threshold that pushes
                    // the evaluation below the level is undone, and a kept one changes which later
                    // examples fail. So x >= 5 becomes x >= 3 if that keeps the level.
                    if (rule.conds[k].relation == Relation::Equal) continue;
                    for (int x : r) {
                        if (satisfies(t, x, rule.conds[k])) continue;
                        const double old = rule.conds[k].value;
                        rule.conds[k].value = valueOf(t, x, rule.conds[k].attribute);
                        measure(rule, r);
                        if (rule.evaluation() < l) {
                            rule.conds[k].value = old;
                            measure(rule, r);
                        }
                    }
                }
                measure(rule, r);
                // A finished rule removes its positives in r from g.
                removed = rule.positive;
                rules.push_back(rule);
            } else {
                // An abandoned rule is not kept; it removes from g the examples its chosen
                // conditions cover, which is all of g when it has none.
                for (int x : g)
                    if (satisfiesAll(t, x, rule.conds)) removed.push_back(x);
            }
            std::erase_if(g, [&](int x) { return contains(removed, x); });
        }

        // Coverage counts.
        std::vector<int> counter(static_cast<size_t>(n()), 0);
        // counter holds, per example, how many kept rules list it among their positives.
        for (const LRule& rr : rules)
            for (int x : rr.positive) ++counter[static_cast<size_t>(x)];
        // Repeatedly removes the weakest rule whose every positive is also covered by another rule
        // (counter at least 2), taking the first on equal strength, and updates the counts. A rule
        // with no positive always qualifies.
        for (;;) {
            int chosen = -1;
            for (size_t i = 0; i < rules.size(); ++i) {
                bool redundant = std::all_of(rules[i].positive.begin(), rules[i].positive.end(),
                                             [&](int x) { return counter[static_cast<size_t>(x)] >= 2; });
                if (redundant && (chosen < 0 || rules[i].strength < rules[static_cast<size_t>(chosen)].strength))
                    chosen = static_cast<int>(i);
            }
            if (chosen < 0) break;
            for (int x : rules[static_cast<size_t>(chosen)].positive) --counter[static_cast<size_t>(x)];
            rules.erase(rules.begin() + chosen);
        }
        return rules;
    }

    // a implies b when both constrain the same attribute with the same relation and a is at least
    // as strict, so x >= 5 implies x >= 3. Equal needs the same value.
    static bool implies(const LCond& a, const LCond& b) {
        if (a.attribute != b.attribute || a.relation != b.relation) return false;
        return a.relation == Relation::AtLeast  ? a.value >= b.value
               : a.relation == Relation::AtMost ? a.value <= b.value
                                                : a.value == b.value;
    }

    // Each direction has its own rank counter, advanced only for processed unions. The first half
    // of the unions is taken in list order and the rest from the last backwards, so an odd middle
    // union falls in the second pass.
    std::vector<LRule> run() const {
        std::vector<LRule> all;
        const size_t count = t.unions.size();
        int rank[2] = {0, 0};
        auto process = [&](const ClassUnion& u) {
            if (u.lower.empty() && u.upper.empty()) return;
            for (LRule& rr : unionRules(u, rank[u.direction == UnionDirection::Upward ? 0 : 1]++)) all.push_back(rr);
        };
        for (size_t i = 0; i < count / 2; ++i) process(t.unions[i]);
        for (size_t j = count; j-- > count / 2;) process(t.unions[j]);

        // A rule goes when another rule of the same direction and no greater rank, with at least
        // its confidence or the same name, covers all its positives or has as many conditions as
        // this rule has conditions implying one of them. The list shrinks as it goes, so of two
        // identical rules the first is removed.
        for (size_t i = 0; i < all.size();) {
            bool remove = false;
            for (size_t j = 0; j < all.size() && !remove; ++j) {
                if (j == i) continue;
                const LRule &a = all[i], &b = all[j];
                if (!(b.confidence >= a.confidence || b.name == a.name)) continue;
                if (b.direction != a.direction || b.rank > a.rank) continue;
                bool subset = std::all_of(a.positive.begin(), a.positive.end(),
                                          [&](int x) { return contains(b.positive, x); });
                size_t implying = 0;
                for (const LCond& ci : a.conds)
                    implying += std::any_of(b.conds.begin(), b.conds.end(),
                                            [&](const LCond& cj) { return implies(ci, cj); });
                remove = subset || implying == b.conds.size();
            }
            if (remove)
                all.erase(all.begin() + static_cast<long>(i));
            else
                ++i;
        }
        return all;
    }
};

// Criteria of every preference (one attribute without one, one inactive), few distinct values, and
// the dominance-based approximations of the unions (at most first, then at least, as approx writes
// them).
Table randomTable(std::mt19937& rng, int examples, int attributes, int classes, bool fractional) {
    // Values stay near the class index: c - 1 to c + 2 clamped to 0..4, and mirrored as 4 - v on
    // cost attributes. Fractional tables make every attribute continuous, while other tables make
    // only the odd-positioned ones continuous.
    Table t;
    std::uniform_int_distribution<int> small(0, 3);
    t.header = test::randomCriteriaHeader(rng, attributes, classes, AttributeKind::Integer);
    for (int a = 0; a < attributes; ++a)
        if (fractional || a % 2) t.header.attributes[static_cast<size_t>(a)].kind = AttributeKind::Continuous;
    t.examples = test::randomClassExamples(rng, t.header, examples, classes, [&](int c, int a) {
        double v = std::clamp(c + small(rng) - 1, 0, 4);
        if (t.header.attributes[static_cast<size_t>(a)].preference == Preference::Cost) v = 4 - v;
        // Fractional values are v / 3 + 0.1 and never zero, so minus zero appears only in integer
        // tables, for about a quarter of the zeros.
        if (fractional) v = v / 3.0 + 0.1;
        // Zero and minus zero are equal values whose texts differ: the first met in G is written.
        if (v == 0 && small(rng) == 0) v = -0.0;
        return v;
    });
    t.unions = test::dominanceUnions(t.header, t.examples, attributes, classes);
    return t;
}

// Renders a reference rule in the same text the test builds for an induced one, so a mismatch
// shows both whole rules.
std::string describe(const Table& t, const LRule& r) {
    std::string s;
    for (const LCond& c : r.conds) {
        Condition cond{&t.header.attributes[static_cast<size_t>(c.attribute)], c.relation, c.value};
        s += formatCondition(cond) + " ";
    }
    return s + (r.direction == UnionDirection::Upward ? "=> >= " : "=> <= ") + r.name + " rank " + std::to_string(r.rank);
}

TEST(MincoverReference, EverySettingAgreesWithTheLiteralAlgorithm) {
    // A fixed seed gives the same tables each run. The rounds range over 8 to 37 examples, 2 to 5
    // attributes and 2 to 4 classes, and every fifth round is fractional.
    std::mt19937 rng(20261213);
    struct Setting {
        bool certain;
        double level;
    };
    const Setting settings[] = {{true, 1.0}, {true, 0.8}, {true, 0.6}, {false, 1.0}};
    int compared = 0, nonEmpty = 0;
    for (int round = 0; round < 60; ++round) {
        Table t = randomTable(rng, 8 + round % 30, 2 + round % 4, 2 + round % 3, round % 5 == 4);
        for (const Setting& s : settings) {
            // Below level 1 a lower approximation also admits some inconsistent members of the union.
            Table table = t;
            // Each setting works on its own copy of the table, with the examples pointed at this
            // copy's header.
            table.examples.header = &table.header;
            if (s.level < 1.0) {
                // Each member outside the lower approximation joins it with chance one in three.
                // rng is shared, so these draws also change later tables.
                std::uniform_int_distribution<int> admit(0, 2);
                for (ClassUnion& u : table.unions) {
                    std::vector<int> lower;
                    for (int x : u.members)
                        if (contains(u.lower, x) || admit(rng) == 0) lower.push_back(x);
                    u.lower = lower;
                }
            }
            Reference ref{table, s.certain, s.level};
            std::vector<LRule> expected = ref.run();
            MincoverSettings ms{s.certain ? RuleType::Certain : RuleType::Possible, s.level};
            RuleList got = induceMincoverRules(table.header, table.examples, table.unions, ms, nullptr);
            const std::string context = "round " + std::to_string(round) + (s.certain ? " certain " : " possible ") +
                                        std::to_string(s.level);
            // Rules must agree in number and order, then in text, positives, negative support
            // (covered examples outside the positives, in table order), strength and exact
            // confidence.
            ASSERT_EQ(got.size(), expected.size()) << context;
            for (size_t i = 0; i < got.size(); ++i) {
                const LRule& e = expected[i];
                const DecisionRule& g = got[i];
                std::string want = describe(table, e);
                std::string have;
                for (const Condition& c : g.conditions) have += formatCondition(c) + " ";
                have += (g.conclusion.direction == UnionDirection::Upward ? "=> >= " : "=> <= ") + g.conclusion.className +
                        " rank " + std::to_string(g.conclusion.rank);
                ASSERT_EQ(have, want) << context << " rule " << i;
                EXPECT_EQ(g.positive, e.positive) << context << " rule " << i;
                EXPECT_EQ(g.negativeSupport(), [&] {
                    std::vector<int> neg;
                    for (int x : e.covered)
                        if (!contains(e.positive, x)) neg.push_back(x);
                    return neg;
                }()) << context << " rule " << i;
                EXPECT_EQ(g.strength, e.strength) << context;
                EXPECT_EQ(g.confidence, e.confidence) << context;
            }
            ++compared;
            nonEmpty += !got.empty();
        }
    }
    // More than half of the comparisons must produce rules, so the agreement is not mostly between
    // empty lists.
    EXPECT_GT(nonEmpty, compared / 2);
}

}  // namespace
}  // namespace tessel
