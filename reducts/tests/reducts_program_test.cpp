// The reducts programs run as the front-end runs them: console texts, exit codes, the RDX file,
// "$ersie.tmp" and "Prunus.log".
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

#include "reducts/tests/fixtures.h"
#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel::reducts {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::run;
using test::TempDir;

// Elements {A} (examples 1 and 2) and {B, C} (examples 1 and 3): reducts {A, C} and {A, B}, core {A}.
const char* kTwoReducts =
    "**ATTRIBUTES\n"
    "+ A: (integer)\n+ B: (integer)\n+ C: (integer)\n- D: (integer)\n+ Class: [bad, good]\n"
    "decision: Class\n"
    "**PREFERENCES\nA: gain\nB: gain\nC: cost\nD: none\nClass: gain\n"
    "**EXAMPLES\n0 0 0 9 bad\n1 0 0 9 good\n0 1 -1 9 good\n**END\n";

// The table of the APX worked example: A1 alone, examples 2 and 3 on the boundary.
const char* kWorkedIsf =
    "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n"
    "**PREFERENCES\nA1: gain\nCLASS: gain\n**EXAMPLES\n1 BAD\n2 GOOD\n2 BAD\n**END\n";

using fixtures::kWorkedApx;

// Both unions have empty boundary lists, so every pair with different labels takes part.
const char* kNoBoundaryApx = "[Approximations]\nAt most BAD\nBoundary\n\nAt least GOOD\nBoundary\n\n[END]\n";

// Whether text has the shape of pattern: 'A' an upper-case letter, 'a' a lower-case one, '9' a
// digit, '_' a digit or a blank; anything else stands for itself.
bool fitsPattern(const std::string& text, const std::string& pattern) {
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool ok = pattern[i] == 'A'   ? std::isupper(c)
                  : pattern[i] == 'a' ? std::islower(c)
                  : pattern[i] == '9' ? std::isdigit(c)
                  : pattern[i] == '_' ? (std::isdigit(c) || c == ' ')
                                      : text[i] == pattern[i];
        if (!ok) return false;
    }
    return true;
}

// The expected texts show these lines cut back to their prefixes, so the date part of the banner
// and the file, decision and time part of the RDX heading do not enter the exact comparison. The
// date parts are checked apart by fitsPattern.
std::string masked(const std::string& text) {
    std::string out = test::maskLines(text, "Tessel Reducts module version ");
    return test::maskLines(out, "Reducts of ");
}

// In kTwoReducts D is inactive (-), leaving three conditions. C is a cost attribute but still a
// criterion (C). Pair 1–2 gives {A}, pair 1–3 gives {B, C} (C negated: 1 > 0), and pair 2–3 shares
// a label. With the set of all attributes that makes 3 elements, and absorbing {A, B, C} leaves 2.
TEST(ReductsProgram, WholeRunConsoleRdxTemporaryFileAndLog) {
    TempDir dir;
    dir.write("two.isf", kTwoReducts);
    dir.write("two.apx", kNoBoundaryApx);
    test::RunResult r = run(test::program("reducts"), {"two.isf", "two.apx", "two.rdx", "class"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(masked(r.out),
              "Tessel Reducts module version \n"
              "TypeTable: (C - continuous, D - discrete)\nD    D    D    \n"
              "PrefTable (C - criterion, A - attribute):\nC    C    C    \n"
              "ToleranceTable:\n0.00 0.00 0.00 \n\n"
              "Creating weak dominance table via card list\n\n\n\nCreated : 3 weak dominance elements\n\n"
              "Absorbing table\n\n\n\nAbsorbed to 2 elements\n\n"
              "Finding reducts using Fast Prime Implicant\n\n\n\n"
              "Prunus: Information: Result 2 reducts\n\n");
    // The banner ends with a month abbreviation, a day padded by a blank, and a four-digit year.
    EXPECT_TRUE(fitsPattern(r.out.substr(0, r.out.find('\n') + 1), "Tessel Reducts module version Aaa _9 9999\n"))
        << r.out;

    std::string rdx = readFile(dir / "two.rdx");
    // The core line comes first, then the heading, then the reducts numbered and separated by
    // tabs, in the search's order: {A, C} before {A, B}.
    EXPECT_EQ(masked(rdx), "Core:\t{A}\n\nReducts of \n\n1:\t{A,C}\n2:\t{A,B}\n");
    std::size_t heading = rdx.find("Reducts of ");
    ASSERT_NE(heading, std::string::npos);
    // The heading shows the decision as it was typed on the command line ('class'), not as the
    // file spells it.
    EXPECT_TRUE(fitsPattern(rdx.substr(heading, rdx.find("\n\n", heading) + 2 - heading),
                            "Reducts of 'two.isf', decision 'class', beta=0.00, Aaa Aaa _9 99:99:99 9999\n\n"))
        << rdx;
    // The temporary file holds only the number of reducts.
    EXPECT_EQ(readFile(dir / "$ersie.tmp"), "2\n");
    // The type tables and progress lines go to the console only; the log receives just the result
    // message.
    EXPECT_EQ(readFile(dir / "Prunus.log"), "Prunus: Information: Result 2 reducts\n\n");

    // The log is appended to, never truncated; one reduct is written without the plural s.
    dir.write("one.isf", kWorkedIsf);
    dir.write("one.apx", kWorkedApx);
    // With boundary {2, 3} only pair 1–2 counts (A1: 2 > 1), and pair 1–3 shares a label, so the
    // one reduct is {A1}.
    r = run(test::program("reducts"), {"one.isf", "one.apx", "one.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(dir / "Prunus.log"),
              "Prunus: Information: Result 2 reducts\n\nPrunus: Information: Result 1 reduct\n\n");
    EXPECT_EQ(masked(readFile(dir / "one.rdx")), "Core:\t{A1}\n\nReducts of \n\n1:\t{A1}\n");
    EXPECT_EQ(readFile(dir / "$ersie.tmp"), "1\n");
}

TEST(ReductsProgram, BoundaryObjectsFromTheApxFile) {
    // 1 BAD, 2 GOOD, 3 BAD with A1 = 1, 2, 2 and A2 = 0, 0, 1. With the boundary {2, 3} of the
    // worked APX file only (1, 2) takes part and gives {A1}; (2, 3) would give nothing anyway.
    TempDir dir;
    dir.write("t.isf",
              "**ATTRIBUTES\n+ A1: (integer)\n+ A2: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n"
              "**PREFERENCES\nA1: gain\nA2: gain\nCLASS: gain\n**EXAMPLES\n1 0 BAD\n2 0 GOOD\n2 1 BAD\n**END\n");
    dir.write("t.apx", kWorkedApx);
    test::RunResult r = run(test::program("reducts"), {"t.isf", "t.apx", "t.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(masked(readFile(dir / "t.rdx")), "Core:\t{A1}\n\nReducts of \n\n1:\t{A1}\n");
    // A file without cones ("approx -n") has the same boundaries.
    dir.write("n.apx", test::withoutCones(kWorkedApx, 3));
    r = run(test::program("reducts"), {"t.isf", "n.apx", "n.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(masked(readFile(dir / "n.rdx")), "Core:\t{A1}\n\nReducts of \n\n1:\t{A1}\n");
    // Marking examples 1 and 2 as boundary removes the only element: every attribute alone, last first.
    dir.write("b.apx", "[Approximations]\nBoundary\n1 2 \n\n[END]\n");
    r = run(test::program("reducts"), {"t.isf", "b.apx", "t.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(masked(readFile(dir / "t.rdx")), "Core:\t{}\n\nReducts of \n\n1:\t{A2}\n2:\t{A1}\n");
    EXPECT_NE(r.out.find("Created : 1 weak dominance elements\n"), std::string::npos);
}

// Q has no preference and as many values as asked. Only V0 and V1 occur in the examples, so the
// count alone decides acceptance.
std::string qualitativeTable(int values) {
    std::string list;
    for (int v = 0; v < values; ++v) list += (v ? ", V" : "V") + std::to_string(v);
    return "**ATTRIBUTES\n+ Q: [" + list + "]\n+ A: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n"
           "**PREFERENCES\nQ: none\nA: gain\nCLASS: gain\n**EXAMPLES\nV0 1 BAD\nV1 2 GOOD\n**END\n";
}

// Exit codes arrive modulo 256: 1323 as 43, 1003 as 235, 1004 as 236, and VectorTooLong (-1) as
// 255.
TEST(ReductsProgram, LogAndExitCodeCases) {
    const std::string syntax =
        "Invalid number of command line parameters\nSyntax: reducts input.isf input.apx output decision\n"
        "Calculates reducts for isf file 'input' with decision attribute 'decision'\n"
        "and writes output to file 'output'\n";
    const std::string kinds =
        "**ATTRIBUTES\n+ PRICE: (continuous)\n+ ROOMS: (integer)\n- OLD: [NO, YES]\n+ CLASS: [BAD, GOOD]\n"
        "decision: CLASS\n**PREFERENCES\nPRICE: cost\nROOMS: gain\nOLD: gain\nCLASS: gain\n"
        "**EXAMPLES\n1.5 1 NO BAD\n0.5 2 YES GOOD\n**END\n";

    // The syntax texts and the reader's errors go to standard error. The APX errors and the log
    // messages go to standard output.
    struct Case {
        const char* what;
        std::vector<std::string> args;  // "$dir" stands for the working folder
        int exitCode;                   // as the system reports it (modulo 256)
        std::string out;                // after the banner line
        std::string err;
        std::string log;                // "-": no log file
    };
    const std::string improper = "Prunus: Error: The decision attribute 'price' is of improper type\n\n";
    const std::string inactive = "Prunus: Error: The decision attribute 'old' not found\n\n";
    const std::vector<Case> cases = {
        {"three arguments", {"t.isf", "t.apx", "t.rdx"}, 1, "", syntax, "-"},
        {"five arguments", {"t.isf", "t.apx", "t.rdx", "CLASS", "x"}, 1, "", syntax, "-"},
        {"ISF file rejected", {"bad.isf", "t.apx", "t.rdx", "CLASS"}, 1, "",
         "Error occured while parsing file bad.isf\n(Line 1) Description: Expected following string '**ATTRIBUTES'.\n"
         "Reason: Please check this line for capital letters or two '*' characters\n\n",
         "-"},
        {"APX file missing", {"t.isf", "none.apx", "t.rdx", "CLASS"}, 99,
         "Error!\nUnable to open file: none.apx.\n", "", "-"},
        {"APX path is a folder", {"t.isf", "sub", "t.rdx", "CLASS"}, 99, "Error!\nUnable to open file: sub.\n", "", "-"},
        {"APX file ends inside a boundary list", {"t.isf", "cut.apx", "t.rdx", "CLASS"}, 1323 % 256,
         "Error!\nUnexpected end of file: cut.apx.\n", "", "-"},
        {"decision name found nowhere", {"t.isf", "t.apx", "t.rdx", "KLASS"}, 1, "",
         "Decisive attribute 'KLASS' not found.\n", "-"},
        {"decision name in lower case", {"t.isf", "t.apx", "t.rdx", "class"}, 0, "TypeTable", "",
         "Prunus: Information: Result 1 reduct\n\n"},
        {"continuous attribute named as decision", {"k.isf", "t.apx", "t.rdx", "price"}, 1003 % 256, improper, "",
         improper},
        // The named attribute is the decision even when the file declares another one, which
        // then becomes a condition attribute.
        {"condition attribute named as decision", {"k.isf", "t.apx", "t.rdx", "rooms"}, 0,
         "TypeTable: (C - continuous, D - discrete)\nC    D    \nPrefTable (C - criterion, A - attribute):\nC    C    \n",
         "", "Prunus: Information: Result 2 reducts\n\n"},
        {"inactive attribute named as decision", {"k.isf", "t.apx", "t.rdx", "old"}, 1003 % 256, inactive, "",
         inactive},
        {"254 values", {"q254.isf", "t.apx", "t.rdx", "class"}, 0, "TypeTable", "",
         "Prunus: Information: Result 2 reducts\n\n"},
        {"255 values", {"q255.isf", "t.apx", "t.rdx", "class"}, 255, "Za Dlugi wektor!!!\n", "", "-"},
        {"output file cannot be created", {"t.isf", "t.apx", "sub/none/t.rdx", "CLASS"}, 1004 % 256, "TypeTable", "",
         "Prunus: Error: Can't open the output file 'sub/none/t.rdx'\n\n"},
    };
    // Each case gets a fresh folder holding every input, so a log file or temporary file from one
    // case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("t.isf", kWorkedIsf);
        dir.write("k.isf", kinds);
        dir.write("bad.isf", "ATTRIBUTES\n");
        dir.write("t.apx", kWorkedApx);
        // The file ends after the last boundary list with no blank line or [END], which is what
        // the unexpected-end error is tested with.
        dir.write("cut.apx", "[Approximations]\nAt most BAD\nBoundary\n2 3 \n\nAt least GOOD\nBoundary\n2 3 \n");
        dir.write("q254.isf", qualitativeTable(254));
        dir.write("q255.isf", qualitativeTable(255));
        fs::create_directory(dir / "sub");
        test::RunResult r = run(test::program("reducts"), c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        std::size_t banner = r.out.find('\n');
        ASSERT_NE(banner, std::string::npos);
        EXPECT_EQ(r.out.substr(0, 30), "Tessel Reducts module version ");
        std::string rest = r.out.substr(banner + 1);
        // An expected text starting with TypeTable only fixes the start, because the run prints
        // its progress after it.
        if (c.out.rfind("TypeTable", 0) == 0) {  // the start of a run that goes on
            EXPECT_EQ(rest.rfind(c.out, 0), 0u) << rest;
        } else {
            EXPECT_EQ(rest, c.out);
        }
        // For the unwritable output file, the console ends with the same error text the log holds.
        if (c.exitCode != 0 && c.out == "TypeTable") {
            EXPECT_EQ(rest.substr(rest.size() - c.log.size()), c.log);
        }
        EXPECT_EQ(r.err, c.err);
        // "-" means the run ended before anything was logged, and then no log file is created at
        // all.
        if (c.log == "-") {
            EXPECT_FALSE(fs::exists(dir / "Prunus.log"));
        } else {
            EXPECT_EQ(readFile(dir / "Prunus.log"), c.log);
        }
        // A run that fails must leave no temporary file behind.
        if (c.exitCode != 0) {
            EXPECT_FALSE(fs::exists(dir / "$ersie.tmp"));
        }
    }
}

// The attribute names Class and CLASS differ only in case, so the reader rejects the file with
// exit code 1 before any log exists.
TEST(ReductsProgram, TwoAttributesOfOneNameAreRejectedByTheReader) {
    // Names are unique without regard to case, so the count of 2 in "Too many decision attributes"
    // cannot come from a file (it is checked in memory); the reader's error ends the run first.
    TempDir dir;
    dir.write("d.isf",
              "**ATTRIBUTES\n+ A: (integer)\n+ Class: [BAD, GOOD]\n+ CLASS: [BAD, GOOD]\ndecision: Class\n"
              "**PREFERENCES\nA: gain\nClass: gain\n**EXAMPLES\n1 BAD BAD\n2 GOOD GOOD\n**END\n");
    dir.write("d.apx", kNoBoundaryApx);
    test::RunResult r = run(test::program("reducts"), {"d.isf", "d.apx", "d.rdx", "class"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("Error occured while parsing file d.isf\n(Line ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Description: Attribute name: CLASS already exist.\nReason: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "Prunus.log"));
}

TEST(ReductsProgram, LogAndTemporaryFileThatCannotBeWritten) {
    TempDir dir;
    dir.write("t.isf", kWorkedIsf);
    dir.write("t.apx", kWorkedApx);
    // A folder in the place of the temporary file makes it impossible to open. The run ends with
    // 1011, which arrives as 243.
    fs::create_directory(dir / "$ersie.tmp");
    test::RunResult r = run(test::program("reducts"), {"t.isf", "t.apx", "t.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 1011 % 256);
    EXPECT_NE(r.out.find("\nPrunus: Error: Can't open the temporary file\n\n"), std::string::npos);
    EXPECT_EQ(readFile(dir / "Prunus.log"), "Prunus: Error: Can't open the temporary file\n\n");
    EXPECT_TRUE(fs::exists(dir / "t.rdx"));  // written before the failure, and left

    fs::remove(dir / "$ersie.tmp");
    fs::remove(dir / "Prunus.log");
    // A folder in the place of the log file: the result message still reaches the console,
    // followed by the log's own failure to open its file.
    fs::create_directory(dir / "Prunus.log");
    r = run(test::program("reducts"), {"t.isf", "t.apx", "t.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 1011 % 256);
    const std::string tail =
        "Prunus: Information: Result 1 reduct\n\nPrunus: Error: Can't open the Prunus.log file\n\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(SelfBoundaryProgram, FindsItsOwnLowerApproximationObjects) {
    TempDir dir;
    // 3 (A1 = 2, BAD) dominates 2 (A1 = 2, GOOD): both are boundary objects, 1 is kept.
    dir.write("t.isf", kWorkedIsf);
    // The self-boundary program takes three arguments, with no APX file. Its console adds the
    // identified lower-approximation objects, numbered, before the tolerance table.
    test::RunResult r = run(test::program("reducts-selfboundary"), {"t.isf", "t.rdx", "class"}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(masked(r.out),
              "Tessel Reducts module version \n"
              "TypeTable: (C - continuous, D - discrete)\nD    \n"
              "PrefTable (C - criterion, A - attribute):\nC    \n"
              "Identifying lower-approximation objects\n#1 \nIdentified: 1 lower-approximation objects\n\n"
              "ToleranceTable:\n0.00 \n\n"
              "Creating weak dominance table via card list\n\n\n\nCreated : 1 weak dominance elements\n\n"
              "Absorbing table\n\n\n\nAbsorbed to 1 elements\n\n"
              "Finding reducts using Fast Prime Implicant\n\n\n\n"
              "Prunus: Information: Result 1 reduct\n\n");
    EXPECT_EQ(masked(readFile(dir / "t.rdx")), "Core:\t{A1}\n\nReducts of \n\n1:\t{A1}\n");

    // Four arguments are rejected with this program's own syntax text.
    r = run(test::program("reducts-selfboundary"), {"t.isf", "t.apx", "t.rdx", "CLASS"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "Invalid number of command line parameters\nSyntax: reducts input output decision\n"
              "Calculates reducts for isf file 'input' with decision attribute 'decision'\n"
              "and writes output to file 'output'\n");
}

}  // namespace
}  // namespace tessel::reducts
