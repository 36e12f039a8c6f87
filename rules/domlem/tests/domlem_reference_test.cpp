// The induction against a literal, slow rendering of the sequential covering (every candidate
// condition tried on its own by scanning the table, every cover recomputed from the conditions,
// redundant rules looked for one by one) on a few hundred small random tables: the sweeps over
// sorted columns and the bitsets must not change a single rule, support or measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "rules/domlem/domlem_induction.h"
#include "formats/rls/rls_writer.h"
#include "testsupport/rule_tables.h"

namespace tessel {
namespace {

using Table = test::UnionTable;

// Slow rendering of the induction on one table: every cover is a fresh scan of the active examples
// and every set a vector<bool> indexed by example position, so its rules can be compared with the
// fast ones.
struct Literal {
    const Table& t;
    bool certain;
    double level;

    int n() const { return static_cast<int>(t.examples.examples.size()); }
    bool active(int x) const { return t.examples.examples[static_cast<size_t>(x)].active; }

    // With no conditions the cover is every active example, which is where each new rule starts.
    std::vector<int> cover(const std::vector<Condition>& conds) const {
        std::vector<int> out;
        for (int x = 0; x < n(); ++x) {
            if (!active(x)) continue;
            const Example& e = t.examples.examples[static_cast<size_t>(x)];
            if (std::all_of(conds.begin(), conds.end(), [&](const Condition& c) { return c.satisfiedBy(e); }))
                out.push_back(x);
        }
        return out;
    }
    static int countIn(const std::vector<int>& xs, const std::vector<bool>& set) {
        int k = 0;
        for (int x : xs) k += set[static_cast<size_t>(x)] ? 1 : 0;
        return k;
    }
    // Inactive positions are left out here, so they never count in P, in the reference set or as
    // uncovered.
    std::vector<bool> setOf(const std::vector<int>& positions) const {
        std::vector<bool> s(static_cast<size_t>(n()), false);
        for (int x : positions)
            if (active(x)) s[static_cast<size_t>(x)] = true;
        return s;
    }
    // An empty cover is never consistent, which also keeps the ratio off 0/0; otherwise 3 of 4 in
    // the reference gives 0.75, accepted at level 0.75.
    bool consistent(const std::vector<int>& covered, const std::vector<bool>& reference) const {
        return !covered.empty() && static_cast<double>(countIn(covered, reference)) / covered.size() >= level;
    }

    void unionRules(const ClassUnion& u, int rank, RuleList& out) const {
        const UnionDirection direction = u.direction;
        // P is what the rules must cover (lower approximation for certain rules, upper for
        // possible ones), and reference is what consistency and positive support count: the
        // union's members, or the upper approximation.
        const std::vector<bool> members = setOf(u.members), upper = setOf(u.upper);
        const std::vector<bool> p = certain ? setOf(u.lower) : upper;
        const std::vector<bool>& reference = certain ? members : upper;
        std::vector<bool> uncovered = p;
        std::vector<std::vector<Condition>> rules;
        auto anyUncovered = [&] { return std::find(uncovered.begin(), uncovered.end(), true) != uncovered.end(); };
        while (anyUncovered()) {
            std::vector<Condition> premise;
            bool complete = false;
            for (;;) {
                const std::vector<int> covered = cover(premise);
                // A premise must hold at least one condition even when the whole table is already
                // consistent.
                if (!premise.empty() && consistent(covered, reference)) {
                    complete = true;
                    break;
                }
                // Candidate values come only from seeds, the uncovered examples of P that the
                // premise still covers.
                std::vector<int> seeds;
                for (int x : covered)
                    if (uncovered[static_cast<size_t>(x)]) seeds.push_back(x);
                bool found = false;
                Condition best;
                double bestConsistency = 0;
                int bestCount = 0;
                for (const Attribute& a : t.header.attributes) {
                    if (!a.isCondition() || a.decision || a.preference == Preference::Unset) continue;
                    std::vector<double> values;
                    for (int s : seeds) values.push_back(t.examples.examples[static_cast<size_t>(s)].values[static_cast<size_t>(a.position)].number);
                    std::sort(values.begin(), values.end());
                    values.erase(std::unique(values.begin(), values.end()), values.end());
                    for (double v : values) {
                        std::vector<Condition> trial = premise;
                        trial.push_back(Condition{&a, relationFor(a.preference, direction), v});
                        const std::vector<int> c = cover(trial);
                        // Once the premise has conditions, a candidate that removes no example is
                        // skipped; with an empty premise every value is tried.
                        if (!premise.empty() && c.size() == covered.size()) continue;
                        const double consistency = static_cast<double>(countIn(c, reference)) / c.size();
                        const int count = countIn(c, uncovered);
                        // Highest consistency wins, then the most uncovered examples of P covered,
                        // then the first found in attribute order and rising value, since a tie
                        // must be strictly beaten; e.g. a >= 1 at 2/4 beats b >= 1 at 2/5.
                        if (!found || consistency > bestConsistency ||
                            (consistency == bestConsistency && count > bestCount)) {
                            found = true;
                            best = trial.back();
                            bestConsistency = consistency;
                            bestCount = count;
                        }
                    }
                }
                // When no condition is left, the partial premise is dropped and its seeds are
                // marked covered, so the loop moves on and those examples get no rule.
                if (!found) {
                    for (int s : seeds) uncovered[static_cast<size_t>(s)] = false;
                    break;
                }
                premise.push_back(best);
            }
            if (!complete) continue;
            // Conditions are tried for removal front to back; after a removal k stays, as the next
            // condition has moved into its place, and the last condition is never removed.
            for (size_t k = 0; k < premise.size() && premise.size() > 1;) {
                std::vector<Condition> without = premise;
                without.erase(without.begin() + static_cast<long>(k));
                if (consistent(cover(without), reference)) premise = without;
                else ++k;
            }
            // Everything the final rule covers leaves uncovered, not only the seeds that started
            // it.
            for (int x : cover(premise)) uncovered[static_cast<size_t>(x)] = false;
            rules.push_back(premise);
        }

        // The weakest rule first (the earlier on a tie): it goes when the others still cover every
        // example of P it covers.
        std::vector<std::vector<int>> coveredP;
        for (const auto& r : rules) {
            std::vector<int> c;
            for (int x : cover(r))
                if (p[static_cast<size_t>(x)]) c.push_back(x);
            coveredP.push_back(c);
        }
        std::vector<size_t> order(rules.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Rules are weighed from the fewest P examples covered up; stable sorting keeps discovery
        // order on ties.
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return coveredP[a].size() < coveredP[b].size(); });
        std::vector<bool> kept(rules.size(), true);
        // A removed rule stops counting as cover for the rules weighed after it, so two rules
        // covering the same examples cannot both go; a rule covering no example of P always goes.
        for (size_t i : order) {
            bool redundant = true;
            for (int x : coveredP[i]) {
                bool other = false;
                for (size_t j = 0; j < rules.size() && !other; ++j)
                    other = j != i && kept[j] && std::count(coveredP[j].begin(), coveredP[j].end(), x) > 0;
                redundant = redundant && other;
            }
            if (redundant) kept[i] = false;
        }
        // Kept rules are written in discovery order; the positive examples are the covered ones in
        // the reference set, and confidence is their share of the cover.
        for (size_t i = 0; i < rules.size(); ++i) {
            if (!kept[i]) continue;
            DecisionRule d;
            d.conditions = rules[i];
            d.conclusion = {t.header.decisionAttribute(), u.name, direction, rank};
            d.covered = cover(rules[i]);
            for (int x : d.covered)
                if (reference[static_cast<size_t>(x)]) d.positive.push_back(x);
            d.strength = static_cast<int>(d.positive.size());
            d.confidence = static_cast<double>(d.strength) / static_cast<double>(d.covered.size());
            out.push_back(d);
        }
    }

    RuleList run() const {
        RuleList out;
        const size_t n = t.unions.size();
        // rank[0] counts upward unions and rank[1] downward ones; a skipped union takes no number.
        int rank[2] = {0, 0};
        auto process = [&](const ClassUnion& u) {
            if (u.lower.empty() && u.upper.empty()) return;
            unionRules(u, rank[u.direction == UnionDirection::Upward ? 0 : 1]++, out);
        };
        // The first half of the union list is processed in order, then the second half from its
        // end back.
        for (size_t i = 0; i < n / 2; ++i) process(t.unions[i]);
        for (size_t j = n; j-- > n / 2;) process(t.unions[j]);
        return out;
    }
};

// Lower approximations at a level below 1: the members whose dominance cone (among the active
// examples) holds at least that share of the union.
void variableLower(Table& t, double level) {
    const int n = static_cast<int>(t.examples.examples.size());
    // x dominates y when it is at least as good on every gain and cost criterion and equal on the
    // others.
    auto dominates = [&](int x, int y) {
        for (const Attribute& a : t.header.attributes) {
            if (!a.isCondition() || a.decision) continue;
            const double vx = t.examples.examples[static_cast<size_t>(x)].values[static_cast<size_t>(a.position)].number;
            const double vy = t.examples.examples[static_cast<size_t>(y)].values[static_cast<size_t>(a.position)].number;
            if (a.preference == Preference::Gain && vx < vy) return false;
            if (a.preference == Preference::Cost && vx > vy) return false;
            if ((a.preference == Preference::NoPreference || a.preference == Preference::Unset) && vx != vy) return false;
        }
        return true;
    };
    for (ClassUnion& u : t.unions) {
        u.lower.clear();
        for (int x : u.members) {
            int cone = 0, in = 0;
            for (int y = 0; y < n; ++y) {
                if (!t.examples.examples[static_cast<size_t>(y)].active) continue;
                // For an upward union the cone of x is the active examples dominating it; for a
                // downward union, those it dominates. A cone of 5 holding 4 members gives 0.8,
                // kept at level 0.8.
                if (!(u.direction == UnionDirection::Upward ? dominates(y, x) : dominates(x, y))) continue;
                ++cone;
                in += std::count(u.members.begin(), u.members.end(), y) > 0 ? 1 : 0;
            }
            if (cone > 0 && static_cast<double>(in) / cone >= level) u.lower.push_back(x);
        }
    }
}

TEST(DomlemReference, RandomTablesGiveTheRulesOfTheLiteralAlgorithm) {
    // A fixed seed keeps the 400 tables the same on every run.
    std::mt19937 rng(20261213);
    int nonEmpty = 0;
    for (int round = 0; round < 400; ++round) {
        const int attributes = 1 + static_cast<int>(rng() % 4);
        const int classes = 2 + static_cast<int>(rng() % 3);
        // Every tenth table is larger, with few or many distinct values: the columns of few values
        // are counted per value, the others kept as lists in value order.
        const bool large = round % 10 == 7;
        // Ordinary tables have 3 to 30 examples with noise spread 2 to 6 wide; larger ones have 40
        // to 119 examples, spread up to 41.
        const int count = large ? 40 + static_cast<int>(rng() % 80) : 3 + static_cast<int>(rng() % 28);
        const int spread = 2 + static_cast<int>(rng() % (large ? 40 : 5));
        const AttributeKind kind = round % 3 == 0 ? AttributeKind::Continuous : AttributeKind::Integer;
        Table t;
        t.header = test::randomCriteriaHeader(rng, attributes, classes, kind);
        std::uniform_int_distribution<int> noise(0, spread);
        // A value is the class plus noise, halved on continuous tables, so values grow with the
        // class: class 2 with noise 3 gives 5, or 2.5.
        t.examples = test::randomClassExamples(rng, t.header, count, classes, [&](int c, int) {
            return static_cast<double>(c + noise(rng)) * (kind == AttributeKind::Continuous ? 0.5 : 1.0);
        });
        // Some examples are inactive (an unknown value): they take part in nothing.
        if (round % 4 == 1)
            for (Example& e : t.examples.examples) e.active = rng() % 5 != 0;
        t.unions = test::dominanceUnions(t.header, t.examples, attributes, classes);

        // Rounds cycle through: 0 certain at 1; 1 certain at 0.8 on the unions as built; 2 the
        // same with lower approximations recomputed; 3 possible; 4 certain at 0.7 with every
        // member as P.
        const int variant = round % 5;  // certain 1, certain 0.8 (two ways), possible, every member as P
        const bool certain = variant != 3;
        const double level = variant == 1 || variant == 2 ? 0.8 : variant == 4 ? 0.7 : 1.0;
        if (variant == 2) variableLower(t, level);
        if (variant == 4)
            for (ClassUnion& u : t.unions) u.lower = u.members;  // some of them admit no consistent rule

        const RuleList fast = induceDomlemRules(t.header, t.examples, t.unions,
                                                  {certain ? RuleType::Certain : RuleType::Possible, level}, nullptr);
        const RuleList slow = Literal{t, certain, level}.run();
        const std::vector<std::string> args{"t.isf", "t.apx", certain ? "certain" : "possible"};
        // Comparing the written rule files checks rule order, conditions, supports and measures at
        // once.
        ASSERT_EQ(formatRls(RlsLayout::Domlem, args, 0, fast), formatRls(RlsLayout::Domlem, args, 0, slow))
            << "round " << round;
        nonEmpty += fast.empty() ? 0 : 1;
    }
    // Most rounds must yield rules, so the comparison is not won on empty lists.
    EXPECT_GT(nonEmpty, 300);
}

}  // namespace
}  // namespace tessel
