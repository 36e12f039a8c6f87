#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "discretisator/discretise.h"
#include "infotable/numbers.h"
#include "discretisator/dsc_reader.h"

namespace tessel::discretisator {
namespace {

TEST(Discretise, DecimalValueOfBounds) {
    const std::pair<const char*, double> cases[] = {
        {"10", 10},     {"-2.5", -2.5}, {"1e3", 1000}, {"1e", 1},     {"1e-", 1},     {"5.", 5},
        {".5", 0.5},    {"1.5.3", 1.5}, {"inf", 0},    {"nan", 0},    {"0x10", 0},    {"abc", 0},
        {"2e-1x", 0.2}, {"", 0},        {"-", 0},      {"-.", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(leadingDecimalOrZero(text), value) << text;
}

TEST(Discretise, ShortestNumberThatReadsBack) {
    struct Case {
        double value;
        bool integer;
        const char* text;
    };
    const Case cases[] = {
        {3, true, "3"},
        {1234567, true, "1234567"},  // six digits would read back as 1.23457e+006
        {-40, true, "-40"},
        {-0.0, true, "0"},
        {0.5, true, "0.5"},  // a middle of an integer interval need not be whole
        {5, false, "5"},
        {0.5, false, "0.5"},
        {1234567, false, "1234567"},
        {1.5e-7, false, "1.5e-007"},
        {1e20, false, "1e+020"},
        {0.1 + 0.2, false, "0.30000000000000004"},
        {123456.75, false, "123456.75"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value, c.integer), c.text) << c.text;
}

struct Read {
    bool ok = false;
    DiscretisationTable table;
    std::string unmatched;
};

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
    EXPECT_EQ(r.unmatched, once + once);
}

TEST(DscReader, GrammarViolationsAreRefused) {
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
}  // namespace tessel::discretisator
