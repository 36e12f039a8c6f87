// The approx program as the front-end and users start it: command lines, result and error files,
// exit codes, and the quality of sorting of the real tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::readFile;

// Every standard output these tests expect starts with this banner, on success, on the usage text
// and on error exits alike.
const std::string kBanner = "Tessel approx module version Jul 11 2000\n";
// Printed after the banner both when approx gets no arguments, which exits 0, and when a command
// line is malformed, which exits 1.
const std::string kUsage =
    "Usage:\napprox [path]file1.isf [[path]file2.isf] [-l confidence level] [-r [report_file]] "
    "[-d decision_attribute] [-o [output_file]] [-n]\n";

// The temporary folder is the working directory, so every relative name in args, and every file
// approx derives from it, resolves inside that folder.
test::RunResult runApprox(const test::TempDir& dir, const std::vector<std::string>& args) {
    return test::run(test::program("approx"), args, dir.path());
}

// The APX header carries a Date line that differs from run to run, so lines starting with "Date: "
// are masked before any comparison.
std::string masked(const std::string& apx) { return test::maskLines(apx, "Date: "); }

TEST(ApproxProgram, SmallTableFileLineForLine) {
    test::TempDir dir;
    dir.write("t.isf", test::kSmallTableIsf);
    test::RunResult r = runApprox(dir, {"t.isf"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kBanner);
    EXPECT_EQ(masked(readFile(dir / "t.apx")), masked(test::kSmallTableApx));
    // The arguments went through the scratch files, which stay behind.
    EXPECT_EQ(readFile(dir / "wejscie.lex"), "t.isf\n");
    // wyjscie.lex holds one line per argument: empty where the argument was matched, the argument
    // itself where it was not, as in the LevelGluedIsIgnored case.
    EXPECT_EQ(readFile(dir / "wyjscie.lex"), "\n");
}

// Unlike a malformed command line, an empty one is not an error: the usage text is printed and the
// exit code is 0.
TEST(ApproxProgram, NoArgumentsPrintsUsageAndSucceeds) {
    test::TempDir dir;
    test::RunResult r = runApprox(dir, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kBanner + kUsage);
}

// How a command line ends.
enum class Outcome { Written, Usage, IncorrectName, LevelOutOfRange, Rejected };

// One command line and what the test expects of it; the fields after outcome matter only for the
// outcomes named in their comments.
struct CommandLineCase {
    std::string name{};
    std::vector<std::string> args{};
    Outcome outcome{};
    std::string output{};       // the APX file expected (Written)
    // The text expected after "Consistency level: ", always with six decimals: no -l gives
    // 1.000000, and -l 0.5 gives 0.500000.
    std::string level = "1.000000";
    bool exampleInfo = false;   // the output has the example information section
    std::string report{};       // a separate report file expected
    std::string errorFile{};    // Rejected: the error file expected
    // Left empty, wyjscie.lex is not compared; a case with one argument per line that was matched
    // expects "\n" per argument.
    std::string unmatched{};    // expected wyjscie.lex, when checked
    bool cones = true;          // the output has the two cone sections
};

// Test names in listings show the case name, not the bytes of the case.
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << c.name; }

// The cases expect, among other things, that a level starts with a digit and has no sign or
// exponent, that -l glued to its value is only listed as unmatched, that -r without a name puts
// the example info into the APX file, that -n ends a report name, and that any option given twice
// gives the usage text.
std::vector<CommandLineCase> commandLineCases() {
    using O = Outcome;
    return {
        {.name = "FrontEndCall", .args = {R"(C:\Data\test.isf)", "-l", "0.900000"}, .outcome = O::Written,
         .output = R"(C:\Data\test.apx)", .level = "0.900000", .unmatched = "\n\n\n"},
        {.name = "PathWithFolder", .args = {"sub/t.isf", "-l", "0.5"}, .outcome = O::Written, .output = "sub/t.apx",
         .level = "0.500000"},
        // The name pattern holds for the file's own name only: folders may hold blanks and dots.
        {.name = "BlankAndDotInFolder", .args = {"My Docs.v2/t.isf", "-l", "0.900000"}, .outcome = O::Written,
         .output = "My Docs.v2/t.apx", .level = "0.900000", .unmatched = "\n\n\n"},
        {.name = "BlankInOwnName", .args = {"My Docs.v2/my t.isf", "-l", "0.900000"}, .outcome = O::Rejected,
         .errorFile = "0.err", .unmatched = "My Docs.v2/my t.isf\n-l\n\n"},
        {.name = "SecondDot", .args = {"t.v2.isf", "-l", "0.9"}, .outcome = O::Rejected, .errorFile = "0.err"},
        {.name = "LevelWithoutLeadingDigit", .args = {"t.isf", "-l", ".5"}, .outcome = O::Usage},
        {.name = "LevelWithSign", .args = {"t.isf", "-l", "+0.5"}, .outcome = O::Usage},
        {.name = "LevelWithExponent", .args = {"t.isf", "-l", "1e3"}, .outcome = O::Usage},
        {.name = "LevelMissing", .args = {"t.isf", "-l"}, .outcome = O::Usage},
        {.name = "LevelTwice", .args = {"t.isf", "-l", "0.5", "-l", "0.7"}, .outcome = O::Usage},
        {.name = "LevelGluedIsIgnored", .args = {"t.isf", "-l0.5"}, .outcome = O::Written, .output = "t.apx",
         .unmatched = "\n-l0.5\n"},
        {.name = "IntegerLevel", .args = {"t.isf", "-l", "1"}, .outcome = O::Written, .output = "t.apx"},
        {.name = "LevelZero", .args = {"t.isf", "-l", "0"}, .outcome = O::LevelOutOfRange},
        {.name = "LevelAboveOne", .args = {"t.isf", "-l", "1.5"}, .outcome = O::LevelOutOfRange},
        {.name = "ReportWithoutName", .args = {"t.isf", "-r"}, .outcome = O::Written, .output = "t.apx",
         .exampleInfo = true},
        {.name = "ReportWithName", .args = {"t.isf", "-r", "rep.txt"}, .outcome = O::Written, .output = "t.apx",
         .report = "rep.txt"},
        {.name = "ReportInReportConditionIgnored", .args = {"t.isf", "-r", "-r"}, .outcome = O::Written,
         .output = "t.apx", .exampleInfo = true, .unmatched = "\n\n-r\n"},
        {.name = "ReportTwice", .args = {"t.isf", "-r", "a.txt", "-r", "b.txt"}, .outcome = O::Usage},
        {.name = "LevelAfterRepeatUndoesIt", .args = {"t.isf", "-r", "a.txt", "-r", "-l", "0.5"},
         .outcome = O::Written, .output = "t.apx", .level = "0.500000", .report = "a.txt"},
        {.name = "OutputWithoutName", .args = {"t.isf", "-o"}, .outcome = O::Written, .output = "t.apx"},
        {.name = "OutputWithName", .args = {"t.isf", "-o", "out.apx"}, .outcome = O::Written, .output = "out.apx"},
        {.name = "OutputInOutputConditionIgnored", .args = {"t.isf", "-o", "-o"}, .outcome = O::Written,
         .output = "t.apx", .unmatched = "\n\n-o\n"},
        {.name = "ReportAndOutputSameName", .args = {"t.isf", "-o", "x.apx", "-r", "x.apx"}, .outcome = O::Written,
         .output = "x.apx", .exampleInfo = true},
        {.name = "SecondFileAndDecisionAccepted", .args = {"t.isf", "other.isf", "-d", "CLASS", "-l", "1"},
         .outcome = O::Written, .output = "t.apx"},
        {.name = "DecisionWithoutName", .args = {"t.isf", "-d"}, .outcome = O::Usage},
        {.name = "WithoutCones", .args = {"t.isf", "-n"}, .outcome = O::Written, .output = "t.apx", .cones = false},
        {.name = "WithoutConesBeforeTheFile", .args = {"-n", "t.isf", "-l", "0.5"}, .outcome = O::Written,
         .output = "t.apx", .level = "0.500000", .cones = false},
        {.name = "WithoutConesEndsTheReportName", .args = {"t.isf", "-r", "-n", "-o", "x.apx"},
         .outcome = O::Written, .output = "x.apx", .exampleInfo = true, .cones = false},
        {.name = "WithoutConesTwice", .args = {"t.isf", "-n", "-n"}, .outcome = O::Usage},
        {.name = "NameWithoutExtension", .args = {"t"}, .outcome = O::Rejected, .errorFile = "err"},
        {.name = "DotWithoutExtension", .args = {"t."}, .outcome = O::IncorrectName},
        {.name = "OptionFirst", .args = {"-l", "t.isf"}, .outcome = O::Written, .output = "t.apx"},
        {.name = "OnlyBadName", .args = {"my table.isf"}, .outcome = O::IncorrectName},
        // A line break inside an argument must not split it into further arguments.
        {.name = "LineBreakInsideAnArgument", .args = {"t.isf\n-o\nx.apx"}, .outcome = O::IncorrectName},
    };
}

// Each case becomes its own test, named by its name field through the instantiation below.
class ApproxCommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ApproxCommandLine, Outcome) {
    const CommandLineCase& c = GetParam();
    test::TempDir dir;
    dir.write("t.isf", test::kSmallTableIsf);
    // Written as a file of that exact name in the folder, so that the FrontEndCall case finds a
    // table under the name it passes.
    dir.write(R"(C:\Data\test.isf)", test::kSmallTableIsf);
    // The sub and "My Docs.v2" folders let the path cases check that only the file's own name must
    // fit the name pattern.
    fs::create_directory(dir / "sub");
    dir.write("sub/t.isf", test::kSmallTableIsf);
    fs::create_directory(dir / "My Docs.v2");
    dir.write("My Docs.v2/t.isf", test::kSmallTableIsf);
    const test::RunResult r = runApprox(dir, c.args);

    switch (c.outcome) {
        case Outcome::Written: {
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
            EXPECT_EQ(r.out, kBanner);
            const std::string apx = readFile(dir / c.output);
            // The first 200 characters of the APX are shown on failure, enough to see the header
            // with the level actually written.
            EXPECT_NE(apx.find("Consistency level: " + c.level + "\n"), std::string::npos) << apx.substr(0, 200);
            // The example info section is expected only with a nameless -r or when report and
            // output share a name.
            EXPECT_EQ(apx.find("[Example info]") != std::string::npos, c.exampleInfo);
            EXPECT_EQ(apx.find("[P-dominating sets]") != std::string::npos, c.cones);
            EXPECT_EQ(apx.find("[P-dominated sets]") != std::string::npos, c.cones);
            // With -n, a Rem2 line takes the place of both cone sections and gives the number of
            // examples, 3 for the small table.
            EXPECT_EQ(apx.find("\nRem2: Dominance cones left out with -n. Number of examples: 3\n\n") !=
                          std::string::npos,
                      !c.cones);
            EXPECT_NE(apx.find("[END]\n"), std::string::npos);
            if (!c.report.empty()) {
                const std::string report = readFile(dir / c.report);
                EXPECT_NE(report.find("[Example info]"), std::string::npos);
                // The report is the APX file with the example info section put in before the
                // cones: its text up to [Example info] plus its text from [P-dominating sets] on
                // equals the whole APX file.
                EXPECT_EQ(masked(report.substr(0, report.find("[Example info]"))) +
                              masked(report.substr(report.find("[P-dominating sets]"))),
                          masked(apx));
            }
            // An explicit output name must replace the default name, not add a t.apx beside it.
            if (c.output != "t.apx") {
                EXPECT_FALSE(fs::exists(dir / "t.apx"));
            }
            break;
        }
        // A malformed command line exits 1 after the usage text and writes no result.
        case Outcome::Usage:
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, kBanner + kUsage);
            EXPECT_FALSE(fs::exists(dir / "t.apx"));
            break;
        case Outcome::IncorrectName:
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, kBanner + "Incorrect isf file name.\n");
            EXPECT_FALSE(fs::exists(dir / "t.apx"));
            // x.apx is checked for the line-break case: had that argument been split, -o x.apx
            // would have written it.
            EXPECT_FALSE(fs::exists(dir / "x.apx"));
            break;
        case Outcome::LevelOutOfRange:
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_EQ(r.out, kBanner + "Consistency level must be a number between 0 and 1.\n");
            EXPECT_FALSE(fs::exists(dir / "t.apx"));
            // A level out of range is refused before the table is read, so not even an error file
            // is left.
            EXPECT_FALSE(fs::exists(dir / "t.err"));
            break;
        case Outcome::Rejected: {
            // A table that cannot be opened exits 255, not 1.
            EXPECT_EQ(r.exitCode, 255);
            const std::string errors = readFile(dir / c.errorFile);
            EXPECT_NE(errors.find("Description: Unable to open selected file. \n"), std::string::npos) << errors;
            // The error text written to the error file is also echoed on standard output.
            EXPECT_NE(r.out.find(errors), std::string::npos);
            break;
        }
    }
    if (!c.unmatched.empty()) {
        EXPECT_EQ(readFile(dir / "wyjscie.lex"), c.unmatched);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ApproxCommandLine, ::testing::ValuesIn(commandLineCases()),
                         [](const auto& info) { return info.param.name; });

// The second table and -d are accepted, but the output written with them equals the one written
// without them, Date line aside.
TEST(ApproxProgram, SecondFileAndDecisionChangeNothing) {
    test::TempDir dir;
    dir.write("t.isf", test::kSmallTableIsf);
    ASSERT_EQ(runApprox(dir, {"t.isf", "-o", "plain.apx"}).exitCode, 0);
    ASSERT_EQ(runApprox(dir, {"t.isf", "u.isf", "-d", "OTHER", "-o", "more.apx"}).exitCode, 0);
    EXPECT_EQ(masked(readFile(dir / "plain.apx")), masked(readFile(dir / "more.apx")));
}

TEST(ApproxProgram, RejectedTableGoesToErrorFileAndStandardOutput) {
    test::TempDir dir;
    // The second example has "x" where A1 needs an integer, so parsing fails.
    dir.write("bad.isf", "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                         "A1: gain\nCLASS: gain\n**EXAMPLES\n1 BAD\nx GOOD\n**END\n");
    const test::RunResult r = runApprox(dir, {"bad.isf"});
    EXPECT_EQ(r.exitCode, 255);
    const std::string errors = readFile(dir / "bad.err");
    ASSERT_FALSE(errors.empty());
    // rfind with position 0 is a starts-with test: each error entry begins with the line it refers
    // to.
    EXPECT_EQ(errors.rfind("(Line ", 0), 0u);
    // Standard output is the banner, then the error file's text, then the parse message naming the
    // table.
    EXPECT_EQ(r.out, kBanner + errors + "Error occured while parsing file bad.isf\n");
    EXPECT_FALSE(fs::exists(dir / "bad.apx"));
}

struct UnwritableCase {
    std::string name;
    std::vector<std::string> args;
};

// Test names in listings show the case name, not the bytes of the case.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.name; }

class ApproxUnwritable : public ::testing::TestWithParam<UnwritableCase> {};

// Each case points one file, the output, the report or the derived error file, into a folder that
// does not exist; approx exits 1 and names that path on standard error.
TEST_P(ApproxUnwritable, ReportsAndFails) {
    test::TempDir dir;
    dir.write("t.isf", test::kSmallTableIsf);
    const test::RunResult r = runApprox(dir, GetParam().args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("nodir/"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Files, ApproxUnwritable,
                         ::testing::Values(UnwritableCase{"Output", {"t.isf", "-o", "nodir/x.apx"}},
                                           UnwritableCase{"Report", {"t.isf", "-r", "nodir/rep.txt"}},
                                           UnwritableCase{"ErrorFile", {"nodir/t.isf"}}),
                         [](const auto& info) { return info.param.name; });

// A result name that names the table itself must not destroy the table.
TEST(ApproxProgram, ResultFilesNeverReplaceTheTable) {
    // A table cut short, so parsing fails and approx would write its error file under the table's
    // name t.err.
    const std::string bad = "**ATTRIBUTES\nA1: (integer)\n";
    struct Case {
        const char* table;
        std::string content;
        std::vector<std::string> args;
    } cases[] = {
        {"t.apx", test::kSmallTableIsf, {"t.apx"}},          // the derived APX name
        {"t.err", bad, {"t.err"}},                          // the derived error file name
        {"t.isf", test::kSmallTableIsf, {"t.isf", "-o", "t.isf"}},
        {"t.isf", test::kSmallTableIsf, {"t.isf", "-r", "t.isf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        test::TempDir dir;
        dir.write(c.table, c.content);
        const test::RunResult r = runApprox(dir, c.args);
        // Each case is refused with exit code 1, standard error names the table, and its content
        // stays byte for byte as written.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.table), std::string::npos) << r.err;
        EXPECT_EQ(readFile(dir / c.table), c.content);
    }
}

TEST(ApproxProgram, OutOfMemoryIsReportedAndFails) {
#if defined(__SANITIZE_ADDRESS__)
    // The 80 MB address-space limit below would stop the sanitized program before the behaviour
    // under test.
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    // A million examples do not fit in an address space limited to 80 MB.
    std::string isf = "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                      "A1: gain\nCLASS: gain\n**EXAMPLES\n";
    // The A1 values cycle through 0 to 6 while the classes alternate, giving a million distinct
    // rows to parse.
    for (int i = 0; i < 1000000; ++i) isf += std::to_string(i % 7) + (i % 2 ? " GOOD\n" : " BAD\n");
    isf += "**END\n";
    test::TempDir dir;
    dir.write("big.isf", isf);
    // The shell lowers the limit to 80000 KB and then execs approx in its own place, with the
    // program's path passed as $0.
    const test::RunResult r = test::run("/bin/sh", {"-c", "ulimit -v 80000 && exec \"$0\" big.isf",
                                                    test::program("approx").string()},
                                        dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, kBanner + "Out of memory!\n");
    // The failure must come before the APX file is created, so no partial file is left.
    EXPECT_FALSE(fs::exists(dir / "big.apx"));
#endif
}

// Cones that no disk holds: a million equal examples would need terabytes. approx says so before
// writing anything and names the option that leaves the cones out.
TEST(ApproxProgram, ConesLargerThanTheDiskAreRefusedBeforeWriting) {
    std::string isf = "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                      "A1: gain\nCLASS: gain\n**EXAMPLES\n";
    // Every example has A1 = 1, so each one is in the cones of all million, about 10^12 cone
    // memberships in all.
    for (int i = 0; i < 1000000; ++i) isf += i % 2 ? "1 GOOD\n" : "1 BAD\n";
    isf += "**END\n";
    test::TempDir dir;
    dir.write("big.isf", isf);
    const test::RunResult r = runApprox(dir, {"big.isf"});
    EXPECT_EQ(r.exitCode, 1);
    // Nothing beyond the banner reaches standard output; the refusal goes to standard error.
    EXPECT_EQ(r.out, kBanner);
    // The message must start the error output and name the file that would have been written.
    EXPECT_EQ(r.err.rfind("Not enough disk space for big.apx: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("The option -n writes the file without the cones.\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "big.apx"));
}

// Reads the number right after the [Quality of sorting] heading; -1 marks a missing heading, and
// text atof cannot read gives 0.
double qualityOf(const std::string& apx) {
    const std::string head = "[Quality of sorting]\n";
    size_t at = apx.find(head);
    return at == std::string::npos ? -1.0 : std::atof(apx.c_str() + at + head.size());
}

TEST(ApproxRealTables, QualityOfSortingAtLevelOne) {
    const fs::path data = test::sharedData();
    // The real tables live outside the repository; without them the whole test is skipped, and
    // each absent table is skipped on its own below.
    if (data.empty()) GTEST_SKIP() << "the real tables are not there";
    const std::pair<const char*, double> tables[] = {{"windsor", 0.3480},         {"monuments", 0.9823},
                                                     {"students", 1.0000},        {"bank-churn-4000", 0.6878},
                                                     {"bank-churn-10000", 0.6478}, {"ERA", 0.0000}};
    for (const auto& [name, quality] : tables) {
        SCOPED_TRACE(name);
        const fs::path table = data / (std::string(name) + ".isf");
        if (!fs::exists(table)) continue;
        test::TempDir dir;
        // A link keeps the path within the file-name pattern wherever the tables live.
        fs::create_symlink(fs::absolute(table), dir / "t.isf");
        const test::RunResult r = runApprox(dir, {"t.isf"});
        ASSERT_EQ(r.exitCode, 0) << r.out;
        // The tolerance of 0.00005 is half a unit in the fourth decimal, the precision of the
        // expected values.
        EXPECT_NEAR(qualityOf(readFile(dir / "t.apx")), quality, 0.00005);
    }
}

}  // namespace
}  // namespace tessel
