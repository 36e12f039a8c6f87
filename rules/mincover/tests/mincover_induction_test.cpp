// Rules of inconsistent tables checked against the table itself: every rule's supports and measures
// are recomputed from its conditions, certain rules at level 1 are exact, each lower (or upper)
// approximation is covered by the rules of its union.
#include "rules/mincover/mincover_induction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "system/bits.h"
#include "formats/apx/mincover_apx.h"
#include "formats/rls/rls_writer.h"
#include "testsupport/rule_tables.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// What approx writes for the students table (an inconsistent pair: 2 and 12) at level 1 and 0.8.
const char* const kStudentsLevel1 =
    "[Cumulated decision classes]\n"
    "At most BAD\n4 8 10 12 \n\nAt most MEDIUM\n2 3 4 5 6 8 10 12 \n\n"
    "At least MEDIUM\n1 2 3 5 6 7 9 11 \n\nAt least GOOD\n1 7 9 11 \n\n"
    "[Approximations]\n"
    "At most BAD\nLower Approximation\n4 8 10 \nUpper Approximation\n2 4 8 10 12 \nBoundary\n2 12 \n\n"
    "At most MEDIUM\nLower Approximation\n2 3 4 5 6 8 10 12 \nUpper Approximation\n2 3 4 5 6 8 10 12 \n"
    "Boundary\n\n\n"
    "At least MEDIUM\nLower Approximation\n1 3 5 6 7 9 11 \nUpper Approximation\n1 2 3 5 6 7 9 11 12 \n"
    "Boundary\n2 12 \n\n"
    "At least GOOD\nLower Approximation\n1 7 9 11 \nUpper Approximation\n1 7 9 11 \nBoundary\n\n\n"
    "[Accuracy of approximation]\n";

// At level 0.8, example 2 moves into the lower approximation of at least MEDIUM and out of the
// upper approximation of at most BAD, so both boundaries hold only 12.
const char* const kStudentsLevel08 =
    "[Cumulated decision classes]\n"
    "At most BAD\n4 8 10 12 \n\nAt most MEDIUM\n2 3 4 5 6 8 10 12 \n\n"
    "At least MEDIUM\n1 2 3 5 6 7 9 11 \n\nAt least GOOD\n1 7 9 11 \n\n"
    "[Approximations]\n"
    "At most BAD\nLower Approximation\n4 8 10 \nUpper Approximation\n4 8 10 12 \nBoundary\n12 \n\n"
    "At most MEDIUM\nLower Approximation\n2 3 4 5 6 8 10 12 \nUpper Approximation\n2 3 4 5 6 8 10 12 \n"
    "Boundary\n\n\n"
    "At least MEDIUM\nLower Approximation\n1 2 3 5 6 7 9 11 \nUpper Approximation\n1 2 3 5 6 7 9 11 12 \n"
    "Boundary\n12 \n\n"
    "At least GOOD\nLower Approximation\n1 7 9 11 \nUpper Approximation\n1 7 9 11 \nBoundary\n\n\n"
    "[Accuracy of approximation]\n";

using Table = test::UnionTable;

// The readers return an empty error on success, hence ASSERT_FALSE. An ASSERT failure returns only
// from this helper, and the calling test carries on with a recorded failure.
void load(const fs::path& isf, const fs::path& apx, Table& t) {
    ASSERT_FALSE(readTableHeader(isf.string(), StreamVariant::Strict, t.header));
    ASSERT_FALSE(readExampleList(isf.string(), StreamVariant::Strict, t.header, t.examples));
    MincoverApxResult r =
        readMincoverApproximations(apx.string(), static_cast<int>(t.examples.examples.size()), t.unions);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
}

// Checks every rule against the table; failures name the rule. Greedy covering may abandon a rule
// and leave examples uncovered, so the cover itself is checked only where asked.
void checkRules(const Table& t, const MincoverSettings& s, const RuleList& rules, bool coversAll = true) {
    const int n = static_cast<int>(t.examples.examples.size());
    for (const ClassUnion& u : t.unions) {
        const bool certain = s.ruleType == RuleType::Certain;
        // b is what the rules of the union must cover: the lower approximation for certain rules,
        // the upper one for possible rules.
        const std::vector<int>& b = certain ? u.lower : u.upper;
        // ref is the set that positives are counted over: the upper approximation for possible
        // rules, the lower one at level 1, and the whole union below level 1.
        const std::vector<int>& ref = !certain ? u.upper : (s.level >= 1.0 ? u.lower : u.members);
        const UnionDirection dir = u.direction;
        BitSet refSet = BitSet::of(n, ref);
        BitSet coveredB(n);
        for (const DecisionRule& rule : rules) {
            // A rule is checked only against the union it concludes; name and direction together
            // pick that union.
            if (rule.conclusion.className != u.name || rule.conclusion.direction != dir) continue;
            const std::string text = formatRuleBody(RlsLayout::Mincover, rule);
            ASSERT_FALSE(rule.conditions.empty()) << text;
            std::vector<int> covered, positive;
            // The cover is recomputed by scanning examples in table order. The binary_search below
            // needs covered to be sorted, which holds when examples are listed by increasing
            // position.
            for (const Example& e : t.examples.examples) {
                bool all = std::all_of(rule.conditions.begin(), rule.conditions.end(),
                                       [&](const Condition& c) { return c.satisfiedBy(e); });
                if (all) covered.push_back(e.position);
            }
            for (int p : ref)
                if (std::binary_search(covered.begin(), covered.end(), p)) positive.push_back(p);
            EXPECT_EQ(rule.covered, covered) << text;
            EXPECT_EQ(rule.positive, positive) << text;
            EXPECT_EQ(rule.strength, static_cast<int>(positive.size())) << text;
            // Confidence is positives over covered; a rule covering nine examples, eight of them
            // in ref, must report 8/9.
            EXPECT_DOUBLE_EQ(rule.confidence, static_cast<double>(positive.size()) / covered.size()) << text;
            EXPECT_GE(rule.confidence, s.level) << text;
            if (s.level >= 1.0) {
                EXPECT_EQ(rule.confidence, 1.0) << text;
                EXPECT_TRUE(rule.negativeSupport().empty()) << text;
            }
            // Every positive must lie in ref. The positives of all the union's rules accumulate in
            // coveredB for the cover check.
            for (int p : positive) {
                EXPECT_TRUE(refSet.test(p)) << text;
                coveredB.set(p);
            }
        }
        if (coversAll) {
            // Positions are zero-based, while the apx text numbers examples from 1, so the message
            // adds 1.
            for (int p : b) EXPECT_TRUE(coveredB.test(p)) << u.name << " example " << p + 1 << " is not covered";
        }
    }
}

// Formats rule bodies in mincover layout, keeping output order, so whole rule lists can be
// compared as strings.
std::vector<std::string> ruleTexts(const RuleList& rules) {
    std::vector<std::string> out;
    for (const DecisionRule& r : rules) out.push_back(formatRuleBody(RlsLayout::Mincover, r));
    return out;
}

TEST(MincoverInduction, StudentsByHand) {
    test::TempDir dir;
    struct Case {
        const char* apx;
        MincoverSettings settings;
        std::vector<std::string> rules;
    } cases[] = {
        // Level 1: at least MEDIUM first takes MATHEMATICS >= good (four of seven, confidence 1),
        // then LITERATURE >= medium (best confidence 3/7 on the three left) completed by
        // MATHEMATICS >= medium.
        {kStudentsLevel1,
         {RuleType::Certain, 1.0},
         {"( MATHEMATICS <= bad )  => ( OVERALL <= BAD )",
          "( LITERATURE <= medium ) & ( PHYSICS <= medium )  => ( OVERALL <= MEDIUM )",
          "( LITERATURE >= good )  => ( OVERALL >= GOOD )", "( PHYSICS >= good )  => ( OVERALL >= GOOD )",
          "( MATHEMATICS >= good )  => ( OVERALL >= MEDIUM )",
          "( LITERATURE >= medium ) & ( MATHEMATICS >= medium )  => ( OVERALL >= MEDIUM )"}},
        // Level 0.8: one condition is enough where 8 of the 9 covered examples are in the union.
        {kStudentsLevel08,
         {RuleType::Certain, 0.8},
         {"( MATHEMATICS <= bad )  => ( OVERALL <= BAD )", "( LITERATURE <= medium )  => ( OVERALL <= MEDIUM )",
          "( LITERATURE >= good )  => ( OVERALL >= GOOD )", "( PHYSICS >= good )  => ( OVERALL >= GOOD )",
          "( MATHEMATICS >= medium )  => ( OVERALL >= MEDIUM )"}},
        // Possible rules cover the upper approximations (12 joins at least MEDIUM).
        {kStudentsLevel1,
         {RuleType::Possible, 1.0},
         {"( MATHEMATICS <= bad )  => ( OVERALL <= BAD )",
          "( LITERATURE <= bad ) & ( PHYSICS <= medium )  => ( OVERALL <= BAD )",
          "( LITERATURE <= medium ) & ( PHYSICS <= medium )  => ( OVERALL <= MEDIUM )",
          "( LITERATURE >= good )  => ( OVERALL >= GOOD )", "( PHYSICS >= good )  => ( OVERALL >= GOOD )",
          "( MATHEMATICS >= medium )  => ( OVERALL >= MEDIUM )"}},
    };
    for (const Case& c : cases) {
        // A fresh Table for each case, so the unions read from one apx text do not carry over into
        // the next case.
        Table t;
        load(test::examplesDir() / "students.isf", dir.write("s.apx", c.apx), t);
        RuleList rules = induceMincoverRules(t.header, t.examples, t.unions, c.settings, nullptr);
        checkRules(t, c.settings, rules);
        // The message names the level and the rule type, so a failing case can be identified.
        EXPECT_EQ(ruleTexts(rules), c.rules) << c.settings.level << " " << ruleTypeText(c.settings.ruleType);
    }
}

// Ranks count processed unions per direction: the strongest conclusion first.
TEST(MincoverInduction, RanksPerDirection) {
    test::TempDir dir;
    fs::path isf = dir.write("s.isf",
                             "**ATTRIBUTES\n+ a: (integer)\n+ c: [L, M, H]\ndecision: c\n"
                             "**PREFERENCES\na: gain\nc: gain\n"
                             "**EXAMPLES\n1 L\n2 M\n3 H\n4 H\n**END\n");
    // Each union equals its approximations and every boundary is empty. With a and c both gain and
    // examples in increasing order, every expected rule has confidence 1.
    fs::path apx = dir.write("s.apx",
                             "[Cumulated decision classes]\nAt most L\n1 \n\nAt most M\n1 2 \n\n"
                             "At least M\n2 3 4 \n\nAt least H\n3 4 \n\n[Approximations]\n"
                             "At most L\nLower Approximation\n1 \nUpper Approximation\n1 \nBoundary\n\n\n"
                             "At most M\nLower Approximation\n1 2 \nUpper Approximation\n1 2 \nBoundary\n\n\n"
                             "At least M\nLower Approximation\n2 3 4 \nUpper Approximation\n2 3 4 \nBoundary\n\n\n"
                             "At least H\nLower Approximation\n3 4 \nUpper Approximation\n3 4 \nBoundary\n\n\n");
    Table t;
    load(isf, apx, t);
    MincoverSettings s{RuleType::Certain, 1.0};
    RuleList rules = induceMincoverRules(t.header, t.examples, t.unions, s, nullptr);
    checkRules(t, s, rules);
    EXPECT_EQ(ruleTexts(rules), (std::vector<std::string>{"( a <= 1 )  => ( c <= L )", "( a <= 2 )  => ( c <= M )",
                                                          "( a >= 3 )  => ( c >= H )", "( a >= 2 )  => ( c >= M )"}));
    // Ranks restart at 0 in each direction. At most L and at least H come first in their
    // directions, so the output order downward then upward yields 0 1 0 1.
    std::vector<int> ranks;
    for (const DecisionRule& r : rules) ranks.push_back(r.conclusion.rank);
    EXPECT_EQ(ranks, (std::vector<int>{0, 1, 0, 1}));
}

// Sets only positives, a strength equal to their count, and confidence 1; conditions, covered set
// and conclusion keep their defaults. n is the bit set size.
CoverRule coverRule(std::vector<int> positive, int n = 8) {
    CoverRule r;
    r.positive = BitSet::of(n, positive);
    r.strength = static_cast<int>(positive.size());
    r.confidence = 1.0;
    return r;
}

TEST(MincoverPruning, RedundantRulesByCoverageCounts) {
    struct Case {
        const char* what;
        std::vector<std::vector<int>> positives;
        std::vector<std::vector<int>> kept;
    } cases[] = {
        {"nothing covered twice", {{0}, {1}, {2, 3}}, {{0}, {1}, {2, 3}}},
        {"the weaker of two redundant rules goes, then the other is needed",
         {{1, 2}, {1}, {2, 3}}, {{1, 2}, {2, 3}}},
        {"equal strengths: the first goes", {{0, 1}, {1, 2}, {0, 2}}, {{1, 2}, {0, 2}}},
        {"a duplicate rule", {{4, 5}, {4, 5}}, {{4, 5}}},
    };
    // Rules are built in the listed order, which is the order a tie in strength resolves by.
    for (const Case& c : cases) {
        std::vector<CoverRule> rules;
        for (const auto& p : c.positives) rules.push_back(coverRule(p));
        // Trace of the second case: counts are 1→2, 2→2, 3→1. {1,2} and {1} have every positive
        // covered twice, so {1}, the weaker, goes. Example 1 is then covered once, so {1,2} stays.
        // The 8 matches coverRule's default size.
        removeRedundantRules(rules, 8);
        std::vector<std::vector<int>> kept;
        // Survivors are compared by their positive sets, in the order they remain.
        for (const CoverRule& r : rules) kept.push_back(r.positive.members());
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

TEST(MincoverPruning, FinalFilter) {
    Attribute a, b;
    a.name = "a";
    b.name = "b";
    int id = 0;
    auto rule = [&](std::vector<Condition> conditions, std::vector<int> positive, double confidence,
                    const char* cls, UnionDirection direction, int rank) {
        // coverRule fills the positives; its strength is then overwritten with the running id.
        CoverRule r = coverRule(std::move(positive));
        r.strength = id++;  // the filter does not look at strengths: they name the rules here
        r.conditions = std::move(conditions);
        r.confidence = confidence;
        r.className = cls;
        r.direction = direction;
        r.rank = rank;
        return r;
    };
    const Relation atLeast = Relation::AtLeast, atMost = Relation::AtMost;
    const UnionDirection up = UnionDirection::Upward, down = UnionDirection::Downward;
    // a conditions are lower bounds and b conditions upper bounds: a4 and a3 imply a2, b1 implies
    // b2, and both imply b5.
    const Condition a2{&a, atLeast, 2}, a3{&a, atLeast, 3}, a4{&a, atLeast, 4}, b1{&b, atMost, 1}, b2{&b, atMost, 2},
        b5{&b, atMost, 5};
    struct Case {
        const char* what;
        std::vector<CoverRule> rules;
        std::vector<int> kept;  // indices into rules
    } cases[] = {
        {"positives inside those of a stronger union's rule",
         {rule({a3}, {1, 2}, 1, "M", up, 1), rule({b1}, {1, 2, 3}, 1, "H", up, 0)}, {1}},
        {"but not of a weaker union's rule",
         {rule({a3}, {1, 2}, 1, "H", up, 0), rule({b1}, {1, 2, 3}, 1, "M", up, 1)}, {0, 1}},
        {"nor of a rule of the other direction",
         {rule({a3}, {1, 2}, 1, "M", up, 1), rule({b1}, {1, 2, 3}, 1, "H", down, 0)}, {0, 1}},
        {"nor of a less confident rule of another class",
         {rule({a3}, {1, 2}, 1, "M", up, 1), rule({b1}, {1, 2, 3}, 0.9, "H", up, 0)}, {0, 1}},
        {"a less confident rule of the same class counts",
         {rule({a3}, {1, 2}, 1, "M", up, 1), rule({b1}, {1, 2, 3}, 0.9, "M", up, 1)}, {1}},
        {"conditions that imply the other's",
         {rule({a3, b2}, {1}, 1, "M", up, 0), rule({a2}, {2}, 1, "M", up, 0)}, {1}},
        {"one implied condition of two is not enough",
         {rule({a3}, {1}, 1, "M", up, 0), rule({a2, b1}, {2}, 1, "M", up, 0)}, {0, 1}},
        {"counted as written: two conditions implying the same one",
         {rule({a3, a4}, {1}, 1, "M", up, 0), rule({a2, b5}, {2}, 1, "M", up, 0)}, {1}},
        {"two equal rules: the first goes, the second stays",
         {rule({a3}, {1}, 1, "M", up, 0), rule({a3}, {1}, 1, "M", up, 0)}, {1}},
    };
    // Each case filters a copy, so c.rules still holds the original first strength used below.
    for (const Case& c : cases) {
        std::vector<CoverRule> rules = c.rules;
        applyFinalFilter(rules);
        std::vector<int> kept;
        // id keeps counting across all cases, which are built together. Subtracting the case's
        // first strength turns surviving strengths back into indices within the case.
        for (const CoverRule& r : rules) kept.push_back(r.strength - c.rules.front().strength);
        EXPECT_EQ(kept, c.kept) << c.what;
    }
}

// The real tables, when they are there and approx is built: the same checks at level 1 and 0.8.
TEST(MincoverInduction, RealTables) {
    // The whole test is skipped when the shared data or the approx program is absent; a single
    // missing table is skipped inside the loop instead.
    if (test::sharedData().empty() || !fs::exists(test::program("approx"))) GTEST_SKIP();
    for (const char* name : {"windsor", "monuments"}) {
        for (double level : {1.0, 0.8}) {
            test::TempDir dir;
            fs::path source = test::sharedData() / (std::string(name) + ".isf");
            if (!fs::exists(source)) continue;
            fs::copy_file(source, dir / "t.isf");
            // The level reaches approx as text for its -l option, so the two values are spelled
            // out.
            std::string levelText = level == 1.0 ? "1" : "0.8";
            test::RunResult r = test::run(test::program("approx"), {"t.isf", "-l", levelText}, dir.path());
            ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
            Table t;
            load(dir / "t.isf", dir / "t.apx", t);
            // Possible rules run at level 1 against the same apx file and are checked against its
            // upper approximations.
            for (MincoverSettings s : {MincoverSettings{RuleType::Certain, level}, MincoverSettings{RuleType::Possible, 1.0}}) {
                RuleList rules = induceMincoverRules(t.header, t.examples, t.unions, s, nullptr);
                EXPECT_FALSE(rules.empty()) << name;
                // Here only the per-rule checks are made; coversAll is false for these tables.
                checkRules(t, s, rules, false);
            }
        }
    }
}

}  // namespace
}  // namespace tessel
