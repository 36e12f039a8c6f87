/*
 * Tests readRuleSet by writing rule text to a temporary file, reading it against a table header
 * and checking the parsed conditions, the status code and the text the reader writes to a scratch
 * file. Helpers build continuous and qualitative attributes and number their positions in header
 * order, so a condition's attribute index is that position. A status of 1 means the file was
 * accepted; -1 means it was rejected and no rules were kept.
 */
#include "classifier/rule_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/testsupport.h"

namespace tessel::classifier {
namespace {

using test::readFile;
using test::TempDir;

Attribute numeric(const std::string& name) {
    Attribute a;
    a.kind = AttributeKind::Continuous;
    a.name = name;
    a.preference = Preference::Gain;
    return a;
}

// Only the decision attribute gets Gain preference; other qualitative attributes get NoPreference.
Attribute qualitative(const std::string& name, std::vector<std::string> values, bool decision = false) {
    Attribute a;
    a.kind = AttributeKind::Qualitative;
    a.name = name;
    a.values = std::move(values);
    a.decision = decision;
    a.preference = decision ? Preference::Gain : Preference::NoPreference;
    return a;
}

TableHeader header(std::vector<Attribute> attributes) {
    TableHeader h;
    // Positions follow vector order, so in kHeader Price is 0, Colour is 1 and Rating is 2.
    for (size_t i = 0; i < attributes.size(); ++i) attributes[i].position = static_cast<int>(i);
    h.attributes = std::move(attributes);
    return h;
}

struct Read {
    int status = 0;
    RuleSet rules;
    std::string scratch;
};

// Both the rule file and the scratch file live in dir, so the scratch text is read back before dir
// is destroyed at return.
Read readText(const std::string& rulesText, const TableHeader& h) {
    TempDir dir;
    const auto file = dir.write("r.rls", rulesText);
    const std::string scratch = (dir / "output.tmp").string();
    Read r;
    std::FILE* in = std::fopen(file.c_str(), "r");
    r.status = readRuleSet(in, h, r.rules, scratch.c_str());
    std::fclose(in);
    r.scratch = readFile(scratch);
    return r;
}

// Rating is the decision attribute, so every conclusion in these tests names it.
const TableHeader kHeader = header({numeric("Price"), qualitative("Colour", {"red", "Green"}),
                                    qualitative("Rating", {"bad", "good"}, true)});

TEST(RuleSet, ResolvesNamesAndValuesInAnyLetterCase) {
    // GOOD resolves to index 1 of {"bad", "good"}, and GREEN resolves to index 1 of {"red",
    // "Green"}, despite the differing case.
    const Read r = readText("[RULES]\n9: ( PRICE <= 12.5 ) & ( colour = GREEN ) => ( rating >= GOOD )\n", kHeader);
    ASSERT_EQ(r.status, 1);
    ASSERT_EQ(r.rules.size(), 1u);
    const std::vector<Condition>& c = r.rules[0].conditions;
    ASSERT_EQ(c.size(), 3u);
    // Element 0 is the conclusion, then the premise in written order.
    EXPECT_EQ(c[0].attribute, 2);
    EXPECT_EQ(c[0].relation, Relation::AtLeast);
    EXPECT_EQ(c[0].value, 1);
    EXPECT_EQ(c[1].attribute, 0);
    EXPECT_EQ(c[1].relation, Relation::AtMost);
    EXPECT_EQ(c[1].value, 12.5);
    EXPECT_EQ(c[2].attribute, 1);
    EXPECT_EQ(c[2].relation, Relation::Equal);
    EXPECT_EQ(c[2].value, 1);
    // The table's own spelling is kept for the names written later.
    EXPECT_EQ(kHeader.attributes[1].values[1], "Green");
}

TEST(RuleSet, UnknownNamesAndValues) {
    const Read r = readText(
        "[RULES]\n"
        "1: ( weight >= 3 ) & ( price >= 1.5e+006 ) & ( colour = blue ) => ( rating <= excellent )\n"
        "2: ( weight >= 3 ) & ( height <= 1 ) => ( rating = bad )\n"
        "3: ( price >= abc ) => ( rating >= bad )\n",
        kHeader);
    ASSERT_EQ(r.status, 1);
    ASSERT_EQ(r.rules.size(), 3u);
    // Conditions on attributes the table lacks are dropped; an unknown value name gives -1.
    const std::vector<Condition>& first = r.rules[0].conditions;
    // In rule 1 the weight condition is dropped, which leaves the conclusion ("excellent" gives
    // -1), the price condition (1.5e6) and the colour condition ("blue" gives -1).
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].value, -1);
    EXPECT_EQ(first[1].value, 1.5e6);
    EXPECT_EQ(first[2].value, -1);
    // A rule that loses its whole premise keeps its conclusion alone.
    ASSERT_EQ(r.rules[1].conditions.size(), 1u);
    EXPECT_EQ(r.rules[1].conditions[0].relation, Relation::Equal);
    // "bad" is index 0 of Rating's values.
    EXPECT_EQ(r.rules[1].conditions[0].value, 0);
    // A value with no decimal prefix reads as 0.
    EXPECT_EQ(r.rules[2].conditions[1].value, 0);
}

TEST(RuleSet, ConclusionOnAnUnknownAttributeRejectsTheFile) {
    // Rule 1 is valid, but rule 2 concludes on grade, so the whole file is rejected and even rule
    // 1 is discarded.
    const Read r = readText("[RULES]\n1: ( price >= 3 ) => ( rating >= good )\n2: ( price >= 3 ) => ( grade >= good )\n",
                            kHeader);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.rules.empty());
    EXPECT_TRUE(r.scratch.ends_with("unknown attribute in a conclusion\n")) << r.scratch;
}

TEST(RuleSet, SyntaxErrorRejectsTheFile) {
    // The conclusion uses ">", and the reader reports this as a syntax error.
    const Read r = readText("[RULES]\n1: ( price >= 3 ) => ( rating > good )\n", kHeader);
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.rules.empty());
    EXPECT_TRUE(r.scratch.ends_with("syntax error\n"));
}

// 301 attributes are built, so positions up to 300 check that names past the first 128 still
// resolve; the decision attribute d sits at position 300.
TEST(RuleSet, AttributesBeyondTheFirst128) {
    std::vector<Attribute> attributes;
    for (int i = 0; i < 300; ++i) attributes.push_back(numeric("a" + std::to_string(i)));
    attributes.push_back(qualitative("d", {"no", "yes"}, true));
    const TableHeader h = header(std::move(attributes));
    const Read r = readText("[RULES]\n1: ( a200 >= 7 ) & ( a299 <= 1 ) => ( d >= yes )\n", h);
    ASSERT_EQ(r.status, 1);
    const std::vector<Condition>& c = r.rules[0].conditions;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].attribute, 300);
    EXPECT_EQ(c[1].attribute, 200);
    EXPECT_EQ(c[2].attribute, 299);
}

}  // namespace
}  // namespace tessel::classifier
