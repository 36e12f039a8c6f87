// The CLS information section: its text, and a file made of it and entries reads back.
#include <gtest/gtest.h>

#include "formats/cls/cls_reader.h"
#include "formats/cls/cls_writer.h"
#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel::cls {
namespace {

TEST(ClsWriter, HeaderNamesTheVersionDateAndEveryArgument) {
    // The argument "r s.rls" keeps its blank with no quoting. Every argument, the last included,
    // is followed by a blank. The date supplies its own line break before "Input: ".
    EXPECT_EQ(headerText({"base.isf", "r s.rls", "test.isf"}, "Fri Dec 11 19:00:00 2026\n"),
              "[FILEINFO]\nTessel Classifier module version " + buildDate() +
                  "\nDate: Fri Dec 11 19:00:00 2026\nInput: base.isf r s.rls test.isf \n\n[CLASSIFICATION]\n");
}

TEST(ClsWriter, HeaderWithEntriesReadsBack) {
    test::TempDir dir;
    // Entries go straight after the header, which ends with the "[CLASSIFICATION]" line; rules "2,
    // 3" read back as {2, 3}.
    const std::string text = headerText({"b.isf", "r.rls", "t.isf"}, "Fri Dec 11 19:00:00 2026\n") +
                             "1: 2, 3\nDecision: GOOD\n2: \nDecision: <BAD, GOOD>\n";
    std::vector<ClassificationRecord> records;
    ASSERT_EQ(readClassificationFile(dir.write("t.cls", text).string(), records, (dir / "output.tmp").c_str()), 1);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].usedRules, (std::vector<int>{2, 3}));
    EXPECT_EQ(records[0].firstClass, "GOOD");
    EXPECT_EQ(records[1].parts, 2);
}

}  // namespace
}  // namespace tessel::cls
