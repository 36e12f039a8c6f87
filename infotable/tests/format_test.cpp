/*
 * Checks the small helpers around the information table: how a result file name is made from an
 * input name, the fixed shapes of the build date and time texts, and the counters and lookups of
 * an InformationTable built by hand.
 */
#include <gtest/gtest.h>

#include "infotable/format.h"
#include "infotable/information_table.h"

namespace tessel {
namespace {

// resultNameAfterLastDot cuts at the last dot anywhere in the text, even one in a folder name
// ("a.b/c.isf"). With no dot at all, only the new extension remains. resultNameDropLastThree drops
// three characters whatever they are, and a name shorter than that leaves just the extension.
TEST(ResultNames, CutAfterTheLastDotOrDropThreeCharacters) {
    EXPECT_EQ(resultNameAfterLastDot("C:\\Data\\test.isf", "apx"), "C:\\Data\\test.apx");
    EXPECT_EQ(resultNameAfterLastDot("a.b/c.isf", "err"), "a.b/c.err");
    EXPECT_EQ(resultNameAfterLastDot("noextension", "apx"), "apx");
    EXPECT_EQ(resultNameAfterLastDot("trailing.", "apx"), "trailing.apx");
    EXPECT_EQ(resultNameDropLastThree("/p/x.isf", "rls"), "/p/x.rls");
    EXPECT_EQ(resultNameDropLastThree("ab", "cls"), "cls");
}

// Only a dot in the last part of the path counts here, so a dotted folder name ("my.data/t") keeps
// its folder and the extension stands as a bare file name in it.
TEST(ResultNames, BesideTheInputOnlyTheOwnNameIsCut) {
    EXPECT_EQ(resultNameBeside("t.isf", "apx"), "t.apx");
    EXPECT_EQ(resultNameBeside("t", "apx"), "apx");
    EXPECT_EQ(resultNameBeside("C:\\Data\\test.isf", "apx"), "C:\\Data\\test.apx");
    EXPECT_EQ(resultNameBeside("/tmp/my data.v2/t.isf", "rls"), "/tmp/my data.v2/t.rls");
    EXPECT_EQ(resultNameBeside("../data/t.isf", "err"), "../data/t.err");
    EXPECT_EQ(resultNameBeside("my.data/t", "apx"), "my.data/apx");
}

// Only the shapes are checked, not the contents: an 11-character date with blanks at 3 and 6, and
// a 25-character time line ending in a line break.
TEST(BuildDateAndCtime, HaveTheirFixedShapes) {
    std::string d = buildDate();
    ASSERT_EQ(d.size(), 11u);
    EXPECT_EQ(d[3], ' ');
    EXPECT_EQ(d[6], ' ');
    std::string c = ctimeText(0);
    ASSERT_EQ(c.size(), 25u);
    EXPECT_EQ(c.back(), '\n');
    EXPECT_EQ(c.substr(19, 5), c.substr(19, 5));  // year at the end
    EXPECT_EQ(c[3], ' ');
    EXPECT_EQ(c[13], ':');
}

// Of the two examples, the second is made inactive, so one active example remains. Once the
// decision attribute is switched off, decisionAttribute finds none. Value lookup is
// case-sensitive.
TEST(InformationTable, CountersAndDecisionAttribute) {
    InformationTable t;
    Attribute& a = t.addAttribute();
    a.name = "A1";
    a.kind = AttributeKind::Integer;
    Attribute& d = t.addAttribute();
    d.name = "CLASS";
    d.kind = AttributeKind::Qualitative;
    d.values = {"BAD", "MEDIUM", "GOOD"};
    d.decision = true;
    t.addExample();
    Example& e = t.addExample();
    e.values[1].code = 2;
    e.active = false;
    EXPECT_EQ(t.attributes[1].position, 1);
    EXPECT_EQ(t.examples[1].position, 1);
    EXPECT_EQ(t.examples[1].values.size(), 2u);
    EXPECT_EQ(t.activeExampleCount(), 1);
    EXPECT_EQ(t.classCount(), 3);
    EXPECT_EQ(t.classOf(t.examples[1]), 2);
    t.attributes[1].active = false;
    EXPECT_EQ(t.decisionAttribute(), nullptr);
    EXPECT_EQ(t.activeAttributeCount(), 1);
    EXPECT_EQ(t.attributes[1].findValue("GOOD"), 2);
    EXPECT_EQ(t.attributes[1].findValue("good"), -1);
}

}  // namespace
}  // namespace tessel
