// The DSC reader: entries, intervals and labels, what the grammar refuses, and long files.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formats/dsc/dsc_reader.h"

namespace tessel::dsc {
namespace {

// The outcome of one read: whether the parser accepted the file, the table, and all the text the
// scanner copied to the unmatched stream.
struct Read {
    bool ok = false;
    DiscretisationTable table;
    std::string unmatched;
};

// The text is taken by value so fmemopen has a buffer that lives for the whole call; the tmpfile
// collects the unmatched text and is rewound and read back whole.
Read read(std::string text) {
    Read r;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    std::FILE* out = std::tmpfile();
    r.ok = readDiscretisationTable(in, out, r.table);
    std::fclose(in);
    std::rewind(out);
    int c;
    while ((c = std::fgetc(out)) != EOF) r.unmatched += static_cast<char>(c);
    std::fclose(out);
    return r;
}

TEST(DscReader, EntriesIntervalsAndLabels) {
    // "age" has two intervals, the first labelled "young" and the second unlabelled; "Colour:{"
    // shows that no blank is needed before the brace, and the third word "cool" of "red blue cool"
    // becomes the label.
    const Read r = read("!!\nage: {\n\n0 10 young\n\n10 20\r\n}\nColour:{red blue cool\n}\n");
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.table.entries.size(), 2u);
    const DiscretisationEntry& age = r.table.entries[0];
    EXPECT_EQ(age.name, "age");
    ASSERT_EQ(age.intervals.size(), 2u);
    EXPECT_EQ(age.intervals[0].low, "0");
    EXPECT_EQ(age.intervals[0].high, "10");
    EXPECT_TRUE(age.intervals[0].hasLabel);
    EXPECT_EQ(age.intervals[0].label, "young");
    EXPECT_FALSE(age.intervals[1].hasLabel);
    EXPECT_EQ(r.table.entries[1].name, "Colour");
    EXPECT_EQ(r.table.entries[1].intervals[0].label, "cool");
    // What no pattern takes goes to the scratch file, once per pass; a carriage return before a
    // line break is dropped.
    const std::string once = "!!\n \n\n   \n  \n";
    // The same text appears twice because both passes copy unmatched characters.
    EXPECT_EQ(r.unmatched, once + once);
}

TEST(DscReader, GrammarViolationsAreRefused) {
    // Each case must fail and leave exactly one "syntax error" line on standard error.
    const std::pair<const char*, const char*> cases[] = {
        {"empty file", ""},
        {"no colon", "age {\n0 10\n}\n"},
        {"empty body", "age: {\n}\n"},
        {"one word", "age: {\n0\n}\n"},
        {"four words", "age: {\n0 10 a b\n}\n"},
        {"no line break before the brace", "age: {\n0 10}\n"},
        {"name without body", "age:\n"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        testing::internal::CaptureStderr();
        const Read r = read(text);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error\n");
    }
}

// 300 entries of 200 intervals each, with blank lines between the intervals: 60000 intervals in
// all, and every one must be read.
TEST(DscReader, LongFilesParseWithoutStackLimits) {
    std::string text;
    for (int e = 0; e < 300; ++e) {
        text += "a" + std::to_string(e) + ": {\n";
        for (int i = 0; i < 200; ++i) text += std::to_string(i) + " " + std::to_string(i + 1) + "\n\n";
        text += "}\n";
    }
    const Read r = read(text);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.table.entries.size(), 300u);
    EXPECT_EQ(r.table.entries[299].name, "a299");
    EXPECT_EQ(r.table.entries[299].intervals.size(), 200u);
}

}  // namespace
}  // namespace tessel::dsc
