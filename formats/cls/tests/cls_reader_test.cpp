// The CLS reader: every form of entry, what the grammar refuses, and Windows line ends.
#include <gtest/gtest.h>

#include "formats/cls/cls_reader.h"
#include "testsupport/testsupport.h"

namespace tessel::cls {
namespace {

// Where the reader copies what forms no token, and its "syntax error" line.
std::string scratch(const test::TempDir& dir) { return (dir / "output.tmp").string(); }

// Covers one part without a mark, two parts with marks and rules, one part after a "<" mark, and a
// class name with a hyphen.
TEST(ClsReader, ReadsEveryFormOfEntry) {
    test::TempDir dir;
    const std::string file = dir.write("t.cls",
               "[FILEINFO]\nInput: t.isf\nRules: t.rls\n\n[CLASSIFICATION]\n"
               "1: \nDecision: GOOD\n"
               "2: 1, 4\nDecision: >BAD, GOOD<\n"
               "3: 2\nDecision: <MEDIUM\n"
               "4: 7\nDecision: <BAD, very-good>\n").string();
    std::vector<ClassificationRecord> r;
    ASSERT_EQ(readClassificationFile(file, r, scratch(dir).c_str()), 1);
    ASSERT_EQ(r.size(), 4u);
    // "1: " with nothing after the colon gives an empty rule list.
    EXPECT_EQ(r[0].parts, 1);
    EXPECT_EQ(r[0].firstMark, "");
    EXPECT_EQ(r[0].firstClass, "GOOD");
    EXPECT_TRUE(r[0].usedRules.empty());
    EXPECT_EQ(r[1].parts, 2);
    EXPECT_EQ(r[1].usedRules, (std::vector<int>{1, 4}));
    EXPECT_EQ(r[1].firstMark, ">");
    EXPECT_EQ(r[1].firstClass, "BAD");
    EXPECT_EQ(r[1].secondClass, "GOOD");
    EXPECT_EQ(r[1].secondMark, "<");
    EXPECT_EQ(r[2].firstMark, "<");
    EXPECT_EQ(r[2].firstClass, "MEDIUM");
    EXPECT_EQ(r[3].secondClass, "very-good");
    EXPECT_EQ(r[3].secondMark, ">");
}

// Each refused file must return -1 and also leave the "syntax error" line in the scratch file.
TEST(ClsReader, RejectsWhatTheGrammarDoesNotTake) {
    struct Case { const char* name; const char* text; } cases[] = {
        {"no entry (a rejected rules file)", "[FILEINFO]\nInput: t.isf\n[CLASSIFICATION]\n"},
        {"no [FILEINFO]", "[CLASSIFICATION]\n1: \nDecision: A\n"},
        {"no information line", "[FILEINFO]\n[CLASSIFICATION]\n1: \nDecision: A\n"},
        {"class name with a dot", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: A.B\n"},
        {"class name with a plus", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: A+B\n"},
        {"two parts without the closing mark", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: <A, B\n"},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir.write("t.cls", c.text).string();
        std::vector<ClassificationRecord> r;
        EXPECT_EQ(readClassificationFile(file, r, scratch(dir).c_str()), -1);
        EXPECT_NE(test::readFile(dir / "output.tmp").find("syntax error"), std::string::npos);
    }
    std::vector<ClassificationRecord> r;
    // A file that cannot be opened returns -1 as well.
    EXPECT_EQ(readClassificationFile((dir / "missing.cls").string(), r, scratch(dir).c_str()), -1);
}

TEST(ClsReader, EntriesEndingWithALineBreakAreAllRead) {
    // The filling pass starts afresh, whatever mode the counting pass ended in.
    test::TempDir dir;
    // Carriage returns before every line break and a trailing blank line; the first entry uses
    // rule 3.
    const std::string file = dir.write("t.cls", "[FILEINFO]\r\nx\r\n[CLASSIFICATION]\r\n1: 3\r\nDecision: A\r\n2: \r\nDecision: B\r\n\r\n").string();
    std::vector<ClassificationRecord> r;
    ASSERT_EQ(readClassificationFile(file, r, scratch(dir).c_str()), 1);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].firstClass, "B");
}

}  // namespace
}  // namespace tessel::cls
