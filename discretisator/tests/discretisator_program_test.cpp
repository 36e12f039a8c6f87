/*
 * Runs the discretisator program in a temporary folder and checks its exit code, standard output,
 * standard error, the written table and the files left behind. kTable, kDsc and kExpected are
 * shared by most tests, and the expected table is traced by hand from the first two. Exit status 1
 * means success, 0 means a refused command line, and 255 is Failure's -1 seen as a process status.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Printed once at least two arguments are given, before any file is opened.
const std::string kBanner = "Tessel Discretisator module version " + tessel::buildDate() + "\n";

const std::string kTable =
    "**ATTRIBUTES\n"
    "+ Size: (integer)\n"
    "+ weight: (continuous)\n"
    "- colour: [red, green, blue, black]\n"
    "+ class: [bad, good]\n"
    "decision: class\n"
    "**PREFERENCES\n"
    "Size: gain\n"
    "weight: cost\n"
    "colour: none\n"
    "class: gain\n"
    "**EXAMPLES\n"
    "3 2.5 red good\n"
    "10 0.25 green bad\n"
    "20 1234567 blue good\n"
    "25 12.5 black bad\n"
    "**END\n";

const std::string kDsc =
    "SIZE: {\n0 10 low\n10 20\n}\n"          // another letter case; 10 falls into the first
    "weight: {\n0 1\n1 9\n}\n"               // middles 0.5 and 5
    "colour : {\nred green\n\nblue black dark\n}\n"
    "Size: {\n0 100 ignored\n}\n"            // a second entry for the same attribute is not used
    "missing: {\n1 2\n}\n";                  // no such attribute

// Row 1: Size 3 becomes "low" and weight 2.5 becomes middle 5. Row 2: green falls in red..green,
// whose middle position 0 gives "red". Row 3: 20 becomes 15, and 1234567 lies outside, so it
// stays. Row 4: 25 and 12.5 lie outside, so they stay, and black becomes "dark". class has no
// entry, so it is written by name.
const std::string kExpected =
    "**ATTRIBUTES\n"
    "+ Size: (integer)\n"
    "+ weight: (continuous)\n"
    "- colour: [red, green, blue, black]\n"
    "+ class: [bad, good]\n"
    "decision: class\n"
    "\n"
    "**PREFERENCES\n"
    "Size: gain\n"
    "weight: cost\n"
    "colour: none\n"
    "class: gain\n"
    "\n"
    "**EXAMPLES\n"
    "low 5 red good \n"
    "low 0.5 red bad \n"
    "15 1234567 dark good \n"
    "25 12.5 dark bad \n"
    "\n"
    "**END";

TEST(DiscretisatorProgram, IntervalsLabelsMiddlesAndEntries) {
    TempDir dir;
    dir.write("t.isf", kTable);
    dir.write("t.dsc", kDsc);
    // Arguments after the fourth are ignored.
    const RunResult r = run(program("discretisator"), {"t.isf", "t.dsc", "-o", "out.isf", "extra"}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(r.out, kBanner);
    EXPECT_EQ(r.err, "");
    // With "-o", the input table is left as it was.
    EXPECT_EQ(readFile(dir / "out.isf"), kExpected);
    EXPECT_EQ(readFile(dir / "t.isf"), kTable);
    // The parser's scratch file stays in the working folder.
    EXPECT_TRUE(fs::exists(dir / "output.tmp"));
}

TEST(DiscretisatorProgram, UnknownValuesStayUnknown) {
    auto replaced = [](std::string text, const std::vector<std::pair<std::string, std::string>>& lines) {
        // Each listed line is replaced at its first occurrence in the text.
        for (const auto& [from, to] : lines) text.replace(text.find(from), from.size(), to);
        return text;
    };
    TempDir dir;
    dir.write("t.isf", replaced(kTable, {{"3 2.5 red good\n", "? 2.5 red good\n"},
                                         {"10 0.25 green bad\n", "10 ? green bad\n"},
                                         {"20 1234567 blue good\n", "20 1234567 ? ?\n"}}));
    dir.write("t.dsc", kDsc);
    const RunResult r = run(program("discretisator"), {"t.isf", "t.dsc", "-o", "out.isf"}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    // A "?" cell stays "?" even when an interval would cover the other values, and this holds for
    // qualitative and decision cells too.
    EXPECT_EQ(readFile(dir / "out.isf"), replaced(kExpected, {{"low 5 red good \n", "? 5 red good \n"},
                                                              {"low 0.5 red bad \n", "low ? red bad \n"},
                                                              {"15 1234567 dark good \n", "15 1234567 ? ? \n"}}));
}

TEST(DiscretisatorProgram, WithoutOutputOptionTheTableIsReplacedInPlace) {
    TempDir dir;
    dir.write("t.isf", kTable);
    dir.write("t.dsc", kDsc);
    // An unusual mode makes it visible whether the replaced file kept the input's permissions or
    // got default ones.
    fs::permissions(dir / "t.isf", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const RunResult r = run(program("discretisator"), {"t.isf", "t.dsc"}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_EQ(readFile(dir / "t.isf"), kExpected);
    EXPECT_EQ(fs::status(dir / "t.isf").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    // Apart from output.tmp, the in-place replacement leaves no extra file behind.
    EXPECT_EQ(names, (std::vector<std::string>{"output.tmp", "t.dsc", "t.isf"}));
}

TEST(DiscretisatorProgram, FailedWriteLeavesTheInputIntact) {
    TempDir dir;
    std::string big = kTable.substr(0, kTable.find("**END"));
    // 200 more rows make the output large enough to exceed the file size limit set below.
    for (int i = 0; i < 200; ++i) big += "7 3.25 green good\n";
    big += "**END\n";
    dir.write("t.isf", big);
    dir.write("t.dsc", kDsc);
    // A file size limit makes the write fail half way; the limit signal is ignored so the
    // write reports the failure.
    const RunResult r = run("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 1; exec \"$0\" t.isf t.dsc",
                                        program("discretisator").string()},
                            dir.path());
    // 255 is Failure's -1 as a process exit status.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Cannot write file: t.isf\n");
    EXPECT_EQ(readFile(dir / "t.isf"), big);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    // These are t.isf, t.dsc and output.tmp.
    EXPECT_EQ(files, 3) << "no temporary file is left behind";
}

TEST(DiscretisatorProgram, RefusedRuns) {
    // "(real)" is not a kind the reader accepts, so attribute a has no kind.
    const std::string kNotDeclared =
        "**ATTRIBUTES\n+ a: (real)\n+ c: [x, y]\ndecision: c\n**PREFERENCES\na: gain\nc: gain\n"
        "**EXAMPLES\n1 x\n2 y\n**END\n";
    // a has no preference line, and "zz" names no attribute.
    const std::string kNoPreference =
        "**ATTRIBUTES\n+ a: (integer)\n+ c: [x, y]\ndecision: c\n**PREFERENCES\nc: gain\nzz: gain\n"
        "**EXAMPLES\n1 x\n2 y\n**END\n";
    // "z" is not a value of c, so the example reader reports the error.
    const std::string kBadValue =
        "**ATTRIBUTES\n+ a: (integer)\n+ c: [x, y]\ndecision: c\n**PREFERENCES\na: gain\nc: gain\n"
        "**EXAMPLES\n1 x\n2 z\n**END\n";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string isf, dsc;
        int exitCode;
        std::string out, err;
    };
    const Case cases[] = {
        {"no argument", {}, kTable, kDsc, 0, "Usage: discretisator file.isf file.dsc [-o output_file]\n", ""},
        {"one argument", {"t.isf"}, kTable, kDsc, 0, "Usage: discretisator file.isf file.dsc [-o output_file]\n", ""},
        {"missing isf", {"none.isf", "t.dsc"}, kTable, kDsc, 255, kBanner + "Cannot open ISF file\n", ""},
        {"missing dsc", {"t.isf", "none.dsc"}, kTable, kDsc, 255, kBanner + "Cannot open DSC file\n", ""},
        // A folder opens but cannot be read.
        {"isf is a folder", {"sub", "t.dsc"}, kTable, kDsc, 255, kBanner + "Cannot open ISF file\n", ""},
        {"dsc is a folder", {"t.isf", "sub"}, kTable, kDsc, 255, kBanner + "Cannot open DSC file\n", ""},
        {"dsc syntax", {"t.isf", "t.dsc"}, kTable, "a: {\n1\n}\n", 255, kBanner, "syntax error\n"},
        // 0, the code of the usage text: a refused command line must not end with 1, the success code.
        {"third argument not -o", {"t.isf", "t.dsc", "-O", "x.isf"}, kTable, kDsc, 0,
         kBanner + "Syntax error in command line\n", ""},
        {"-o without name", {"t.isf", "t.dsc", "-o"}, kTable, kDsc, 0, kBanner + "Syntax error in command line\n", ""},
        {"-o checked after the dsc file", {"t.isf", "t.dsc", "-x"}, kTable, "a: {\n1\n}\n", 255, kBanner,
         "syntax error\n"},
        {"qualitative bound not a value", {"t.isf", "t.dsc"}, kTable, "colour: {\nred purple\n}\n", 255, kBanner,
         "Bound 'purple' is not a value of attribute 'colour'\n"},
        {"bound in another letter case", {"t.isf", "t.dsc"}, kTable, "colour: {\nRED blue\n}\n", 255, kBanner,
         "Bound 'RED' is not a value of attribute 'colour'\n"},
        {"kind not declared", {"n.isf", "t.dsc"}, kNotDeclared, kDsc, 255, kBanner,
         "Attribute 'a' is not fully declared in file: n.isf\n"},
        {"preference not declared", {"n.isf", "t.dsc"}, kNoPreference, kDsc, 255, kBanner,
         "Attribute 'a' is not fully declared in file: n.isf\n"},
        {"table reader error", {"n.isf", "t.dsc"}, kBadValue, kDsc, 255, kBanner,
         "Error: Bad value of attribute 'c' in example 2 of file: n.isf\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("t.isf", c.isf);
        // Both names get the case's table, so each case can name either one.
        dir.write("n.isf", c.isf);
        dir.write("t.dsc", c.dsc);
        // A folder serves as the target of the "is a folder" cases.
        fs::create_directory(dir / "sub");
        const RunResult r = run(program("discretisator"), c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile(dir / "t.isf"), c.isf) << "the input is never touched";
        // x.isf is the "-O" case's output name, and no refused run creates it.
        EXPECT_FALSE(fs::exists(dir / "x.isf"));
    }
}

// The first pass writes every number in its shortest exact form. The second pass, reading that
// output, must reproduce it byte for byte.
TEST(DiscretisatorProgram, RealTableRoundTripsThroughTheSuitesReader) {
    const fs::path data = sharedData();
    if (data.empty()) GTEST_SKIP() << "real tables absent";
    TempDir dir;
    // No entry matches: every value is written back in its shortest exact form.
    dir.write("none.dsc", "nothing: {\n0 1\n}\n");
    const RunResult first = run(program("discretisator"),
                                {(data / "windsor.isf").string(), "none.dsc", "-o", "a.isf"}, dir.path());
    ASSERT_EQ(first.exitCode, 1) << first.err;
    const RunResult second = run(program("discretisator"), {"a.isf", "none.dsc", "-o", "b.isf"}, dir.path());
    ASSERT_EQ(second.exitCode, 1) << second.err;
    EXPECT_EQ(readFile(dir / "a.isf"), readFile(dir / "b.isf"));
}

}  // namespace
}  // namespace tessel::test
