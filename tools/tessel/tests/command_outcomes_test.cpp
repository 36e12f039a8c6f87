// Command lines as users type them, one row each: the program, where it runs, its arguments, the exit
// code, the message, and which files it writes or must not write. The tables sit in a folder whose name
// holds a blank and a dot ("my data.v2"), and every row starts from a fresh copy of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::readFile;
using tessel::test::RunResult;
using tessel::test::TempDir;

const std::string kFolder = "my data.v2";

// A rule set of the small table, in the form mincover writes.
const char* const kRules =
    "[RULES]\n"
    "1: ( A1 <= 1 )  => ( CLASS <= BAD )\n"
    "\n"
    "[RULESINFO]\n"
    "1: ( A1 <= 1 )  => ( CLASS <= BAD )\n"
    "Confidence: 1\n"
    "Strength: 1\n"
    "Positive support: 1\n"
    "Negative support: \n"
    "\n";

// The small table with its attribute declarations changed.
std::string tableWith(const std::string& attributes, const std::string& preferences, const std::string& examples) {
    return "**ATTRIBUTES\n" + attributes + "decision: CLASS\n**PREFERENCES\n" + preferences + "**EXAMPLES\n" +
           examples + "**END\n";
}
// Names and values in another letter case are the same (the fold files are written in capitals).
const std::string kSameAttributes =
    tableWith("+ a1: (integer)\n+ CLASS: [bad, GOOD]\n", "a1: gain\nCLASS: gain\n", "3 GOOD\n0 bad\n");
const std::string kOtherName =
    tableWith("+ B1: (integer)\n+ CLASS: [BAD, GOOD]\n", "B1: gain\nCLASS: gain\n", "3 GOOD\n0 BAD\n");
const std::string kOtherKind =
    tableWith("+ A1: (continuous)\n+ CLASS: [BAD, GOOD]\n", "A1: gain\nCLASS: gain\n", "3 GOOD\n0 BAD\n");
const std::string kOtherValues =
    tableWith("+ A1: (integer)\n+ CLASS: [GOOD, BAD]\n", "A1: gain\nCLASS: gain\n", "3 GOOD\n0 BAD\n");
const std::string kOtherOrder =
    tableWith("+ CLASS: [BAD, GOOD]\n+ A1: (integer)\n", "A1: gain\nCLASS: gain\n", "GOOD 3\nBAD 0\n");
const std::string kOneMore =
    tableWith("+ A1: (integer)\n+ CLASS: [BAD, GOOD]\n+ A2: (integer)\n", "A1: gain\nCLASS: gain\nA2: gain\n",
              "3 GOOD 1\n0 BAD 1\n");

// The approximations with the block of "At least GOOD" given twice.
std::string repeatedBlock() {
    std::string apx = tessel::test::kSmallTableApx;
    const size_t block = apx.find("At least GOOD\nLower");
    const size_t end = apx.find("[Accuracy");
    apx.insert(end, apx.substr(block, end - block));
    return apx;
}

void layTables(const TempDir& dir) {
    fs::create_directories(dir / kFolder / "run");
    const std::vector<std::pair<std::string, std::string>> files = {
        {"a.isf", tessel::test::kSmallTableIsf},  // for approx and foldtest: no results beside it yet
        {"t.isf", tessel::test::kSmallTableIsf},  // with its approximations, for the rule modules
        {"t.apx", tessel::test::kSmallTableApx},
        {"twice.apx", repeatedBlock()},
        {"r.rls", kRules},
        {"empty.rls", "[RULES]\n"},
        {"garbage.rls", "\x7f" "ELF\x01\x01 not a rule\n"},
        {"same.isf", kSameAttributes},
        {"name.isf", kOtherName},
        {"kind.isf", kOtherKind},
        {"values.isf", kOtherValues},
        {"order.isf", kOtherOrder},
        {"more.isf", kOneMore},
    };
    for (const auto& [name, text] : files) dir.write(kFolder + "/" + name, text);
}

struct Row {
    std::string program;
    std::string cwd;  // below the scratch folder: "", "my data.v2" or "my data.v2/run"
    std::vector<std::string> args;  // "{dir}" stands for the scratch folder's full path
    int exitCode;  // as the system reports it (mod 256)
    std::string out, err;  // texts that standard output and standard error must hold (empty: not checked)
    std::vector<std::string> written;     // files that must exist afterwards (below the scratch folder)
    std::vector<std::string> notWritten;  // files that must not
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.program;
    for (const std::string& a : row.args) *os << " [" << a << "]";
    *os << " in [" << row.cwd << "]";
}

const std::string kNotDeclared = "Test ISF file does not declare the attributes of the base ISF file\n";
const std::string kLevel = "Consistency level must be a number between 0 and 1.\n";
const std::string D = kFolder + "/";
const std::string R = kFolder + "/run";

std::vector<Row> rows() {
    return {
        // A test table must declare the base table's attributes: number, names, kinds, values, order.
        {"classifier", "", {D + "t.isf", D + "r.rls", D + "same.isf"}, 1, "", "", {D + "same.cls", D + "same.dbg"}, {}},
        {"classifier", "", {D + "t.isf", D + "r.rls", D + "name.isf"}, 255, "", kNotDeclared, {},
         {D + "name.cls", D + "name.dbg"}},
        {"classifier-coverage", "", {D + "t.isf", D + "r.rls", D + "kind.isf"}, 255, "", kNotDeclared, {},
         {D + "kind.cls", D + "kind.dbg"}},
        {"classifier-interval", "", {D + "t.isf", D + "r.rls", D + "values.isf"}, 255, "", kNotDeclared, {},
         {D + "values.cls"}},
        {"classifier", "", {D + "t.isf", D + "r.rls", D + "order.isf"}, 255, "", kNotDeclared, {},
         {D + "order.cls", D + "order.dbg"}},
        {"classifier", "", {D + "t.isf", D + "r.rls", D + "more.isf"}, 255, "", kNotDeclared, {},
         {D + "more.cls", D + "more.dbg"}},

        // A rules file that cannot be read is named, with the line where reading stopped; the
        // classifiers still leave the header of the classification and "output.tmp" as before.
        {"classifier", "", {D + "t.isf", D + "t.apx", D + "same.isf"}, 255, "",
         "Cannot read rules file " + D + "t.apx, line 2: syntax error\n", {D + "same.cls", "output.tmp"}, {}},
        {"classifier-coverage", "", {D + "t.isf", D + "empty.rls", D + "same.isf"}, 255, "",
         "Cannot read rules file " + D + "empty.rls, line 1: unexpected end of file\n", {"output.tmp"}, {}},
        {"classifier-interval", "", {D + "t.isf", D + "garbage.rls", D + "same.isf"}, 255, "",
         "Cannot read rules file " + D + "garbage.rls, line 1: syntax error\n", {"output.tmp"}, {}},
        {"filter", "", {D + "t.apx", "0", "10000", "0", "1", "1", "10", "-o", D + "f.rls"}, 1, "",
         "Cannot read rules file " + D + "t.apx, line 2: syntax error\n", {}, {D + "f.rls"}},

        // Consistency levels: approx refuses one outside (0, 1]; mincover reads any decimal form.
        {"approx", "", {D + "a.isf", "-l", "2"}, 1, kLevel, "", {}, {D + "a.apx", D + "a.err"}},
        {"approx", "", {D + "a.isf", "-l", "1.5"}, 1, kLevel, "", {}, {D + "a.apx"}},
        {"approx", "", {D + "a.isf", "-l", "0"}, 1, kLevel, "", {}, {D + "a.apx"}},
        {"approx", "", {D + "a.isf", "-l", "0.8"}, 0, "", "", {D + "a.apx"}, {}},
        {"mincover", "", {D + "t.isf", D + "t.apx", "certain", "8e-1"}, 0, "", "", {D + "t.rls"}, {}},
        {"mincover", "", {D + "t.isf", D + "t.apx", "certain", " 0.5"}, 0, "", "", {D + "t.rls"}, {}},
        {"mincover", "", {D + "t.isf", D + "t.apx", "certain", "1.5"}, 1, kLevel, "", {}, {D + "t.rls"}},

        // Paths: the name patterns hold for the file's own name; folders may hold blanks and dots.
        {"approx", kFolder, {"./a.isf"}, 0, "", "", {D + "a.apx"}, {}},
        {"approx", R, {"../a.isf", "-l", "0.9"}, 0, "", "", {D + "a.apx"}, {R + "/a.apx"}},
        {"approx", "", {"{dir}/" + D + "a.isf"}, 0, "", "", {D + "a.apx"}, {}},
        {"approx", "", {D + "a.isf", "-o", D + "run/x.apx"}, 0, "", "", {D + "run/x.apx"}, {D + "a.apx"}},
        {"approx", "", {D + "my a.isf"}, 1, "Incorrect isf file name.\n", "", {}, {D + "a.apx"}},
        {"tessel", R, {"approx", "../a.isf"}, 0, "", "", {D + "a.apx"}, {}},
        {"foldtest", kFolder, {"./a.isf", "-l", "2"}, 0, "", "", {D + "a_1_l.isf", D + "a_2_t.isf"}, {}},
        {"foldtest", R, {"../a.isf", "2"}, 0, "", "", {D + "a_01_l.isf", D + "a_10_t.isf"}, {}},
        {"foldtest", "", {D + "a b.isf"}, 1, "Incorrect isf file name.\n", "", {}, {}},
        {"omnirule", "", {D + "t.isf", D + "t.apx", "DRSA", "certain", "2", "0"}, 1, "", "", {D + "t.rls"}, {}},
        {"omnirule", R, {"../t.isf", "../t.apx", "VCDRSA", "-l", "0.5", "1", "0"}, 1, "", "", {D + "t.rls"}, {}},

        // An approximation block given twice is refused by both rule modules.
        {"mincover", "", {D + "t.isf", D + "twice.apx", "certain", "1"}, 555 & 0xff,
         "Error while parsing 'apx' file\nMore than one block of a decision class in '[Approximations]' section.\n",
         "", {}, {D + "t.rls"}},
        {"omnirule", "", {D + "t.isf", D + "twice.apx", "DRSA", "certain", "2", "0"}, 255, "", "syntax error\n", {},
         {D + "t.rls"}},
    };
}

class CommandOutcome : public ::testing::TestWithParam<Row> {};

TEST_P(CommandOutcome, ExitMessageAndFiles) {
    const Row& row = GetParam();
    if (!fs::exists(program(row.program))) GTEST_SKIP() << row.program << " is not built";
    TempDir dir;
    layTables(dir);
    std::vector<std::string> args = row.args;
    for (std::string& a : args)
        if (a.rfind("{dir}", 0) == 0) a = dir.path().string() + a.substr(5);

    const RunResult r = tessel::test::run(program(row.program), args, dir / row.cwd);
    EXPECT_EQ(r.exitCode, row.exitCode) << r.out << r.err;
    if (!row.out.empty()) {
        EXPECT_NE(r.out.find(row.out), std::string::npos) << r.out;
    }
    if (!row.err.empty()) {
        EXPECT_NE(r.err.find(row.err), std::string::npos) << r.err;
    }
    for (const std::string& name : row.written) EXPECT_TRUE(fs::exists(dir / name)) << name;
    for (const std::string& name : row.notWritten) EXPECT_FALSE(fs::exists(dir / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Rows, CommandOutcome, ::testing::ValuesIn(rows()));

// Results of a path with folders are those of the plain name run inside the folder.
TEST(CommandOutcomes, ResultsBesideTheTableAsForAPlainName) {
    for (const char* p : {"approx", "omnirule"})
        if (!fs::exists(program(p))) GTEST_SKIP() << p << " is not built";
    TempDir plain, nested;
    layTables(plain);
    layTables(nested);
    auto masked = [](const std::string& text) {
        using tessel::test::maskLines;
        return maskLines(maskLines(maskLines(text, "Date: "), "Input: "), "Time: ");
    };
    ASSERT_EQ(tessel::test::run(program("approx"), {"a.isf", "-l", "0.9"}, plain / kFolder).exitCode, 0);
    ASSERT_EQ(tessel::test::run(program("approx"), {"../a.isf", "-l", "0.9"}, nested / R).exitCode, 0);
    EXPECT_EQ(masked(readFile(plain / D / "a.apx")), masked(readFile(nested / D / "a.apx")));

    const std::vector<std::string> model = {"DRSA", "possible", "2", "0"};
    std::vector<std::string> plainArgs = {"t.isf", "t.apx"}, nestedArgs = {D + "t.isf", D + "t.apx"};
    plainArgs.insert(plainArgs.end(), model.begin(), model.end());
    nestedArgs.insert(nestedArgs.end(), model.begin(), model.end());
    ASSERT_EQ(tessel::test::run(program("omnirule"), plainArgs, plain / kFolder).exitCode, 1);
    ASSERT_EQ(tessel::test::run(program("omnirule"), nestedArgs, nested.path()).exitCode, 1);
    EXPECT_EQ(masked(readFile(plain / D / "t.rls")), masked(readFile(nested / D / "t.rls")));
}

}  // namespace
