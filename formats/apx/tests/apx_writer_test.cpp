// The APX text: a small table line for line, the report form, and the formatting edge cases.
#include <gtest/gtest.h>

#include "formats/apx/apx_writer.h"
#include "testsupport/table_builder.h"
#include "testsupport/small_table.h"

namespace tessel {
namespace {

// A fixed text for the Date line, so every rendered file compares byte for byte.
constexpr const char* kDate = "Fri Dec 11 19:00:00 2026\n";

// Computes everything approx computes and renders the text.
std::string render(const InformationTable& table, double level, bool report, bool cones = true) {
    // The same pipeline for every test: dominance relation, then unions, then approximations at
    // the given level, then quality of sorting.
    const Dominance rel(table);
    const std::vector<DecisionUnion> unions = buildUnions(table);
    const std::vector<UnionApproximation> approx = computeApproximations(rel, unions, level);
    ApxContent content{table, rel, unions, approx, level, qualityOfSorting(rel, unions, approx), kDate};
    // When false, the two cone sections are left out of the file.
    content.cones = cones;
    return renderApx(content, report);
}

// Examples 2 and 3 both have A1 equal to 2 but differ in class, so they fall in the boundary of
// both unions: upper approximation of BAD 1 2 3, boundary 2 3.
InformationTable smallTable() {
    return test::makeTable({test::gain("A1"), test::decision({"BAD", "GOOD"})},
                           {{"1", "BAD"}, {"2", "GOOD"}, {"2", "BAD"}});
}

TEST(ApxWriter, SmallTableLineForLine) {
    EXPECT_EQ(render(smallTable(), 1.0, false), test::kSmallTableApx);
    // The file without cones is checked against the helper's form of the worked file for three
    // examples.
    EXPECT_EQ(render(smallTable(), 1.0, false, false), test::withoutCones(test::kSmallTableApx, 3));
}

// The report form must be the plain form with one block added just before the cone sections.
TEST(ApxWriter, ReportFormAddsOnlyTheExampleInformation) {
    InformationTable table = smallTable();
    const std::string plain = render(table, 1.0, false);
    const std::string report = render(table, 1.0, true);
    const std::string info =
        "[Example info]\n"
        "Number of decision classes: 2\n"
        "Number of examples: 3\n"
        "Number of active examples: 3\n"
        "Number of attributes: 2\n"
        "Number of active attributes: 2\n"
        "Decision attribute: CLASS\n"
        "\n"
        "No.\tAttr. Name\tAttr. Status\n"
        "1.\tA1        \tactive\n"
        "2.\tCLASS     \tactive\n"
        "\n"
        "         1     2     3 \n"
        "1    |   1     1     1  \n"
        "2    |   0     1     1  \n"
        "3    |   0     1     1  \n"
        "\n";
    const size_t at = plain.find("[P-dominating sets]");
    ASSERT_NE(at, std::string::npos);
    // Splicing the block in at that point must give back the whole report, so nothing else may
    // differ.
    EXPECT_EQ(report, plain.substr(0, at) + info + plain.substr(at));
}

TEST(ApxWriter, InactiveExamplesAndLongNamesInTheReport) {
    // The attribute OFF is created inactive, and the "?" makes example 2 inactive, which gives 2
    // of 3 active examples and 2 of 3 active attributes.
    const InformationTable table = test::makeTable(
        {test::gain("A_VERY_LONG_NAME"), {"OFF", AttributeKind::Integer, Preference::Gain, {}, false},
         test::decision({"BAD", "GOOD"})},
        {{"1", "0", "BAD"}, {"?", "0", "GOOD"}, {"3", "0", "GOOD"}});
    const std::string text = render(table, 1.0, true);
    EXPECT_NE(text.find("Number of examples: 3\nNumber of active examples: 2\n"
                        "Number of attributes: 3\nNumber of active attributes: 2\n"),
              std::string::npos);
    // Names are padded to ten characters; a longer name is printed whole, with no padding.
    EXPECT_NE(text.find("1.\tA_VERY_LONG_NAME\tactive\n2.\tOFF       \tnot active\n"), std::string::npos);
    // Inactive examples print no cells, and their lines stay in place.
    EXPECT_NE(text.find("         1     2     3 \n1    |   1     1  \n2    |\n3    |   0     1  \n\n"),
              std::string::npos);
    // The inactive example keeps its row, but its cone is empty, and it appears in no other
    // example's cone.
    EXPECT_NE(text.find("[P-dominating sets]\n1 : 1 3 \n2 : \n3 : 3 \n\n"), std::string::npos);
    EXPECT_NE(text.find("[P-dominated sets]\n1 : 1 \n2 : \n3 : 1 3 \n\n"), std::string::npos);
    EXPECT_NE(text.find("[Decision classes]\nClass BAD\n1 \n\nClass GOOD\n3 \n\n"), std::string::npos);
}

// BAD has no examples, so its class list is empty and its accuracy comes out in the integer form 0
// 0 0 0.
TEST(ApxWriter, AccuracyZeroWithoutUpperAndEmptyClasses) {
    const InformationTable table = test::makeTable({test::gain("A1"), test::decision({"BAD", "MEDIUM", "GOOD"})},
                                                   {{"1", "MEDIUM"}, {"2", "GOOD"}});
    const std::string text = render(table, 1.0, false);
    EXPECT_NE(text.find("Class BAD\n\n\nClass MEDIUM\n1 \n\n"), std::string::npos);
    EXPECT_NE(text.find("[Accuracy of approximation]\nAt most BAD\n0 0 0 0\n\n"
                        "At most MEDIUM\n1.000000 1 1 1\n\n"),
              std::string::npos);
    EXPECT_NE(text.find("Consistency level: 1.000000\n"), std::string::npos);
}

// The level and the quality are printed with six decimals: 0.9 as 0.900000, and 1/3 as 0.333333.
TEST(ApxWriter, LevelAndQualityUsePrintfRounding) {
    const std::string text = render(smallTable(), 0.9, false);
    EXPECT_NE(text.find("Consistency level: 0.900000\n"), std::string::npos);
    EXPECT_NE(text.find("[Quality of sorting]\n0.333333\n\n[END]\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ApxWriter, LargeTableStreamsThroughTheBufferUnchanged) {
    // Bigger than the buffer, so the file is written in several pieces.
    std::vector<std::vector<std::string>> rows;
    // Every third row is BAD, the rest GOOD, over 50 distinct values of A1.
    for (int i = 0; i < 3000; ++i) rows.push_back({std::to_string(i % 50), i % 3 ? "GOOD" : "BAD"});
    const InformationTable table = test::makeTable({test::gain("A1"), test::decision({"BAD", "GOOD"})}, rows);
    // Small blocks and chunks of rows: the cone rows arrive in many pieces.
    const Dominance rel(table, {100, 2});
    const std::vector<DecisionUnion> unions = buildUnions(table);
    const std::vector<UnionApproximation> approx = computeApproximations(rel, unions, 1.0);
    const ApxContent content{table, rel, unions, approx, 1.0, qualityOfSorting(rel, unions, approx), kDate};
    const std::string expected = renderApx(content, true);
    // The block and chunk settings must not change a single byte of the text.
    EXPECT_EQ(expected, render(table, 1.0, true));
    // More than 8 MiB (8 << 20 bytes).
    ASSERT_GT(expected.size(), size_t{8} << 20);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(writeApx(f, content, true));
    std::rewind(f);
    // Reads one byte more than expected, so any surplus in the file would show up as a size
    // mismatch.
    std::string back(expected.size() + 1, '\0');
    back.resize(std::fread(back.data(), 1, back.size(), f));
    std::fclose(f);
    // Compared with == rather than EXPECT_EQ, so a failure does not print two texts of many
    // megabytes.
    EXPECT_TRUE(back == expected);
}

// The file without cones is the file with cones minus its two cone sections, plus the remark that
// says so and keeps the number of examples; the cone sections are as long as counted beforehand.
TEST(ApxWriter, WithoutConesDropsTheConeSectionsAndSaysSo) {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 250; ++i)
        rows.push_back({i == 17 ? "?" : std::to_string(i * 7 % 13), std::to_string(i % 5), i % 4 ? "GOOD" : "BAD"});
    const InformationTable table =
        test::makeTable({test::gain("A1"), test::cost("A2"), test::decision({"BAD", "GOOD"})}, rows);
    // Checked at both an exact level and a relaxed one.
    for (double level : {1.0, 0.8}) {
        const std::string full = render(table, level, false), bare = render(table, level, false, false);
        const size_t from = full.find("[P-dominating sets]\n"), to = full.find("[Decision classes]\n");
        ASSERT_NE(from, std::string::npos);
        const std::string rem = "Rem2: Dominance cones left out with -n. Number of examples: 250\n";
        // The first blank line after Rem1 starts at the line feed that ends Rem1; one past it is
        // where the new Rem2 line goes.
        const size_t remAt = full.find("\n\n", full.find("Rem1:")) + 1;
        EXPECT_EQ(bare, full.substr(0, remAt) + rem + full.substr(remAt, from - remAt) + full.substr(to));

        const Dominance rel(table);
        const ConeCounts counts = countCones(rel);
        // The size predicted from the cone counts must match the text actually written between the
        // two headings.
        EXPECT_EQ(rel.coneSectionBytes(counts.dominating, counts.dominated), to - from);
    }
}

}  // namespace
}  // namespace tessel
