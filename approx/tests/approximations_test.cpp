// Dominance cones, unions and approximations on small tables, and a cross-check of the tiled
// computation (cone rows, class counts, level-1 search) against the plain pairwise test on generated
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "approx/approximations.h"
#include "approx/dominance.h"
#include "testsupport/table_builder.h"

namespace tessel {
namespace {

using test::AttributeSpec;
using test::makeTable;

// "1 3" style list of 1-based example numbers.
std::string numbers(std::span<const uint64_t> bits) {
    std::string s;
    // bits::members yields 0-based positions, and adding 1 gives the 1-based numbers the case
    // tables use. No space goes before the first number, so an empty set gives an empty string and
    // the set {0, 2} gives "1 3".
    for (int p : bits::members(bits)) s += (s.empty() ? "" : " ") + std::to_string(p + 1);
    return s;
}

// Every row of one cone, as the APX writer receives them.
std::vector<bits::Words> coneRows(const Dominance& d, Cone cone) {
    std::vector<bits::Words> rows;
    d.forEachRow(cone, 0, d.exampleCount(), [&](int p, std::span<const uint64_t> row) {
        // Rows must arrive in example order with none skipped, because rows[p] is later read as
        // the cone of example p.
        EXPECT_EQ(p, static_cast<int>(rows.size()));
        rows.emplace_back(row.begin(), row.end());
    });
    return rows;
}

// Expected sets of one union in numbers() form: its members, then its lower approximation, its
// upper approximation and its boundary.
struct Expected {
    std::string members, lower, upper, boundary;
};

struct ApproximationCase {
    std::string name;
    std::vector<AttributeSpec> attributes;
    std::vector<std::vector<std::string>> rows;
    // Consistency level passed to computeApproximations; with a level above 1 no lower
    // approximation can be reached, since a share of a cone never exceeds 1.
    double level;
    std::vector<std::string> dominating;  // D+ of each example (empty: not checked)
    std::vector<Expected> unions;         // in list order
    // Expected quality of sorting: the share of active examples that lie in no boundary.
    double quality;
};

// Test names in listings show the case name, not the bytes of the case.
void PrintTo(const ApproximationCase& c, std::ostream* os) { *os << c.name; }

// Decision values in rank order, lowest first: with kThree the union at most BAD holds only BAD
// examples and at least GOOD only GOOD ones.
const std::vector<std::string> kBadGood{"BAD", "GOOD"};
const std::vector<std::string> kThree{"BAD", "MEDIUM", "GOOD"};

// Each case lists its unions as at most for every class but the last, then at least for every
// class but the first, so K classes give 2K - 2 entries; kThree gives four.
std::vector<ApproximationCase> approximationCases() {
    using test::cost;
    using test::decision;
    using test::gain;
    using test::none;
    // In SmallTable, D-(3) = {1, 2, 3} holds GOOD example 2, so at most BAD has lower {1}. D+(2) =
    // {2, 3} holds BAD example 3, so at least GOOD has an empty lower. The upper of at most BAD is
    // then all three and that of at least GOOD is {2, 3}, both boundaries are {2, 3}, and quality
    // is (3 - 2) / 3.
    return {
        {"SmallTable",
         {gain("A1"), decision(kBadGood)},
         {{"1", "BAD"}, {"2", "GOOD"}, {"2", "BAD"}},
         1.0,
         {"1 2 3", "2 3", "2 3"},
         {{"1 3", "1", "1 2 3", "2 3"}, {"2", "", "2 3", "2 3"}},
         1.0 / 3.0},
        {"ConsistentTableIsExact",
         {gain("A1"), cost("A2"), decision(kThree)},
         {{"1", "9.5", "BAD"}, {"2", "5", "MEDIUM"}, {"3", "1.25", "GOOD"}, {"1", "9", "BAD"}},
         1.0,
         {"1 2 3 4", "2 3", "3", "2 3 4"},
         {{"1 4", "1 4", "1 4", ""},
          {"1 2 4", "1 2 4", "1 2 4", ""},
          {"2 3", "2 3", "2 3", ""},
          {"3", "3", "3", ""}},
         1.0},
        {"EqualExamplesOfTwoClassesFormTheBoundary",
         {gain("A1"), gain("A2"), decision(kBadGood)},
         {{"1", "1", "BAD"}, {"5", "5", "BAD"}, {"5", "5", "GOOD"}, {"9", "9", "GOOD"}},
         1.0,
         {"1 2 3 4", "2 3 4", "2 3 4", "4"},
         {{"1 2", "1", "1 2 3", "2 3"}, {"3 4", "4", "2 3 4", "2 3"}},
         0.5},
        {"HalfLevelAcceptsOneBadInTheCone",
         {gain("A1"), decision(kBadGood)},
         {{"2", "BAD"}, {"1", "GOOD"}, {"0", "BAD"}},
         0.5,
         {"1", "1 2", "1 2 3"},
         // D-(1) = {1,2,3} holds two BAD of three; D+(2) = {1,2} holds one GOOD of two.
         {{"1 3", "1 3", "1 3", ""}, {"2", "2", "2", ""}},
         1.0},
        {"ContinuousCostSmallerDominates",
         {cost("PRICE"), decision(kBadGood)},
         {{"10.5", "GOOD"}, {"10.75", "BAD"}, {"10.5", "GOOD"}},
         1.0,
         {"1 3", "1 2 3", "1 3"},
         {{"2", "2", "2", ""}, {"1 3", "1 3", "1 3", ""}},
         1.0},
        {"NoPreferenceMakesIncomparable",
         {gain("A1"), none("COLOUR"), decision(kBadGood)},
         {{"1", "1", "GOOD"}, {"9", "2", "BAD"}, {"9", "1", "BAD"}},
         1.0,
         {"1 3", "2", "3"},
         {{"2 3", "2", "1 2 3", "1 3"}, {"1", "", "1 3", "1 3"}},
         1.0 / 3.0},
        {"NoPreferenceContinuousComparesNumbers",
         {none("W", AttributeKind::Continuous), decision(kBadGood)},
         {{"0.5", "GOOD"}, {"0.25", "BAD"}, {"0.5", "BAD"}},
         1.0,
         {"1 3", "2", "1 3"},
         {{"2 3", "2", "1 2 3", "1 3"}, {"1", "", "1 3", "1 3"}},
         1.0 / 3.0},
        {"InactiveExampleKeepsItsNumberAndIsNowhere",
         {gain("A1"), decision(kBadGood)},
         {{"1", "BAD"}, {"?", "GOOD"}, {"3", "GOOD"}, {"0", "?"}},
         1.0,
         {"1 3", "", "3", ""},
         {{"1", "1", "1", ""}, {"3", "3", "3", ""}},
         1.0},
        {"InactiveAttributeAndSecondDecisionIgnored",
         {gain("A1"),
          {"IGNORED", AttributeKind::Integer, Preference::Gain, {}, false, false},
          {"OLD", AttributeKind::Qualitative, Preference::Gain, kBadGood, false, true},
          decision(kBadGood)},
         {{"1", "9", "GOOD", "BAD"}, {"2", "0", "BAD", "GOOD"}},
         1.0,
         {"1 2", "2"},
         {{"1", "1", "1", ""}, {"2", "2", "2", ""}},
         1.0},
        {"EmptyBottomClassHasNoAccuracy",
         {gain("A1"), decision(kThree)},
         {{"1", "MEDIUM"}, {"2", "GOOD"}},
         1.0,
         {"1 2", "2"},
         {{"", "", "", ""}, {"1", "1", "1", ""}, {"1 2", "1 2", "1 2", ""}, {"2", "2", "2", ""}},
         1.0},
        {"LevelEqualToTheRatioCounts",
         {gain("A1"), decision(kBadGood)},
         {{"0", "GOOD"}, {"5", "GOOD"}, {"5", "GOOD"}, {"5", "BAD"}, {"5", "BAD"}, {"5", "BAD"},
          {"5", "BAD"}, {"5", "BAD"}, {"5", "BAD"}, {"5", "BAD"}},
         0.3,
         {},
         // D+(1) holds all ten, three of them GOOD: 3/10 >= 0.3; D+(2) holds nine, two GOOD.
         {{"4 5 6 7 8 9 10", "4 5 6 7 8 9 10", "2 3 4 5 6 7 8 9 10", "2 3"},
          {"1 2 3", "1", "1 2 3", "2 3"}},
         0.8},
        {"LevelAboveOneEmptiesLowerApproximations",
         {gain("A1"), decision(kBadGood)},
         {{"1", "BAD"}, {"2", "GOOD"}},
         1.5,
         {},
         {{"1", "", "1 2", "1 2"}, {"2", "", "1 2", "1 2"}},
         0.0},
    };
}

class ApproximationCases : public ::testing::TestWithParam<ApproximationCase> {};

TEST_P(ApproximationCases, ConesUnionsApproximationsAndQuality) {
    const ApproximationCase& c = GetParam();
    const InformationTable table = makeTable(c.attributes, c.rows);
    const Dominance rel(table);
    const std::vector<bits::Words> dominating = coneRows(rel, Cone::Dominating);
    for (size_t i = 0; i < c.dominating.size(); ++i)
        EXPECT_EQ(numbers(dominating[i]), c.dominating[i]) << "D+ of example " << i + 1;

    const std::vector<DecisionUnion> unions = buildUnions(table);
    const std::vector<UnionApproximation> approx = computeApproximations(rel, unions, c.level);
    // ASSERT rather than EXPECT, because the loop below indexes c.unions by the computed union
    // count and would read past its end on a mismatch.
    ASSERT_EQ(unions.size(), c.unions.size());
    for (size_t i = 0; i < unions.size(); ++i) {
        SCOPED_TRACE("union " + std::to_string(i));
        EXPECT_EQ(numbers(unions[i].members), c.unions[i].members);
        // The stored counts must agree with the bitsets they summarise: memberCount here,
        // upperCount below.
        EXPECT_EQ(unions[i].memberCount, static_cast<int>(bits::members(unions[i].members).size()));
        EXPECT_EQ(numbers(approx[i].lower), c.unions[i].lower);
        EXPECT_EQ(numbers(approx[i].upper), c.unions[i].upper);
        EXPECT_EQ(numbers(approx[i].boundary), c.unions[i].boundary);
        EXPECT_EQ(approx[i].upperCount, static_cast<int>(bits::members(approx[i].upper).size()));
    }
    EXPECT_DOUBLE_EQ(qualityOfSorting(rel, unions, approx), c.quality);
}

// The case name becomes the gtest parameter name, so every name must be unique and made only of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Tables, ApproximationCases, ::testing::ValuesIn(approximationCases()),
                         [](const auto& info) { return info.param.name; });

// Four classes give six unions: at most A, B, C in that order, then at least B, C, D, with
// classNumber 1-based.
TEST(Unions, OrderIsAtMostAscendingThenAtLeastAscending) {
    const InformationTable table = makeTable({test::gain("A1"), test::decision({"A", "B", "C", "D"})},
                                             {{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}});
    const std::vector<DecisionUnion> unions = buildUnions(table);
    std::vector<std::pair<UnionDirection, int>> order;
    for (const DecisionUnion& u : unions) order.emplace_back(u.direction, u.classNumber);
    EXPECT_EQ(order, (std::vector<std::pair<UnionDirection, int>>{{UnionDirection::Downward, 1},
                                                              {UnionDirection::Downward, 2},
                                                              {UnionDirection::Downward, 3},
                                                              {UnionDirection::Upward, 2},
                                                              {UnionDirection::Upward, 3},
                                                              {UnionDirection::Upward, 4}}));
}

// A default approximation has no accuracy value; with counts set it is lowerCount / upperCount,
// here 1 / 4 = 0.25.
TEST(Accuracy, NoValueWithoutUpperApproximation) {
    UnionApproximation a;
    EXPECT_FALSE(accuracy(a).has_value());
    a.upperCount = 4;
    a.lowerCount = 1;
    EXPECT_DOUBLE_EQ(*accuracy(a), 0.25);
}

// Reference approximations straight from the definitions, pair by pair.
struct Reference {
    // Indexed [union][example], with unions in buildUnions order.
    std::vector<std::vector<bool>> lower, upper;
    double quality;
};

// Builds the approximations by brute force over every pair of examples, O(n^2) per union, as the
// expected result for the tiled computation.
Reference referenceApproximations(const InformationTable& t, double level) {
    const int n = t.exampleCount(), K = t.classCount();
    // dom(i, j) means example i dominates example j; an inactive example dominates nothing and is
    // dominated by nothing.
    auto dom = [&](int i, int j) {
        return t.examples[i].active && t.examples[j].active && dominates(t.examples[i], t.examples[j], t.attributes);
    };
    auto inUnion = [&](int u, int x) {
        if (!t.examples[x].active) return false;
        int c = t.classOf(t.examples[x]);
        // Unions 0 to K-2 are at most classes 0 to K-2, and the rest are at least classes 1 to
        // K-1. With K = 3, union 2 is at least class 1 and union 3 is at least class 2. Inactive
        // examples belong to no union.
        return u < K - 1 ? c <= u : c >= u - (K - 1) + 1;
    };
    Reference r;
    const int count = 2 * K - 2;
    r.lower.assign(count, std::vector<bool>(n, false));
    for (int u = 0; u < count; ++u)
        for (int x = 0; x < n; ++x) {
            if (!inUnion(u, x)) continue;
            int cone = 0, hit = 0;
            for (int y = 0; y < n; ++y) {
                // At-most unions test the dominated cone D-(x), the y that x dominates; at-least
                // unions test the dominating cone D+(x), the y that dominate x.
                bool inCone = u < K - 1 ? dom(x, y) : dom(y, x);
                if (!inCone) continue;
                ++cone;
                hit += inUnion(u, y);
            }
            // x enters the lower approximation when the share of its cone inside the union reaches
            // the level, e.g. 3 of 10 against 0.3. cone > 0 keeps an empty cone out and guards the
            // division.
            r.lower[u][x] = cone > 0 && static_cast<double>(hit) / cone >= level;
        }
    r.upper.assign(count, std::vector<bool>(n, false));
    std::vector<bool> boundary(n, false);
    int active = 0;
    for (int x = 0; x < n; ++x) {
        if (!t.examples[x].active) continue;
        ++active;
        for (int u = 0; u < count; ++u) {
            // Each union's complement is its opposite union: at most class u pairs with at least
            // class u + 1, at index u + K - 1. With K = 3, union 0 pairs with 2 and union 1 with
            // 3.
            int other = u < K - 1 ? u + K - 1 : u - (K - 1);
            // The upper approximation holds every active example that is not in the complement's
            // lower approximation.
            r.upper[u][x] = !r.lower[other][x];
            // An example counts once for the boundary, even when it lies in the boundaries of
            // several unions.
            if (r.upper[u][x] && !r.lower[u][x]) boundary[x] = true;
        }
    }
    int b = 0;
    for (bool v : boundary) b += v;
    // Quality is the share of active examples in no boundary, and 0 when none is active.
    r.quality = active ? static_cast<double>(active - b) / active : 0.0;
    return r;
}

// Generated tables with ties, inactive examples and attributes, and every kind and preference; small
// blocks so that a few hundred examples already make many tiles of every sort.
TEST(CrossCheck, TiledComputationMatchesPairwiseReference) {
    // A fixed seed makes every round reproducible, so a failing round number can be run again.
    std::mt19937 rng(20001);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int round = 0; round < 40; ++round) {
        // The first ten rounds use small tables, down to two examples; the rest have 200 to 400
        // examples.
        const int n = round < 10 ? pick(2, 150) : pick(200, 400);
        const int criteria = pick(1, 5);
        const int K = pick(2, 4);
        std::vector<AttributeSpec> specs;
        for (int q = 0; q < criteria; ++q) {
            // Kind and preference are drawn as raw enum values over 1..3 and 0..3; the X, Y, Z
            // list is the value domain of qualitative attributes.
            AttributeSpec s{"C" + std::to_string(q), static_cast<AttributeKind>(pick(1, 3)),
                            static_cast<Preference>(pick(0, 3)), {"X", "Y", "Z"}};
            // About one attribute in six is made inactive.
            s.active = pick(0, 5) != 0;
            specs.push_back(s);
        }
        std::vector<std::string> classes;
        for (int k = 0; k < K; ++k) classes.push_back("K" + std::to_string(k));
        specs.push_back(test::decision(classes));
        // Few distinct values make ties; a hidden score makes dominance frequent, as in real tables.
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < n; ++i) {
            const int score = pick(0, 4);
            std::vector<std::string> row;
            for (int q = 0; q < criteria; ++q) {
                // Every criterion value stays within 1 of the example's hidden score, clamped to
                // 0..4, so examples with close scores tend to dominate one another.
                const int v = std::clamp(score + pick(-1, 1), 0, 4);
                // About one cell in 61 is unknown.
                if (pick(0, 60) == 0) row.push_back("?");
                else if (specs[q].kind == AttributeKind::Qualitative) row.push_back(std::string(1, "XYZ"[v % 3]));
                else if (specs[q].kind == AttributeKind::Continuous) row.push_back(std::to_string(v * 0.25));
                else row.push_back(std::to_string(v));
            }
            // The class follows the score too: score * K / 5 maps 0..4 onto 0..K-1, then a jitter
            // of -1..1 is clamped. For example, K = 3 and score 4 give 2, which the jitter turns
            // into 1 or 2.
            row.push_back(classes[static_cast<size_t>(std::clamp(score * K / 5 + pick(-1, 1), 0, K - 1))]);
            rows.push_back(row);
        }
        const InformationTable t = makeTable(specs, rows);
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(n) + " examples");

        // Blocks of 23, 46 or 69 examples on one or two threads, so a few hundred examples span
        // many tiles.
        const Dominance rel(t, {pick(1, 3) * 23, pick(1, 2)});
        const std::vector<bits::Words> plus = coneRows(rel, Cone::Dominating), minus = coneRows(rel, Cone::Dominated);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                bool expected = t.examples[i].active && t.examples[j].active &&
                                dominates(t.examples[i], t.examples[j], t.attributes);
                // The cones are transposes: j is in D-(i) and i is in D+(j) exactly when i
                // dominates j, and never when either example is inactive.
                ASSERT_EQ(bits::test(minus[i], j), expected) << i << " " << j;
                ASSERT_EQ(bits::test(plus[j], i), expected) << i << " " << j;
            }

        const std::vector<DecisionUnion> unions = buildUnions(t);
        const ConeCounts counts = countCones(rel);
        for (double level : {1.0, 0.8, 0.5}) {
            SCOPED_TRACE("level " + std::to_string(level));
            const Reference ref = referenceApproximations(t, level);
            // The level-1 search and the counts must agree with the reference alike.
            for (const ConeCounts* given : {static_cast<const ConeCounts*>(nullptr), &counts}) {
                const std::vector<UnionApproximation> approx = computeApproximations(rel, unions, level, given);
                for (size_t u = 0; u < approx.size(); ++u)
                    for (int x = 0; x < n; ++x) {
                        ASSERT_EQ(bits::test(approx[u].lower, x), ref.lower[u][x]) << "lower " << u << " " << x;
                        ASSERT_EQ(bits::test(approx[u].upper, x), ref.upper[u][x]) << "upper " << u << " " << x;
                    }
                EXPECT_DOUBLE_EQ(qualityOfSorting(rel, unions, approx), ref.quality);
            }
        }
    }
}

TEST(CrossCheck, ResultsDoNotDependOnBlocksOrThreads) {
    std::vector<std::vector<std::string>> rows;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i)
        rows.push_back({std::to_string(rng() % 20), std::to_string((rng() % 40) * 0.5), i % 3 ? "BAD" : "GOOD"});
    const InformationTable t = makeTable({test::gain("A"), test::cost("B"), test::decision(kBadGood)}, rows);
    // One block larger than the 300 examples on one thread is compared with blocks of 7 on three
    // threads; every result must be equal.
    const Dominance one(t, {1024, 1}), many(t, {7, 3});
    EXPECT_EQ(one.classCounts(Cone::Dominating), many.classCounts(Cone::Dominating));
    EXPECT_EQ(one.classCounts(Cone::Dominated), many.classCounts(Cone::Dominated));
    EXPECT_EQ(one.extremeClasses(Cone::Dominating, true), many.extremeClasses(Cone::Dominating, true));
    EXPECT_EQ(one.extremeClasses(Cone::Dominated, false), many.extremeClasses(Cone::Dominated, false));
    EXPECT_EQ(coneRows(one, Cone::Dominated), coneRows(many, Cone::Dominated));
}

}  // namespace
}  // namespace tessel
