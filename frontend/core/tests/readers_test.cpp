/*
 * Tests the readers and formatting used by the result views: assignmentText on CLS entries,
 * readApproximationFile on an APX text and readRulesFile on RLS text. Each reader test writes its
 * input into a temporary folder through dir_ and then calls the reader with a relative name. A
 * reader returns 1 when it accepts a file and -1 when it refuses it, including a missing file. The
 * readers write a scratch file in the current folder, so a fixture switches into the temporary
 * folder for each test.
 */
#include <gtest/gtest.h>

#include "frontend/core/apx_reader.h"
#include "frontend/core/documents.h"
#include "frontend/core/rls_reader.h"
#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel::frontend {
namespace {

// The readers write their scratch file in the current folder: run them in a scratch folder.
class InScratchFolder : public ::testing::Test {
protected:
    // SetUp saves the current folder before switching and TearDown restores it, so later tests
    // keep their folder.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(old_); }
    test::TempDir dir_;
    std::filesystem::path old_;
};

// The assignment column of the classification view, one case per form of a CLS entry.
TEST(AssignmentText, EveryFormOfEntry) {
    // Fills only the five fields the assignment text depends on.
    auto record = [](int parts, const char* m1, const char* c1, const char* c2, const char* m2) {
        ClassificationRecord r;
        r.parts = parts;
        r.firstMark = m1;
        r.firstClass = c1;
        r.secondClass = c2;
        r.secondMark = m2;
        return r;
    };
    EXPECT_EQ(assignmentText(record(1, "", "GOOD", "", "")), "GOOD");
    // Marks stand outside the classes: the first before the first class, the second after the
    // second class.
    EXPECT_EQ(assignmentText(record(2, ">", "BAD", "GOOD", "<")), ">BAD, GOOD<");
    EXPECT_EQ(assignmentText(record(1, "<", "MEDIUM", "", "")), "<MEDIUM");
}

// Two classes, three examples; example 3 is inactive (its dominance rows are empty). The accuracy
// section states values that do not follow from the lists: the reader must not take them.
const char* const kApx =
    "[FILEINFO]\n"
    "Date: Sun Dec 13 01:02:48 2026\n"
    "Format: 1.2\n"
    "Consistency level: 0.800000\n"
    "\n"
    "[P-dominating sets]\n"
    "1 : 1 2 \n"
    "2 : 2 \n"
    "3 : \n"
    "\n"
    "[P-dominated sets]\n"
    "1 : 1 \n"
    "2 : 1 2 \n"
    "3 : \n"
    "\n"
    "[Decision classes]\n"
    "Class BAD\n"
    "1 3 \n"
    "\n"
    "Class GOOD\n"
    "2 \n"
    "\n"
    "[Cumulated decision classes]\n"
    "At most BAD\n"
    "1 3 \n"
    "\n"
    "At least GOOD\n"
    "2 \n"
    "\n"
    "[Approximations]\n"
    "At most BAD\n"
    "Lower Approximation\n"
    "1 3 4 \n"
    "Upper Approximation\n"
    "1 3 4 2 \n"
    "Boundary\n"
    "2 \n"
    "\n"
    "At least GOOD\n"
    "Lower Approximation\n"
    "\n"
    "Upper Approximation\n"
    "\n"
    "Boundary\n"
    "\n"
    "\n"
    "[Accuracy of approximation]\n"
    "At most BAD\n"
    "0.100000 3 3 4\n"
    "\n"
    "At least GOOD\n"
    "0 0 0\n"
    "\n"
    "[Quality of sorting]\n"
    "0.666667\n"
    "\n"
    "[END]\n";

using ApxReader = InScratchFolder;

TEST_F(ApxReader, KeepsListsLastFirstAndComputesTheAccuracy) {
    dir_.write("t.apx", kApx);
    ApproximationData d;
    // 1 means the file was accepted.
    ASSERT_EQ(readApproximationFile("t.apx", d), 1);
    EXPECT_EQ(d.exampleCount, 3);
    EXPECT_EQ(d.classCount, 2);
    EXPECT_EQ(d.unionCount, 2);
    // Header values keep the space that followed the colon.
    EXPECT_EQ(d.format, " 1.2");
    EXPECT_EQ(d.consistencyLevel, " 0.800000");
    EXPECT_TRUE(d.comments.empty());
    EXPECT_FLOAT_EQ(d.qualityOfSorting, 0.666667f);
    // P-dominated set of example 2 is {1, 2}; the inactive example dominates nothing.
    EXPECT_TRUE(d.dominated(1, 0));
    EXPECT_TRUE(d.dominated(1, 1));
    EXPECT_FALSE(d.dominated(0, 1));
    // Example 3's rows are empty, so it is not even in its own set.
    EXPECT_FALSE(d.dominated(2, 2));
    EXPECT_EQ(d.dominatedSet(2), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.dominatingSet(1), (std::vector<int>{1, 2}));
    EXPECT_TRUE(d.dominatingSet(3).empty());
    EXPECT_EQ(d.classes[0].name, "BAD");
    // The file lists "1 3", and the reader keeps lists in reverse order.
    EXPECT_EQ(d.classes[0].members, (std::vector<int>{3, 1}));
    EXPECT_EQ(d.unions[1].direction, UnionDirection::Upward);
    EXPECT_EQ(d.unions[1].className, "GOOD");
    ASSERT_EQ(d.approximations.size(), 2u);
    EXPECT_EQ(d.approximations[0].direction, UnionDirection::Downward);
    EXPECT_EQ(d.approximations[0].lower, (std::vector<int>{4, 3, 1}));
    EXPECT_EQ(d.approximations[0].upper, (std::vector<int>{2, 4, 3, 1}));
    EXPECT_EQ(d.approximations[0].boundary, (std::vector<int>{2}));
    // The accuracy is computed from the lists, 3 lower over 4 upper, and the file's stated
    // 0.100000 is ignored.
    EXPECT_DOUBLE_EQ(d.approximations[0].accuracy, 0.75);
    EXPECT_TRUE(d.approximations[1].lower.empty());
    // An empty upper approximation gives 0 rather than a division by zero.
    EXPECT_DOUBLE_EQ(d.approximations[1].accuracy, 0.0);  // empty upper approximation
}

// A file written with "approx -n": the same lists, no cones, the number of examples from the remark.
TEST_F(ApxReader, ReadsAFileWithoutCones) {
    dir_.write("t.apx", kApx);
    ApproximationData with;
    ASSERT_EQ(readApproximationFile("t.apx", with), 1);
    // The same text with the cones removed and a remark that carries the example count.
    dir_.write("n.apx", test::withoutCones(kApx, 3));
    ApproximationData d;
    ASSERT_EQ(readApproximationFile("n.apx", d), 1);
    EXPECT_EQ(d.exampleCount, 3);
    // Without cones the dominance queries give false or empty instead of failing.
    EXPECT_FALSE(d.conesWritten);
    EXPECT_TRUE(d.dominance.empty());
    EXPECT_FALSE(d.dominated(1, 0));
    EXPECT_TRUE(d.dominatedSet(2).empty());
    EXPECT_EQ(d.comments, (std::vector<std::string>{" Dominance cones left out with -n. Number of examples: 3"}));
    ASSERT_EQ(d.approximations.size(), with.approximations.size());
    for (size_t i = 0; i < d.approximations.size(); ++i) {
        EXPECT_EQ(d.approximations[i].lower, with.approximations[i].lower);
        EXPECT_EQ(d.approximations[i].upper, with.approximations[i].upper);
        EXPECT_EQ(d.approximations[i].boundary, with.approximations[i].boundary);
    }
    EXPECT_EQ(d.unions[1].members, with.unions[1].members);
    EXPECT_FLOAT_EQ(d.qualityOfSorting, with.qualityOfSorting);
    // Without the remark nothing gives the table's size: the file is refused.
    std::string bare = test::withoutCones(kApx, 3);
    // Erases the Rem2 line through its newline: the length runs from "Rem2:" to one past the next
    // "\n".
    bare.erase(bare.find("Rem2:"), bare.find("\n", bare.find("Rem2:")) + 1 - bare.find("Rem2:"));
    dir_.write("b.apx", bare);
    EXPECT_EQ(readApproximationFile("b.apx", d), -1);
}

TEST_F(ApxReader, RejectsWhatDoesNotFitTheTable) {
    std::string text = kApx;
    // Returns a copy of kApx with the first occurrence of from replaced.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case { const char* name; std::string text; } cases[] = {
        {"an example information section", with("[END]\n", "[Examples]\n1 : 1\n\n[END]\n")},
        {"more approximation blocks than unions",
         with("[Accuracy of approximation]\n",
              "At least GOOD\nLower Approximation\n\nUpper Approximation\n\nBoundary\n\n\n"
              "[Accuracy of approximation]\n")},
        {"a dominated example outside the table", with("2 : 1 2 \n3 : \n\n[Decision", "2 : 1 7 \n3 : \n\n[Decision")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("t.apx", c.text);
        ApproximationData d;
        EXPECT_EQ(readApproximationFile("t.apx", d), -1);
    }
    ApproximationData d;
    EXPECT_EQ(readApproximationFile("missing.apx", d), -1);
}

using RlsReader = InScratchFolder;

// PRICE is continuous. COLOUR and the decision CLASS are qualitative with value indices in order,
// so Green and high are both index 1.
TableHeader rulesTable() {
    TableHeader h;
    const char* names[] = {"PRICE", "COLOUR", "CLASS"};
    for (int i = 0; i < 3; ++i) {
        Attribute a;
        a.name = names[i];
        a.position = i;
        a.kind = i == 0 ? AttributeKind::Continuous : AttributeKind::Qualitative;
        if (i == 1) a.values = {"red", "Green"};
        if (i == 2) {
            a.values = {"low", "high"};
            a.decision = true;
        }
        h.attributes.push_back(a);
    }
    return h;
}

TEST_F(RlsReader, ReadsRulesWithTheirInformation) {
    dir_.write("t.rls",
               "[FILEINFO]\nInput: t.isf t.apx\nTime: 0 s\nRem1: first\n\n[RULES]\n"
               "1: ( PRICE >= 1.5e+002 ) & ( COLOUR = GREEN )  => ( CLASS >= high )\n"
               "2: ( WEIGHT <= 3 ) & ( PRICE <= 10 )  => ( CLASS <= LOW )\n\n"
               "[RULESINFO]\n"
               "1: ( PRICE >= 1.5e+002 ) & ( COLOUR = GREEN )  => ( CLASS >= high )\n"
               "Confidence: 0.75\nStrength: 3\nPositive support: 4, 1, 9\nNegative support: 2\n\n"
               "2: ( WEIGHT <= 3 ) & ( PRICE <= 10 )  => ( CLASS <= LOW )\n"
               "Confidence: 1\nStrength: 1\nPositive support: 5\nNegative support: \n\n"
               "3: ( PRICE <= 10 )  => ( CLASS <= LOW )\n"
               "Confidence: 1\nStrength: 1\nPositive support: 6\nNegative support: \n\n");
    RulesHeader h;
    RuleSet rules;
    ASSERT_EQ(readRulesFile("t.rls", rulesTable(), h, rules), 1);
    // The header fields keep their leading space and trailing newline.
    EXPECT_EQ(h.input, " t.isf t.apx\n");
    EXPECT_EQ(h.time, " 0 s\n");
    EXPECT_EQ(h.comments, (std::vector<std::string>{" first\n"}));
    // The rule count comes from the [RULES] section.
    EXPECT_EQ(h.ruleCount, 2);
    ASSERT_EQ(rules.size(), 2u);  // the third information entry has no rule and is not kept
    const Rule& r = rules[0];
    ASSERT_EQ(r.conditions.size(), 3u);
    // The conclusion is stored as conditions[0], with high as value index 1.
    EXPECT_EQ(r.conditions[0].attribute, 2);  // the conclusion first
    EXPECT_EQ(r.conditions[0].value, 1);
    EXPECT_EQ(r.conditions[1].attribute, 0);
    // "1.5e+002" reads as 150, and premiseText below writes it back as 150.
    EXPECT_DOUBLE_EQ(r.conditions[1].value, 150);
    // GREEN matches Green at index 1, and the text below uses the table's spelling.
    EXPECT_EQ(r.conditions[2].value, 1);  // value names compare without letter case
    EXPECT_EQ(r.conditions[2].relation, Relation::Equal);
    EXPECT_FLOAT_EQ(r.confidence, 0.75f);
    EXPECT_EQ(r.strength, 3);
    EXPECT_EQ(r.positiveSupport, (std::vector<int>{4, 1, 9}));
    EXPECT_EQ(r.negativeSupport, (std::vector<int>{2}));
    EXPECT_EQ(premiseText(rulesTable(), r), "( PRICE >= 150 ) & ( COLOUR = Green )");
    EXPECT_EQ(conclusionText(rulesTable(), r), "( CLASS >= high )");
    // A condition on an attribute the table does not declare is dropped.
    ASSERT_EQ(rules[1].conditions.size(), 2u);
    EXPECT_EQ(rules[1].conditions[1].attribute, 0);
    // "Negative support: " with nothing after it gives an empty list.
    EXPECT_TRUE(rules[1].negativeSupport.empty());
}

TEST_F(RlsReader, RulesWithoutInformationAndRejectedFiles) {
    // Without a [RULESINFO] section, rules keep empty supports and zero strength and confidence.
    dir_.write("t.rls", "[FILEINFO]\nInput: t.isf\nTime: 0 s\nRem1: x\n\n[RULES]\n1: ( PRICE >= 1 )  => ( CLASS >= high )\n\n");
    RulesHeader h;
    RuleSet rules;
    ASSERT_EQ(readRulesFile("t.rls", rulesTable(), h, rules), 1);
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_TRUE(rules[0].positiveSupport.empty());
    EXPECT_EQ(rules[0].strength, 0);
    EXPECT_EQ(rules[0].confidence, 0);

    // Attribute names count letter case: a conclusion on "class" names no attribute.
    dir_.write("t.rls", "[FILEINFO]\nInput: t.isf\nTime: 0 s\nRem1: x\n\n[RULES]\n1: ( PRICE >= 1 )  => ( class >= high )\n\n");
    // The whole file is refused, not only the rule.
    EXPECT_EQ(readRulesFile("t.rls", rulesTable(), h, rules), -1);
    // A file without a Time line, whose rule has nothing after =>, is refused.
    dir_.write("t.rls", "[FILEINFO]\nInput: t.isf\n\n[RULES]\n1: ( PRICE >= 1 ) => \n");
    EXPECT_EQ(readRulesFile("t.rls", rulesTable(), h, rules), -1);
    EXPECT_EQ(readRulesFile("missing.rls", rulesTable(), h, rules), -1);
}

}  // namespace
}  // namespace tessel::frontend
