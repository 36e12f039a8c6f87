#include <gtest/gtest.h>

#include "frontend/core/cls_reader.h"
#include "frontend/core/rdx_reader.h"
#include "testsupport/testsupport.h"

namespace tessel::frontend {
namespace {

// The readers write their scratch file in the current folder: run them in a scratch folder.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
    }
    void TearDown() override { std::filesystem::current_path(old_); }
    test::TempDir dir_;
    std::filesystem::path old_;
};

using ClsReader = InScratchFolder;

TEST_F(ClsReader, ReadsEveryFormOfEntry) {
    dir_.write("t.cls",
               "[FILEINFO]\nInput: t.isf\nRules: t.rls\n\n[CLASSIFICATION]\n"
               "1: \nDecision: GOOD\n"
               "2: 1, 4\nDecision: >BAD, GOOD<\n"
               "3: 2\nDecision: <MEDIUM\n"
               "4: 7\nDecision: <BAD, very-good>\n");
    std::vector<ClassificationRecord> r;
    ASSERT_EQ(readClassificationFile("t.cls", r), 1);
    ASSERT_EQ(r.size(), 4u);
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

TEST_F(ClsReader, RejectsWhatTheGrammarDoesNotTake) {
    struct Case { const char* name; const char* text; } cases[] = {
        {"no entry (a rejected rules file)", "[FILEINFO]\nInput: t.isf\n[CLASSIFICATION]\n"},
        {"no [FILEINFO]", "[CLASSIFICATION]\n1: \nDecision: A\n"},
        {"no information line", "[FILEINFO]\n[CLASSIFICATION]\n1: \nDecision: A\n"},
        {"class name with a dot", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: A.B\n"},
        {"class name with a plus", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: A+B\n"},
        {"two parts without the closing mark", "[FILEINFO]\nx\n[CLASSIFICATION]\n1: \nDecision: <A, B\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("t.cls", c.text);
        std::vector<ClassificationRecord> r;
        EXPECT_EQ(readClassificationFile("t.cls", r), -1);
        EXPECT_NE(test::readFile(dir_ / "output.tmp").find("syntax error"), std::string::npos);
    }
    std::vector<ClassificationRecord> r;
    EXPECT_EQ(readClassificationFile("missing.cls", r), -1);
}

TEST_F(ClsReader, EntriesEndingWithALineBreakAreAllRead) {
    // The filling pass starts afresh, whatever mode the counting pass ended in.
    dir_.write("t.cls", "[FILEINFO]\r\nx\r\n[CLASSIFICATION]\r\n1: 3\r\nDecision: A\r\n2: \r\nDecision: B\r\n\r\n");
    std::vector<ClassificationRecord> r;
    ASSERT_EQ(readClassificationFile("t.cls", r), 1);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].firstClass, "B");
}

TEST(RdxReader, TakesTheNamesBetweenBraces) {
    test::TempDir dir;
    dir.write("one.rdx", "Attributes: {a1, b,c}\n");
    ReductSet s;
    ASSERT_TRUE(readReductFile((dir / "one.rdx").string(), s));
    EXPECT_EQ(s.attributes, (std::vector<std::string>{"A1", " B", "C"}));
    EXPECT_TRUE(s.reducts.empty());

    dir.write("t.rdx", "{a,b,c}\nline 2\nline 3\nline 4\n{a,b}\n{c,}\n{x,,y}\nno braces\n");
    ASSERT_TRUE(readReductFile((dir / "t.rdx").string(), s));
    ASSERT_EQ(s.reducts.size(), 4u);
    EXPECT_EQ(s.reducts[0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.reducts[1], (std::vector<std::string>{"C"}));
    EXPECT_EQ(s.reducts[2], (std::vector<std::string>{"X", "", "Y"}));
    EXPECT_TRUE(s.reducts[3].empty());
    EXPECT_FALSE(readReductFile((dir / "missing.rdx").string(), s));
}

}  // namespace
}  // namespace tessel::frontend
