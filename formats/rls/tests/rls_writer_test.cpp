/*
 * Tests the text the RLS writer produces and the number formatting it rests on. Single values,
 * relations and the mincover file name are checked first. RuleFixture then builds small rules and
 * compares whole lines and whole files in both layouts, byte for byte. The last tests write files
 * to a temporary folder, once into a missing folder to see failure and once for a multi-megabyte
 * rule set.
 */
#include "formats/rls/rls_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "infotable/format.h"

#include "testsupport/testsupport.h"

namespace tessel {
namespace {

TEST(FormatExactNumber, ShortestTextThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {1.0, "1"},
        {0.5, "0.5"},
        {-2.25, "-2.25"},
        {0.1, "0.1"},
        {1234567.0, "1234567"},          // six digits would give 1.23457e+006
        {1e6, "1e+006"},                 // exact in six digits: keeps the default notation
        {1.5e-7, "1.5e-007"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {123456.5, "123456.5"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
    };
    for (const Case& c : cases) {
        std::string text = formatExact(c.value);
        EXPECT_EQ(text, c.text) << c.value;
        // The round trip matters more than the text: a value must read back unchanged.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    }
}

TEST(FormatConditionValue, ByAttributeKind) {
    Attribute integer;
    integer.kind = AttributeKind::Integer;
    Attribute continuous;
    continuous.kind = AttributeKind::Continuous;
    Attribute qualitative;
    qualitative.kind = AttributeKind::Qualitative;
    qualitative.values = {"low", "mid", "high"};

    // Whole numbers on an integer attribute are plain at any size (12345678901); a fraction on one
    // falls back to formatExact ("2.5").
    EXPECT_EQ(formatConditionValue(integer, 1234567.0), "1234567");
    EXPECT_EQ(formatConditionValue(integer, 12345678901.0), "12345678901");
    EXPECT_EQ(formatConditionValue(integer, -3.0), "-3");
    EXPECT_EQ(formatConditionValue(integer, 2.5), "2.5");
    EXPECT_EQ(formatConditionValue(continuous, 1234567.0), "1234567");
    EXPECT_EQ(formatConditionValue(continuous, 1e6), "1e+006");
    EXPECT_EQ(formatConditionValue(continuous, 0.6666667), "0.6666667");
    // A qualitative value is an index into the attribute's values: 2.0 gives "high", the third
    // name.
    EXPECT_EQ(formatConditionValue(qualitative, 2.0), "high");
    EXPECT_EQ(formatConditionValue(qualitative, 0.0), "low");
}

TEST(RelationFor, PreferenceAndDirection) {
    // Gain keeps the union's direction, cost reverses it, and no or an unset preference gives "=".
    EXPECT_EQ(relationFor(Preference::Gain, UnionDirection::Upward), Relation::AtLeast);
    EXPECT_EQ(relationFor(Preference::Gain, UnionDirection::Downward), Relation::AtMost);
    EXPECT_EQ(relationFor(Preference::Cost, UnionDirection::Upward), Relation::AtMost);
    EXPECT_EQ(relationFor(Preference::Cost, UnionDirection::Downward), Relation::AtLeast);
    EXPECT_EQ(relationFor(Preference::NoPreference, UnionDirection::Upward), Relation::Equal);
    EXPECT_EQ(relationFor(Preference::Unset, UnionDirection::Downward), Relation::Equal);
}

TEST(MincoverRlsName, LastIsfReplaced) {
    EXPECT_EQ(mincoverRlsName("t.isf"), "t.rls");
    // Only the last "isf" is replaced, even inside a name ("a.isf.isf.bak"), and the match is
    // case-sensitive, so "t.ISF" stays as it is.
    EXPECT_EQ(mincoverRlsName("a.isf.isf.bak"), "a.isf.rls.bak");
    EXPECT_EQ(mincoverRlsName("dir/isfdata.isf"), "dir/isfdata.rls");
    EXPECT_EQ(mincoverRlsName("t.ISF"), "t.ISF");
}

// A small header: a gain criterion, a qualitative plain attribute and a cost decision attribute.
struct RuleFixture : ::testing::Test {
    Attribute price, colour, decision;
    void SetUp() override {
        price.name = "price";
        price.kind = AttributeKind::Continuous;
        price.position = 0;
        colour.name = "colour";
        colour.kind = AttributeKind::Qualitative;
        colour.values = {"red", "green"};
        colour.position = 1;
        decision.name = "class";
        decision.kind = AttributeKind::Qualitative;
        decision.values = {"bad", "good"};
        decision.position = 2;
        decision.decision = true;
        // The cost preference on the decision attribute is what makes Omnirule's conclusions
        // reverse the union direction.
        decision.preference = Preference::Cost;
    }
    DecisionRule rule(UnionDirection direction, std::string cls) {
        DecisionRule r;
        // The class text is written into the conclusion as given, whatever the decision
        // attribute's value list holds.
        r.conclusion = {&decision, std::move(cls), direction, 0};
        return r;
    }
};

TEST_F(RuleFixture, RuleLinesOfBothLayouts) {
    DecisionRule r = rule(UnionDirection::Upward, "3");
    r.conditions.push_back({&price, Relation::AtLeast, 2.5});
    // Mincover writes two blanks before the arrow and takes the conclusion relation from the
    // direction alone: Upward gives ">=".
    EXPECT_EQ(formatRuleBody(RlsLayout::Mincover, r), "( price >= 2.5 )  => ( class >= 3 )");
    // omnirule's conclusion relation follows the decision preference (cost reverses it).
    EXPECT_EQ(formatRuleBody(RlsLayout::Omnirule, r), "( price >= 2.5 ) => ( class <= 3 )");
    r.conditions.push_back({&colour, Relation::Equal, 1});
    r.conclusion.direction = UnionDirection::Downward;
    // Colour's value 1 is written as its name, "green", and conditions are joined by " & ".
    EXPECT_EQ(formatRuleBody(RlsLayout::Mincover, r), "( price >= 2.5 ) & ( colour = green )  => ( class <= 3 )");
    EXPECT_EQ(formatRuleBody(RlsLayout::Omnirule, r), "( price >= 2.5 ) & ( colour = green ) => ( class >= 3 )");
}

TEST_F(RuleFixture, WholeMincoverFile) {
    DecisionRule a = rule(UnionDirection::Upward, "GOOD");
    a.conditions.push_back({&price, Relation::AtLeast, 2});
    a.positive = {1, 4};
    a.covered = {1, 4};
    a.strength = 2;
    a.confidence = 1.0;
    DecisionRule b = rule(UnionDirection::Downward, "BAD");
    b.conditions.push_back({&price, Relation::AtMost, 1.5});
    b.positive = {3, 0};
    b.covered = {0, 2, 3};
    b.strength = 2;
    b.confidence = 2.0 / 3.0;
    // Mincover joins the arguments with two blanks each, trailing ones included, and names the
    // first argument in Rem1.
    std::string text = formatRls(RlsLayout::Mincover, {"t.isf", "t.apx", "certain", "1"}, 7, {a, b});
    EXPECT_EQ(text,
              "[FILEINFO]\n"
              "Input: t.isf  t.apx  certain  1  \n"
              "Time: 7 s\n"
              "Rem1: Minimal cover rules of t.isf.\n"
              "\n"
              "[RULES]\n"
              "1: ( price >= 2 )  => ( class >= GOOD )\n"
              "2: ( price <= 1.5 )  => ( class <= BAD )\n"
              "\n"
              "[RULESINFO]\n"
              "1: ( price >= 2 )  => ( class >= GOOD )\n"
              "Confidence: 1\n"
              "Strength: 2\n"
              "Positive support: 2, 5\n"
              "Negative support: \n"
              "\n"
              "2: ( price <= 1.5 )  => ( class <= BAD )\n"
              "Confidence: 0.666667\n"
              "Strength: 2\n"
              "Positive support: 4, 1\n"
              "Negative support: 3\n"
              "\n");
}

TEST_F(RuleFixture, EmptyRuleSetsAndEmptyConfidence) {
    // An empty rule list still writes every section heading: a blank line follows [RULES], and
    // [RULESINFO] ends the file.
    EXPECT_EQ(formatRls(RlsLayout::Mincover, {"x.isf", "x.apx", "possible"}, 0, {}),
              "[FILEINFO]\nInput: x.isf  x.apx  possible  \nTime: 0 s\nRem1: Minimal cover rules of x.isf.\n\n"
              "[RULES]\n\n[RULESINFO]\n");
    // Omnirule separates the arguments with single blanks and ends Rem1 with the build date.
    EXPECT_EQ(formatRls(RlsLayout::Omnirule, {"x.isf", "x.apx", "DRSA"}, 3, {}),
              "[FILEINFO]\nInput: x.isf x.apx DRSA \nTime: 3 s\nRem1: File generated by Tessel Omnirule module " +
                  buildDate() + "\n\n[RULES]\n\n[RULESINFO]\n");
    DecisionRule r = rule(UnionDirection::Upward, "good");
    r.conditions.push_back({&colour, Relation::Equal, 0});
    std::string text = formatRls(RlsLayout::Omnirule, {}, 0, {r});
    // A rule whose confidence and strength were never set gets an empty Confidence text and
    // Strength 0 in the Omnirule layout, and both support lists are empty.
    EXPECT_NE(text.find("\nConfidence: \nStrength: 0\nPositive support: \nNegative support: \n\n"), std::string::npos)
        << text;
}

TEST_F(RuleFixture, WriteRlsReportsFailure) {
    test::TempDir dir;
    EXPECT_TRUE(writeRls((dir / "a.rls").string(), RlsLayout::Mincover, {"a.isf"}, 0, {}));
    EXPECT_EQ(test::readFile(dir / "a.rls").substr(0, 11), "[FILEINFO]\n");
    // A missing folder is not created; writeRls reports false.
    EXPECT_FALSE(writeRls((dir / "missing" / "a.rls").string(), RlsLayout::Mincover, {"a.isf"}, 0, {}));
}

// The file is written in pieces; a rule set of several megabytes must come out exactly as the text.
TEST_F(RuleFixture, LargeRuleSetsAreWrittenByteForByte) {
    RuleList rules;
    for (int i = 0; i < 1200; ++i) {
        DecisionRule r = rule(i % 2 ? UnionDirection::Upward : UnionDirection::Downward, i % 3 ? "good" : "bad");
        r.conditions.push_back({&price, Relation::AtLeast, i / 7.0});
        // Of the 400 examples, the 80 with x divisible by 5 go to covered only and the other 320
        // to positive. Covered then gets the positives too, so strength is 320 and confidence is
        // 320/400 = 0.8.
        for (int x = 0; x < 400; ++x) (x % 5 ? r.positive : r.covered).push_back(x * 3 + i % 3);
        r.covered.insert(r.covered.end(), r.positive.begin(), r.positive.end());
        std::sort(r.covered.begin(), r.covered.end());
        r.strength = static_cast<int>(r.positive.size());
        r.confidence = static_cast<double>(r.strength) / static_cast<double>(r.covered.size());
        rules.push_back(std::move(r));
    }
    test::TempDir dir;
    for (RlsLayout layout : {RlsLayout::Mincover, RlsLayout::Omnirule}) {
        const std::string text = formatRls(layout, {"big.isf", "big.apx"}, 12, rules);
        // 2 << 20 is 2 MiB, so the text is large enough to need several pieces when written.
        ASSERT_GT(text.size(), size_t{2} << 20);
        ASSERT_TRUE(writeRls((dir / "big.rls").string(), layout, {"big.isf", "big.apx"}, 12, rules));
        // The comparison sits inside EXPECT_TRUE so that a mismatch does not print two
        // multi-megabyte texts.
        EXPECT_TRUE(test::readFile(dir / "big.rls") == text);
    }
}

}  // namespace
}  // namespace tessel
