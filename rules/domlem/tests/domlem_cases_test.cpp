// Small tables whose rules were worked out by hand, and the properties every rule set must have on
// the real tables: each rule consistent by its own definition, and every example of P covered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "infotable/stream_reader.h"
#include "rules/domlem/domlem_induction.h"
#include "system/bits.h"
#include "formats/apx/mincover_apx.h"
#include "formats/rls/rls_writer.h"
#include "testsupport/rule_tables.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Integer gain criteria named by the letters of names, then the decision "d" with classes K0, K1 ...
// rows: the criteria's values, then the class.
struct Hand {
    TableHeader header;
    ExampleList examples;
    UnionList unions;

    Hand(const std::string& names, int classes, const std::vector<std::vector<double>>& rows) {
        for (char c : names) {
            Attribute a;
            a.name = std::string(1, c);
            a.kind = AttributeKind::Integer;
            a.preference = Preference::Gain;
            a.position = static_cast<int>(header.attributes.size());
            header.attributes.push_back(a);
        }
        Attribute d;
        d.name = "d";
        d.kind = AttributeKind::Qualitative;
        d.decision = true;
        d.preference = Preference::Gain;
        d.position = static_cast<int>(header.attributes.size());
        for (int k = 0; k < classes; ++k) d.values.push_back("K" + std::to_string(k));
        header.attributes.push_back(d);
        for (const auto& row : rows) {
            Example e;
            e.position = static_cast<int>(examples.examples.size());
            for (double v : row) e.values.push_back(ExampleValue{v, static_cast<int32_t>(v)});
            examples.examples.push_back(e);
        }
        examples.header = &header;
        unions = test::dominanceUnions(header, examples, d.position, classes);
    }

    // The rules with their supports, one line each: "rule | positive | negative".
    std::vector<std::string> rules(RuleType type, double level) const {
        std::vector<std::string> out;
        for (const DecisionRule& r : induceDomlemRules(header, examples, unions, {type, level}, nullptr)) {
            std::string line = formatRuleBody(RlsLayout::Domlem, r) + " |";
            for (int p : r.positive) line += " " + std::to_string(p + 1);
            line += " |";
            for (int p : r.negativeSupport()) line += " " + std::to_string(p + 1);
            out.push_back(line);
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

// Worked by hand. At least K1 (P = 1, 2): the first conditions score a >= 1: 2/4, b >= 1 and
// c >= 1: 2/5 each; then b >= 1: 2/3 (before c >= 1, also 2/3); then c >= 1 makes the rule
// consistent. Without a >= 1, added first, the rule stays consistent: a >= 1 is dropped.
// At most K0 (P = 3 .. 8): a <= 0 covers four examples of P consistently (5 6 7 8), then b <= 0
// (4, 6, 8: consistent like c <= 0, and first) and c <= 0 (3, 5, 7); these two cover 5 to 8 too,
// so a <= 0, the strongest, is the one that goes.
TEST(DomlemHand, RedundantConditionAndRedundantRuleAreDropped) {
    //            a  b  c  class
    Hand t("abc", 2, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 0}, {1, 0, 1, 0},
                      {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}});
    EXPECT_EQ(t.rules(RuleType::Certain, 1), (Lines{"( b <= 0 )  => ( d <= K0 ) | 4 6 8 |", "( c <= 0 )  => ( d <= K0 ) | 3 5 7 |",
                                       "( b >= 1 ) & ( c >= 1 )  => ( d >= K1 ) | 1 2 |"}));
}

// Examples 1 to 3 are K1 and have a = 2, so has example 4 (K0); example 5 (a = 1) is K0. At level 1
// no rule for at least K1 exists; at level 0.75 the rule a >= 2 is accepted with example 4 as its
// one negative example (confidence 3/4).
TEST(DomlemHand, LevelBelowOneAcceptsOneNegativeExample) {
    Hand t("a", 2, {{2, 1}, {2, 1}, {2, 1}, {2, 0}, {1, 0}});
    for (ClassUnion& u : t.unions)
        if (u.direction == UnionDirection::Upward) u.lower = u.members;  // the lower approximation at level 0.75
    EXPECT_EQ(t.rules(RuleType::Certain, 0.75), (Lines{"( a <= 1 )  => ( d <= K0 ) | 5 |", "( a >= 2 )  => ( d >= K1 ) | 1 2 3 | 4"}));
    EXPECT_EQ(t.rules(RuleType::Certain, 1), (Lines{"( a <= 1 )  => ( d <= K0 ) | 5 |"}));
}

// Every rule on every real table: its cover recomputed from its conditions is the one written; a
// certain rule holds at least the level's share of examples of its union, a possible rule covers
// only its union's upper approximation; and together the rules of a union cover its P. Tables the
// reader refuses (unknown values, until the readers keep such examples as inactive) are skipped, and
// so are those of more than 5,000 examples (bench/domlem.sh runs those).
TEST(DomlemRealTables, EveryRuleConsistentAndEveryApproximationCovered) {
    const fs::path data = test::sharedData();
    if (data.empty() || !fs::exists(data)) GTEST_SKIP() << "no real tables";
    test::TempDir tmp;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        if (entry.path().extension() != ".isf") continue;
        const std::string name = entry.path().stem().string();
        const fs::path isf = tmp / (name + ".isf");
        fs::copy_file(entry.path(), isf);
        TableHeader header;
        ExampleList examples;
        if (readTableHeader(isf.string(), StreamVariant::Strict, header) ||
            readExampleList(isf.string(), StreamVariant::Strict, header, examples))
            continue;
        const int n = static_cast<int>(examples.examples.size());
        if (n > 5000) continue;
        BitSet active(n);
        for (int e = 0; e < n; ++e)
            if (examples.examples[static_cast<size_t>(e)].active) active.set(e);
        for (double level : {1.0, 0.8}) {
            const std::string levelText = level == 1 ? "1" : "0.8";
            test::RunResult a = test::run(test::program("approx"), {isf.filename().string(), "-l", levelText}, tmp.path());
            ASSERT_EQ(a.exitCode, 0) << name << a.out;
            UnionList unions;
            ASSERT_EQ(readMincoverApproximations((tmp / (name + ".apx")).string(), n, unions).exitCode, 0) << name;
            for (RuleType type : {RuleType::Certain, RuleType::Possible}) {
                const bool certain = type == RuleType::Certain;
                if (!certain && level < 1) continue;
                const RuleList rules = induceDomlemRules(header, examples, unions, {type, level}, nullptr);
                const std::string what = name + " " + ruleTypeText(type) + " " + levelText;
                std::vector<BitSet> covered(unions.size(), BitSet(n));
                for (const DecisionRule& r : rules) {
                    ASSERT_FALSE(r.conditions.empty()) << what;
                    size_t u = 0;
                    const UnionDirection direction = r.conclusion.direction;
                    while (u < unions.size() && !(unions[u].name == r.conclusion.className && unions[u].direction == direction)) ++u;
                    ASSERT_LT(u, unions.size()) << what;
                    BitSet cover(n);
                    for (int e = 0; e < n; ++e) {
                        const Example& x = examples.examples[static_cast<size_t>(e)];
                        bool all = x.active;
                        for (const Condition& c : r.conditions) all = all && c.satisfiedBy(x);
                        if (all) cover.set(e);
                    }
                    ASSERT_EQ(cover.members(), r.covered) << what << " " << formatRuleBody(RlsLayout::Domlem, r);
                    BitSet reference = BitSet::of(n, certain ? unions[u].members : unions[u].upper);
                    reference &= active;
                    const int inReference = cover.countAnd(reference);
                    EXPECT_EQ(inReference, r.strength) << what;
                    if (certain)
                        EXPECT_GE(static_cast<double>(inReference) / cover.count(), level) << what;
                    else
                        EXPECT_TRUE(cover.subsetOf(reference)) << what;
                    covered[u] |= cover;
                }
                for (size_t u = 0; u < unions.size(); ++u) {
                    BitSet p = BitSet::of(n, certain ? unions[u].lower : unions[u].upper);
                    p &= active;
                    EXPECT_TRUE(p.subsetOf(covered[u])) << what << " union " << unions[u].name;
                }
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace tessel
