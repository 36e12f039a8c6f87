/*
 * Tests readMincoverApproximations, which reads a path and an example count and fills a list of
 * class unions: names, directions and members from the cumulated section, and lower, upper and
 * boundary from the blocks of the approximations section, each turned from 1-based example numbers
 * into 0-based positions. The result carries an exit code and the standard output and error texts.
 * The cases show 0 for success; 3 for a file that cannot be opened or fails the grammar, where the
 * error text is "syntax error"; and 555 for a block or number that does not fit the cumulated
 * unions or the example count. Characters the scanner does not take are echoed to the output text.
 */
#include "formats/apx/mincover_apx.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

using Positions = std::vector<int>;

// The plain form approx writes for a three-example table (classes BAD, GOOD).
const char* const kWorkedExample = test::kSmallTableApx;

// The result and the unions of one read.
struct Read {
    MincoverApxResult result;
    UnionList unions;
};

// Writes the text to a file in a new temporary folder and reads it back; three examples matches
// the worked file.
Read readText(const std::string& text, int exampleCount = 3) {
    test::TempDir dir;
    Read r;
    r.result = readMincoverApproximations(dir.write("t.apx", text).string(), exampleCount, r.unions);
    return r;
}

// Searches again from just after the inserted text, so a replacement that contains the searched
// text cannot loop: with "\n" to "\r\n" the next search starts two characters on, past the new
// line feed.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// File numbers 1 and 3 for BAD become positions 0 and 2; GOOD's lower approximation is empty in
// the file.
void expectWorkedExample(const Read& r) {
    ASSERT_EQ(r.result.exitCode, 0) << r.result.out << r.result.err;
    ASSERT_EQ(r.unions.size(), 2u);
    const ClassUnion& down = r.unions[0];
    EXPECT_EQ(down.name, "BAD");
    EXPECT_EQ(down.direction, UnionDirection::Downward);
    EXPECT_EQ(down.members, (Positions{0, 2}));
    EXPECT_EQ(down.lower, (Positions{0}));
    EXPECT_EQ(down.upper, (Positions{0, 1, 2}));
    EXPECT_EQ(down.boundary, (Positions{1, 2}));
    const ClassUnion& up = r.unions[1];
    EXPECT_EQ(up.name, "GOOD");
    EXPECT_EQ(up.direction, UnionDirection::Upward);
    EXPECT_EQ(up.members, (Positions{1}));
    EXPECT_TRUE(up.lower.empty());
    EXPECT_EQ(up.upper, (Positions{1, 2}));
    EXPECT_EQ(up.boundary, (Positions{1, 2}));
}

TEST(MincoverApx, ReadsApproxOutput) {
    Read r = readText(kWorkedExample);
    expectWorkedExample(r);
    // The worked file has nothing that the scanner would echo.
    EXPECT_EQ(r.result.out, "");
    // Files made on Windows read alike.
    expectWorkedExample(readText(replaceAll(kWorkedExample, "\n", "\r\n")));
}

TEST(MincoverApx, ReadsAFileWithoutCones) {
    Read r = readText(test::withoutCones(kWorkedExample, 3));
    expectWorkedExample(r);
    EXPECT_EQ(r.result.out, "");
}

TEST(MincoverApx, OnlyTheTwoSectionsItNeeds) {
    std::string text = kWorkedExample;
    // Keeps only the cumulated classes and the approximations, in their file order.
    std::string core = text.substr(text.find("[Cumulated"));
    core = core.substr(0, core.find("[Accuracy"));
    expectWorkedExample(readText(core));
    // Leading text in other sections, in any order, is skipped.
    expectWorkedExample(readText("[Quality of sorting]\n0.5\n\n[END]\n" + core));
}

TEST(MincoverApx, Rejections) {
    const std::string text = kWorkedExample;
    // The part of a syntax failure message that comes before the file name.
    const std::string syntax = "Above statement unrecognised.\nError while parsing file: ";
    const std::string badName =
        "Error while parsing 'apx' file\nBad name or type of decision class in '[Approximations]' section.\n";
    struct Case {
        const char* what;
        std::string text;
        int exitCode;
        // Other cases end with the message itself.
        std::string outStart;  // the failure text that ends standard output (after any echoed characters)
    } cases[] = {
        {"no approximations section", text.substr(0, text.find("[Approximations]")), 3, syntax},
        {"approximations before the cumulated classes",
         text.substr(text.find("[Approximations]"), text.find("[Accuracy") - text.find("[Approximations]")) +
             text.substr(text.find("[Cumulated"), text.find("[Approximations]") - text.find("[Cumulated")),
         3, syntax},
        {"empty file", "", 3, syntax},
        {"block of an undeclared union", replaceAll(text, "At least GOOD\nLower", "At least BEST\nLower"), 555,
         badName},
        {"block with the other direction", replaceAll(text, "At least GOOD\nLower", "At most GOOD\nLower"), 555,
         badName},
        {"name with a dash", replaceAll(text, "GOOD", "VERY-GOOD"), 555, badName},
        {"name with a point", replaceAll(text, "GOOD", "V.GOOD"), 555, badName},
        {"example number above the table",
         replaceAll(text, "Upper Approximation\n2 3 \nBoundary\n2 3 \n\n[Acc", "Upper Approximation\n2 4 \nBoundary\n2 3 \n\n[Acc"),
         555, "Error while parsing 'apx' file\nExample number 4 does not exist in the ISF file.\n"},
        {"example number zero", replaceAll(text, "At most BAD\n1 3 \n", "At most BAD\n0 3 \n"), 555,
         "Error while parsing 'apx' file\nExample number 0 does not exist in the ISF file.\n"},
        // A run of digits far too long keeps its leading thirteen digits, which the message names.
        {"example number of twenty digits",
         replaceAll(text, "At most BAD\n1 3 \n", "At most BAD\n1 12345678901234567890 \n"), 555,
         "Error while parsing 'apx' file\nExample number 1234567890123 does not exist in the ISF file.\n"},
        {"a union's block twice",
         replaceAll(text, "[Accuracy", text.substr(text.find("At least GOOD\nLower"),
                                                   text.find("[Accuracy") - text.find("At least GOOD\nLower")) +
                                           "[Accuracy"),
         555,
         "Error while parsing 'apx' file\nMore than one block of a decision class in '[Approximations]' section.\n"},
        {"block without its boundary",
         replaceAll(text, "Boundary\n2 3 \n\n[Acc", "\n[Acc"), 3, syntax},
    };
    for (const Case& c : cases) {
        Read r = readText(c.text);
        EXPECT_EQ(r.result.exitCode, c.exitCode) << c.what;
        const std::string& out = r.result.out;
        EXPECT_NE(out.find(c.outStart), std::string::npos) << c.what << ": " << out;
        // A syntax failure also writes "syntax error" to the error text, and its output ends with
        // the file name.
        if (c.exitCode == 3) {
            EXPECT_EQ(r.result.err, "syntax error\n") << c.what;
            // The file name ends in .apx because readText always writes t.apx.
            EXPECT_TRUE(out.ends_with(".apx\n")) << c.what;
        } else {
            EXPECT_TRUE(out.ends_with(c.outStart)) << c.what;
        }
    }
}

// A file that is missing, and a folder (which opens but cannot be read), end the same way; the
// scanner's read failure must not end the program.
TEST(MincoverApx, MissingFileOrFolder) {
    // The second name is the system temp folder, which exists but is a folder.
    for (const std::string& name : {std::string("/nonexistent/x.apx"), std::filesystem::temp_directory_path().string()}) {
        UnionList unions;
        MincoverApxResult r = readMincoverApproximations(name, 3, unions);
        EXPECT_EQ(r.exitCode, 3) << name;
        // The failure text names the path exactly as it was given.
        EXPECT_EQ(r.out, "Unable to open file: " + name + "\n");
        // A failed open leaves the list empty.
        EXPECT_TRUE(unions.empty()) << name;
    }
}

TEST(MincoverApx, NamesAndMatching) {
    // In the cumulated section only the part after a dash is a name; the rest is copied out.
    const std::string cumulatedDash =
        "[Cumulated decision classes]\nAt least VERY-GOOD\n1 \n\n[Approximations]\n"
        "At least GOOD\nLower Approximation\n1 \nUpper Approximation\n1 \nBoundary\n\n\n";
    Read r = readText(cumulatedDash);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.out;
    EXPECT_EQ(r.unions[0].name, "GOOD");
    // The part before the dash is echoed to the output.
    EXPECT_EQ(r.result.out, "VERY-");

    // Same name in both directions: each block finds the union of its own direction; of two
    // unions with the same direction and name, the last one.
    const std::string twice =
        "[Cumulated decision classes]\nAt most 2\n1 \n\nAt least 2\n2 \n\nAt least 2\n3 \n\n[Approximations]\n"
        "At least 2\nLower Approximation\n3 \nUpper Approximation\n2 3 \nBoundary\n2 \n\n"
        "At most 2\nLower Approximation\n1 \nUpper Approximation\n1 \nBoundary\n\n\n";
    // The block "At least 2" fills the last upward union named 2 (index 2), the one in between
    // stays empty, and "At most 2" fills index 0.
    r = readText(twice);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.out;
    ASSERT_EQ(r.unions.size(), 3u);
    EXPECT_EQ(r.unions[0].lower, (Positions{0}));
    EXPECT_TRUE(r.unions[1].lower.empty());
    EXPECT_EQ(r.unions[2].lower, (Positions{2}));
    EXPECT_EQ(r.unions[2].upper, (Positions{1, 2}));

    // A "[" ends the approximations section: the block after it is skipped.
    const std::string cut =
        "[Cumulated decision classes]\nAt most A\n1 \n\nAt least B\n2 \n\n[Approximations]\n"
        "At most A\nLower Approximation\n1 \nUpper Approximation\n1 \nBoundary\n\n\n"
        "[Accuracy of approximation]\nAt least B\nLower Approximation\n2 \nUpper Approximation\n2 \nBoundary\n\n\n";
    // The block for B sits under the accuracy heading, so B keeps empty approximations.
    r = readText(cut);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.out;
    EXPECT_EQ(r.unions[0].lower, (Positions{0}));
    EXPECT_TRUE(r.unions[1].lower.empty());
    EXPECT_TRUE(r.unions[1].upper.empty());

    // Characters no pattern takes are copied out, wherever they stand.
    r = readText("| x |\n" + std::string(kWorkedExample));
    expectWorkedExample(r);
    // Only the two bars are echoed; the x and the blanks are taken by some pattern.
    EXPECT_EQ(r.result.out, "||");
}

TEST(MincoverApx, LongListsAndManyUnions) {
    // No parser stack limit rejects a large file.
    const int n = 200000;
    std::string numbers;
    for (int i = 1; i <= n; ++i) numbers += std::to_string(i) + " ";
    std::string text = "[Cumulated decision classes]\n";
    // Each of the 500 downward unions gets the first eight characters of the list, "1 2 3 4 ".
    for (int u = 0; u < 500; ++u) text += "At most C" + std::to_string(u) + "\n" + numbers.substr(0, 8) + "\n\n";
    text += "At least TOP\n" + numbers + "\n\n[Approximations]\nAt least TOP\nLower Approximation\n" + numbers +
            "\nUpper Approximation\n" + numbers + "\nBoundary\n\n\n";
    // The example count is n, so every number up to 200000 is valid.
    Read r = readText(text, n);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.err;
    ASSERT_EQ(r.unions.size(), 501u);
    EXPECT_EQ(r.unions.back().members.size(), static_cast<size_t>(n));
    EXPECT_EQ(r.unions.back().lower.size(), static_cast<size_t>(n));
    // File number 200000 is position 199999.
    EXPECT_EQ(r.unions.back().lower.back(), n - 1);
}

}  // namespace
}  // namespace tessel
