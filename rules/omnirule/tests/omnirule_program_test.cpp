// The omnirule program as the front-end runs it: hand-checked rules on a small inconsistent table,
// the command-line checks in their order, rejected input files, the progress bar and the rule file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "rules/omnirule/omnirule_apx_reader.h"
#include "rules/omnirule/omnirule_induction.h"
#include "rules/omnirule/omnirule_run.h"
#include "testsupport/apx_fixtures.h"
#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// Every expected failure uses this code, and each failing case also checks that no t.rls was left
// behind.
constexpr int kFailed = 255;  // exit code -1 as the system reports it
// A successful run of the program exits with this same 1, not 0, so all success checks compare
// against this constant.
constexpr int kSucceeded = 1; // the APX reader's result

// The temporary directory is the working directory, so relative names such as t.isf, t.rls and
// cmd_out.tmp resolve inside it.
RunResult omnirule(const TempDir& dir, const std::vector<std::string>& args) {
    return run(program("omnirule"), args, dir.path());
}

// Standard output without the banner line.
std::string afterBanner(const std::string& out) {
    // rfind with start position 0 can only match at the very beginning, so the check fails unless
    // the output starts with the banner.
    const std::string banner = "Tessel Omnirule module ";
    EXPECT_EQ(out.rfind(banner, 0), 0u) << out;
    size_t eol = out.find('\n');
    // Without any line break the result is empty, so a bare banner compares as no output at all.
    return eol == std::string::npos ? std::string() : out.substr(eol + 1);
}

// The lines of the [RULES] section.
std::string rulesSection(const std::string& rls) {
    // The section text starts after the 8 characters of "[RULES]\n" and stops at the newline just
    // before "[RULESINFO]". With no rules the file holds "[RULES]\n\n[RULESINFO]", so both
    // positions coincide and the result is empty, as the zero-rule cases expect.
    size_t begin = rls.find("[RULES]\n");
    size_t end = rls.find("\n[RULESINFO]");
    // This marker cannot equal any expected rules text, so a file missing either header fails with
    // a readable message.
    if (begin == std::string::npos || end == std::string::npos) return "(no rules section)";
    return rls.substr(begin + 8, end - begin - 8);
}

// Writes the two inputs every program test reads, under the names the command lines use.
void writeInconsistent(const TempDir& dir) {
    dir.write("t.isf", kInconsistentIsf);
    dir.write("t.apx", kInconsistentApx);
}

// The APX text is read from memory. Three examples are enough because the expected positions are
// 0-based and run from 0 to 2. The last argument names the scratch file the reader writes into the
// temporary directory.
TEST(OmniruleApxReader, FillsUnionsByPositionAndClasses) {
    TempDir dir;
    ExampleList examples;
    examples.examples.resize(3);
    UnionList unions;
    std::vector<DecisionClassRecord> classes;
    std::string text = kSmallApx;
    // fmemopen reads the local copy in place, so text must stay alive until fclose; data() on a
    // non-const string gives the writable buffer fmemopen takes.
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    ASSERT_EQ(readOmniruleApproximations(in, examples, unions, classes, (dir / "output.tmp").c_str()), 1);
    std::fclose(in);
    // Unions come back in the order of the file's blocks. For BAD, boundary {1, 2} is upper {0, 1,
    // 2} minus lower {0}.
    ASSERT_EQ(unions.size(), 2u);
    EXPECT_EQ(unions[0].name, "BAD");
    EXPECT_EQ(unions[0].direction, UnionDirection::Downward);
    EXPECT_EQ(unions[0].members, (std::vector<int>{0, 2}));
    EXPECT_EQ(unions[0].lower, (std::vector<int>{0}));
    EXPECT_EQ(unions[0].upper, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(unions[0].boundary, (std::vector<int>{1, 2}));
    EXPECT_EQ(unions[1].name, "GOOD");
    EXPECT_EQ(unions[1].direction, UnionDirection::Upward);
    EXPECT_EQ(unions[1].members, (std::vector<int>{1}));
    EXPECT_TRUE(unions[1].lower.empty());
    EXPECT_EQ(unions[1].upper, (std::vector<int>{1, 2}));
    // Decision classes form a separate list with their own members, apart from the unions.
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, "BAD");
    EXPECT_EQ(classes[0].members, (std::vector<int>{0, 2}));
    EXPECT_EQ(classes[1].name, "GOOD");
}

TEST(OmniruleProgram, LengthOneAndTwoGiveExactlyTheMinimalRules) {
    TempDir dir;
    writeInconsistent(dir);
    // Length 1: the only consistent single conditions. Length 2 adds A >= 3 & B >= 2 (covering 4 and 7),
    // which neither of its conditions is alone; every other pair contains a consistent single condition.
    struct Case {
        // Only the words after the two file names; the loop prepends t.isf and t.apx.
        std::vector<std::string> args;
        // The exact [RULES] section as rulesSection extracts it; an empty string means no rules.
        std::string rules;
    };
    // The model word is accepted in all capitals or all lower case here, while "Drsa" is rejected
    // in the command-line test.
    const std::vector<Case> cases = {
        {{"DRSA", "certain", "1", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 3 ) => ( CLASS >= good )\n"},
        {{"DRSA", "certain", "2", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 3 ) => ( CLASS >= good )\n"
         "3: ( A >= 3 ) & ( B >= 2 ) => ( CLASS >= good )\n"},
        // Longer rules would only repeat these with more conditions.
        {{"DRSA", "certain", "5", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 3 ) => ( CLASS >= good )\n"
         "3: ( A >= 3 ) & ( B >= 2 ) => ( CLASS >= good )\n"},
        // From the upper approximations: B >= 3 is dominated by B >= 2, which covers no example outside.
        {{"drsa", "possible", "1", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 2 ) => ( CLASS >= good )\n"},
        // Minimal strength trunc(4 x 75 / 100) = 3: only B <= 1 covers three examples of its union.
        {{"DRSA", "certain", "2", "75"}, "1: ( B <= 1 ) => ( CLASS <= bad )\n"},
        {{"DRSA", "certain", "2", "100"}, ""},
        {{"DRSA", "certain", "0", "0"}, ""},
        // Confidence 4/5 reaches the level 0.8 exactly.
        {{"VCDRSA", "-l", "0.8", "1", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 2 ) => ( CLASS >= good )\n"
         "3: ( B >= 3 ) => ( CLASS >= good )\n"},
        {{"vcdrsa", "-l", "0.81", "1", "0"},
         "1: ( B <= 1 ) => ( CLASS <= bad )\n"
         "2: ( B >= 3 ) => ( CLASS >= good )\n"},
    };
    // All cases share one directory. Removing t.rls first stops a run that writes nothing from
    // passing on the previous case's file.
    for (const Case& c : cases) {
        std::vector<std::string> args{"t.isf", "t.apx"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        fs::remove(dir / "t.rls");
        RunResult r = omnirule(dir, args);
        // Labels a case by the model and the next two words; for VCDRSA these are "-l" and the
        // level.
        std::string what = args[2] + " " + args[3] + " " + args[4];
        EXPECT_EQ(r.exitCode, kSucceeded) << what << r.out << r.err;
        EXPECT_EQ(rulesSection(readFile(dir / "t.rls")), c.rules) << what;
    }
}

// Compares the complete rule file for one VC-DRSA run, including supports and measures.
TEST(OmniruleProgram, WritesTheWholeRuleFile) {
    TempDir dir;
    writeInconsistent(dir);
    RunResult r = omnirule(dir, {"t.isf", "t.apx", "VCDRSA", "-l", "0.8", "2", "0"});
    ASSERT_EQ(r.exitCode, kSucceeded) << r.err;
    // Time and Rem1 are cut down to their labels so the comparison does not depend on their
    // contents; Rem1's text is checked on its own below.
    std::string rls = maskLines(maskLines(readFile(dir / "t.rls"), "Time: "), "Rem1: ");
    // VC-DRSA measures use the union itself: B >= 2 covers example 5 outside it. A >= 3 & B >= 2 stays
    // beside the more general B >= 2 because its confidence is higher. Positive supports run from the
    // last member of the union back to the first.
    EXPECT_EQ(rls,
              "[FILEINFO]\n"
              "Input: t.isf t.apx VCDRSA -l 0.8 2 0 \n"
              "Time: \n"
              "Rem1: \n"
              "\n"
              "[RULES]\n"
              "1: ( B <= 1 ) => ( CLASS <= bad )\n"
              "2: ( B >= 2 ) => ( CLASS >= good )\n"
              "3: ( B >= 3 ) => ( CLASS >= good )\n"
              "4: ( A >= 3 ) & ( B >= 2 ) => ( CLASS >= good )\n"
              "\n"
              "[RULESINFO]\n"
              "1: ( B <= 1 ) => ( CLASS <= bad )\n"
              "Confidence: 1\n"
              "Strength: 3\n"
              "Positive support: 8, 2, 1\n"
              "Negative support: \n"
              "\n"
              "2: ( B >= 2 ) => ( CLASS >= good )\n"
              "Confidence: 0.8\n"
              "Strength: 4\n"
              "Positive support: 7, 6, 4, 3\n"
              "Negative support: 5\n"
              "\n"
              "3: ( B >= 3 ) => ( CLASS >= good )\n"
              "Confidence: 1\n"
              "Strength: 2\n"
              "Positive support: 7, 3\n"
              "Negative support: \n"
              "\n"
              "4: ( A >= 3 ) & ( B >= 2 ) => ( CLASS >= good )\n"
              "Confidence: 1\n"
              "Strength: 2\n"
              "Positive support: 7, 4\n"
              "Negative support: \n"
              "\n");
    // Only the start of Rem1 is fixed; anything after the module name is left unchecked.
    EXPECT_NE(readFile(dir / "t.rls").find("Rem1: File generated by Tessel Omnirule module "), std::string::npos);
}

// Skipped when approx is absent. approx exits with 0, unlike omnirule, and writes t.apx next to
// t.isf. The expected rules are those of the hand-written APX case with the same settings.
TEST(OmniruleProgram, ReadsWhatApproxWrites) {
    if (!fs::exists(program("approx"))) GTEST_SKIP() << "approx is not built";
    TempDir dir;
    dir.write("t.isf", kInconsistentIsf);
    ASSERT_EQ(run(program("approx"), {"t.isf", "-l", "1"}, dir.path()).exitCode, 0);
    RunResult r = omnirule(dir, {"t.isf", "t.apx", "DRSA", "certain", "2", "0"});
    EXPECT_EQ(r.exitCode, kSucceeded) << r.err;
    EXPECT_EQ(rulesSection(readFile(dir / "t.rls")),
              "1: ( B <= 1 ) => ( CLASS <= bad )\n"
              "2: ( B >= 3 ) => ( CLASS >= good )\n"
              "3: ( A >= 3 ) & ( B >= 2 ) => ( CLASS >= good )\n");
}

// The rejected lines of the table name the checks in the order the program makes them: model,
// consistency level, rule type, length, strength, then the ISF and APX files. File errors
// therefore appear only once the arguments are complete.
TEST(OmniruleProgram, CommandLineChecksInTheirOrder) {
    const std::string usage =
        "Usage: \nomnirule \nfile.isf file.apx \n"
        "  VCDRSA -l consistency_level maximal_length strength_in_percents   |\n"
        "  DRSA \n    certain | possible\n    maximal_length strength_in_percents\n";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Compared only for failing runs, because a success prints progress bars after the banner.
        std::string out;           // after the banner
        // "-" means the file must not exist; an empty string means it exists and is empty.
        std::string setAside;      // cmd_out.tmp ("-": not written)
    };
    // With fewer than two arguments the usage text is printed, the exit code is 0 and nothing is
    // set aside. "2.5" shows that a length must be an integer.
    const std::vector<Case> cases = {
        {{}, 0, usage, "-"},
        {{"t.isf"}, 0, usage, "-"},
        {{"t.isf", "t.apx"}, kFailed, "Model type (DRSA or VCDRSA) must be specified.\n", ""},
        {{"t.isf", "t.apx", "Drsa", "certain", "2", "5"}, kFailed, "Model type (DRSA or VCDRSA) must be specified.\n",
         "Drsa\ncertain\n2\n5\n"},
        {{"t.isf", "t.apx", "VCDRSA", "-l"}, kFailed, "Syntax error in command line\n", ""},
        {{"t.isf", "t.apx", "VCDRSA", "-l", "high"}, kFailed, "Syntax error in command line\n", "high\n"},
        // Lines between "-l" and its number are set aside.
        {{"t.isf", "t.apx", "VCDRSA", "-l", "high", "0.8"}, kFailed, "Maximal rule length must be specified.\n",
         "high\n"},
        {{"t.isf", "t.apx", "VCDRSA", "2", "5"}, kFailed,
         "Value of consistency level must be specified: \n    -l consistency_level\n", "2\n5\n"},
        {{"t.isf", "t.apx", "DRSA", "2", "5"}, kFailed, "Rule type (certain or possible) must be specified.\n",
         "2\n5\n"},
        {{"t.isf", "t.apx", "DRSA", "Certain", "2", "5"}, kFailed, "Rule type (certain or possible) must be specified.\n",
         "Certain\n2\n5\n"},
        {{"t.isf", "t.apx", "DRSA", "certain"}, kFailed, "Maximal rule length must be specified.\n", ""},
        {{"t.isf", "t.apx", "DRSA", "certain", "2.5"}, kFailed, "Maximal rule length must be specified.\n", "2.5\n"},
        {{"t.isf", "t.apx", "DRSA", "certain", "2"}, kFailed, "Minimal rule strength must be specified.\n", ""},
        {{"none.isf", "t.apx", "DRSA", "certain", "2", "5"}, kFailed, "Cannot open ISF file\n", ""},
        {{"t.isf", "none.apx", "DRSA", "certain", "2", "5"}, kFailed, "Cannot open APX file\n", ""},
        // A name with a blank or two points is no file name: it is set aside and the next line is taken.
        {{"my t.isf", "t.apx", "DRSA", "certain", "2", "5"}, kFailed, "Model type (DRSA or VCDRSA) must be specified.\n",
         "my t.isf\ncertain\n2\n5\n"},
        {{"t.v1.isf", "t.apx", "DRSA", "certain", "2", "5"}, kFailed, "Model type (DRSA or VCDRSA) must be specified.\n",
         "t.v1.isf\ncertain\n2\n5\n"},
        // No range is checked; a further number replaces the strength.
        {{"t.isf", "t.apx", "VCDRSA", "-l", "7", "1", "0", "100", "0"}, kSucceeded, "", ""},
    };
    // Each case gets a fresh directory, so scratch files from one case cannot satisfy the next.
    for (const Case& c : cases) {
        TempDir dir;
        writeInconsistent(dir);
        RunResult r = omnirule(dir, c.args);
        std::string what;
        for (const std::string& a : c.args) what += a + " ";
        EXPECT_EQ(r.exitCode, c.exitCode) << what;
        // On success only the rule file's existence is checked; its rules are covered by other
        // tests.
        if (c.exitCode == kSucceeded) {
            EXPECT_TRUE(fs::exists(dir / "t.rls")) << what;
        } else {
            EXPECT_EQ(afterBanner(r.out), c.out) << what;
            EXPECT_FALSE(fs::exists(dir / "t.rls")) << what;
        }
        if (c.setAside == "-") {
            EXPECT_FALSE(fs::exists(dir / "cmd_out.tmp")) << what;
        } else {
            // Set-aside lines are the words skipped while parsing. In "-l high 0.8", "high" is
            // skipped and 0.8 becomes the level, so the length is missing.
            EXPECT_EQ(readFile(dir / "cmd_out.tmp"), c.setAside) << what;
            std::string lines;
            for (const std::string& a : c.args) lines += a + "\n";
            // Whenever cmd_out.tmp is written, cmd_in.tmp holds every argument on a line of its
            // own, the skipped ones included.
            EXPECT_EQ(readFile(dir / "cmd_in.tmp"), lines) << what;
        }
    }
}

// The rule file is named after t.isf, yet the Input line records every argument, the skipped "t."
// included.
TEST(OmniruleProgram, OutputNameComesFromTheFirstArgument) {
    TempDir dir;
    writeInconsistent(dir);
    // "t." is no file name (nothing after the point): the names come from the next lines.
    RunResult r = omnirule(dir, {"t.", "t.isf", "t.apx", "DRSA", "certain", "1", "0"});
    EXPECT_EQ(r.exitCode, kSucceeded) << r.out << r.err;
    // t.rls, not a name derived from "t.", shows that the skipped word plays no part in naming.
    EXPECT_TRUE(fs::exists(dir / "t.rls"));
    EXPECT_EQ(readFile(dir / "cmd_out.tmp"), "t.\n");
    EXPECT_NE(readFile(dir / "t.rls").find("Input: t. t.isf t.apx DRSA certain 1 0 \n"), std::string::npos);
}

// Each input is corrupted by one edit. The run must then exit with 255, print exactly the given
// message on standard error and write no t.rls.
TEST(OmniruleProgram, RejectedInputFilesWriteNoRules) {
    struct Case {
        const char* what;
        std::string isf, apx;
        // An empty string marks the one case that must succeed.
        std::string err;  // empty: the file is accepted
    };
    // replaced edits a copy, so each case starts from the same fixture text.
    const std::string& isf = kInconsistentIsf;
    const std::string& apx = kInconsistentApx;
    const std::vector<Case> cases = {
        {"example number beyond the table", isf, replaced(apx, "Lower Approximation\n1 2 8 ", "Lower Approximation\n1 2 9 "),
         "Example number 9 does not exist in the ISF file.\n"},
        {"example number 0", isf, replaced(apx, "Class BAD\n1 2", "Class BAD\n0 2"),
         "Example number 0 does not exist in the ISF file.\n"},
        {"more blocks than unions", isf,
         replaced(apx, "[Accuracy of approximation]",
                  "At least GOOD\nLower Approximation\n\nUpper Approximation\n\nBoundary\n\n\n[Accuracy of approximation]"),
         "syntax error\n"},
        {"missing section", isf, replaced(apx, "[Quality of sorting]\n0.750000\n\n", ""), "syntax error\n"},
        // omnirule needs the cones: a file written with "approx -n" stays a syntax error.
        {"file without cones", isf, test::withoutCones(apx, 8), "syntax error\n"},
        // Blocks pair with unions by position and bring their own name: this file is accepted.
        {"union that is no class, its block is", isf,
         replaced(apx, "At least GOOD\n3 4 6 7", "At least EXCELLENT\n3 4 6 7"), ""},
        {"block that is no class", isf, replaced(apx, "At least GOOD\nLower", "At least EXCELLENT\nLower"),
         "Class 'EXCELLENT' of the APX file is not a value of the decision attribute.\n"},
        {"no active decision attribute", replaced(isf, "+ CLASS", "- CLASS"), apx,
         "Error: There is no active decision attribute in file: t.isf\n"},
    };
    // A fresh directory per case, so no rule file from an accepted case is seen by a rejected one.
    for (const Case& c : cases) {
        TempDir dir;
        dir.write("t.isf", c.isf);
        dir.write("t.apx", c.apx);
        RunResult r = omnirule(dir, {"t.isf", "t.apx", "DRSA", "certain", "2", "0"});
        if (c.err.empty()) {
            EXPECT_EQ(r.exitCode, kSucceeded) << c.what << r.err;
            // For the accepted file only the exit code is checked.
            continue;
        }
        EXPECT_EQ(r.exitCode, kFailed) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_FALSE(fs::exists(dir / "t.rls")) << c.what;
    }
}

TEST(OmniruleProgram, AnUnreadableApxFileIsRejected) {
    TempDir dir;
    dir.write("t.isf", kInconsistentIsf);
    // Opening a directory for reading succeeds on Linux, but reading from it fails, so this
    // reaches the read error and not the open error.
    fs::create_directory(dir / "t.apx");  // opens, but cannot be read
    RunResult r = omnirule(dir, {"t.isf", "t.apx", "DRSA", "certain", "2", "0"});
    EXPECT_EQ(r.exitCode, kFailed) << r.out;
    // Only that some message is printed; its wording is not fixed here.
    EXPECT_NE(r.err, "");
    EXPECT_FALSE(fs::exists(dir / "t.rls"));
}

// Length 1 keeps the run short.
TEST(OmniruleProgram, ScratchFileTakesTheSkippedCharactersOfBothPasses) {
    TempDir dir;
    writeInconsistent(dir);
    ASSERT_EQ(omnirule(dir, {"t.isf", "t.apx", "DRSA", "certain", "1", "0"}).exitCode, kSucceeded);
    std::string scratch = readFile(dir / "output.tmp");
    EXPECT_FALSE(scratch.empty());
    // The scratch file must be non-empty and hold nothing but blanks.
    EXPECT_EQ(scratch.find_first_not_of(' '), std::string::npos);
    // An even count is what two passes writing equal numbers of characters would give.
    EXPECT_EQ(scratch.size() % 2, 0u);
}

TEST(OmniruleProgress, BarsAndTheirPercentages) {
    struct Case {
        int percent, step;
        const char* bar;
    };
    const std::vector<Case> cases = {
        {0, 0, "[--------------------] |\r"},  {34, 1, "[******--------------] \\\r"},
        {67, 2, "[*************-------] -\r"}, {100, 3, "[********************] /\r"},
        {50, 4, "[**********----------] |\r"},
    };
    for (const Case& c : cases) EXPECT_EQ(progressBar(c.percent, c.step), c.bar) << c.percent;

    // The share of unions already started: downward unions from the first, upward ones from the last.
    auto percents = [](int downward, int upward) {
        TableHeader header;
        ExampleList examples;
        examples.header = &header;
        UnionList unions;
        std::vector<int> classIndex;
        // Unions without members, downward ones first; class index i keeps them distinct.
        for (int i = 0; i < downward + upward; ++i) {
            ClassUnion u;
            u.direction = i < downward ? UnionDirection::Downward : UnionDirection::Upward;
            unions.push_back(u);
            classIndex.push_back(i);
        }
        std::vector<int> seen;
        // With an empty table no node is joined, so the callback hears exactly one report per
        // union. The share is truncated: for six unions the second report is 100 x 1 / 6 = 16. It
        // never receives 100.
        induceAllRules(header, examples, unions, classIndex, OmniSettings{}, [&](int p) { seen.push_back(p); });
        return seen;
    };
    EXPECT_EQ(percents(1, 1), (std::vector<int>{0, 50}));
    EXPECT_EQ(percents(2, 2), (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(percents(3, 3), (std::vector<int>{0, 16, 33, 50, 66, 83}));
}

// The step advances with every bar printed: two bars at 0 for the first union and its node, two at
// 50 for the second, then the full bar at step 4.
TEST(OmniruleProgress, OneBarBeforeEachUnionAndOnePerJoinedNode) {
    TempDir dir;
    writeInconsistent(dir);
    RunResult r = omnirule(dir, {"t.isf", "t.apx", "DRSA", "certain", "2", "0"});
    // Two unions, each with its level-0 node joined once; then the full bar, with no line break.
    EXPECT_EQ(afterBanner(r.out),
              "[--------------------] |\r"
              "[--------------------] \\\r"
              "[**********----------] -\r"
              "[**********----------] /\r"
              "[********************] |\r");
}

}  // namespace
}  // namespace tessel::test
