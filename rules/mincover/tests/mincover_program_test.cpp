// mincover run as the front-end runs it: command-line checks, console text, exit codes and whole
// rule files of small tables whose rules were worked out by hand.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/rule_program.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::run;

using test::fiveExamplesIsf;

const std::string& kBack = test::kProgressBack;

std::string rlsHead(const std::string& input, const std::string& isf) {
    return "[FILEINFO]\nInput: " + input + "\nTime: 0 s\nRem1: Minimal cover rules of " + isf + ".\n\n";
}

struct MincoverProgram : test::RuleProgramFolder {
    MincoverProgram() : RuleProgramFolder("mincover", "Minimal Cover Rules") {}
    test::RunResult mincover(const std::vector<std::string>& args) const { return runProgram(args); }
};

TEST_F(MincoverProgram, CommandLineChecksInOrder) {
    const auto& [count, type, need, range, extra, ext] = test::RuleCommandLineMessages();
    expectRefused({
        {{}, count},
        {{"t.isf", "t.apx"}, count},
        {{"t.isf", "t.apx", "certain", "1", "x"}, count},
        {{"t.ISF", "t.apx", "sure", "1"}, type},
        {{"t.isf", "t.apx", "possibly"}, type},
        {{"t.ISF", "t.apx", "certain"}, need},
        {{"t.isf", "t.apx", "certain", "0"}, range},
        {{"t.isf", "t.apx", "certain", "1.5"}, range},
        {{"t.isf", "t.apx", "certain", "0.8x"}, range},
        {{"t.isf", "t.apx", "certain", "abc"}, range},
        {{"t.isf", "t.apx", "certain", "-0.5"}, range},
        {{"t.isf", "t.apx", "certain", "0.5 "}, range},
        {{"t.isf", "t.apx", "certain", "1e"}, range},
        {{"t.isf", "t.apx", "certain", "2e-0"}, range},
        {{"t.isf", "t.apx", "certain", "inf"}, range},
        {{"t.isf", "t.apx", "certain", "0x0.8"}, range},
        {{"t.isf", "t.apx", "certain", ""}, range},
        {{"t.ISF", "t.apx", "possible", "1"}, extra},
        {{"t.ISF", "t.apx", "certain", "1"}, ext},
        {{"t.txt", "t.apx", "Possible"}, ext},
    });
    EXPECT_FALSE(fs::exists(dir / "t.rls"));
    // Accepted forms: rule types in any letter case, a level of exactly 1, a bare fraction, an
    // exponent, a sign and leading blanks.
    for (std::vector<std::string> args : {std::vector<std::string>{"t.isf", "t.apx", "CERTAIN", "1"},
                                          {"t.isf", "t.apx", "Possible"},
                                          {"t.isf", "t.apx", "certain", "0.5"},
                                          {"t.isf", "t.apx", "certain", "1."},
                                          {"t.isf", "t.apx", "certain", ".75"},
                                          {"t.isf", "t.apx", "certain", "8e-1"},
                                          {"t.isf", "t.apx", "certain", "+1E0"},
                                          {"t.isf", "t.apx", "certain", " 0.5"}}) {
        EXPECT_EQ(mincover(args).exitCode, 0) << args[2] << (args.size() > 3 ? args[3] : "");
    }
}

// Worked by hand: at least GOOD takes x2 >= 3 (the later of two full ties), then x1 >= 3, then
// x2 >= 2 & x1 >= 2, one example at a time (0, 34, 67, 100 per cent).
TEST_F(MincoverProgram, HandWorkedRulesAndProgress) {
    test::RunResult r = mincover({"t.isf", "t.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, banner +
                         "Finding rules for union at most BAD: [  0% examples analyzed]" + kBack +
                         "[ 50% examples analyzed]" + kBack + "[100% examples analyzed]\n"
                         "Finding rules for union at least GOOD: [  0% examples analyzed]" + kBack +
                         "[ 34% examples analyzed]" + kBack + "[ 67% examples analyzed]" + kBack +
                         "[100% examples analyzed]\n");
    const std::string rules =
        "1: ( x2 <= 2 ) & ( x1 <= 1 )  => ( class <= BAD )\n"
        "2: ( x2 <= 1 ) & ( x1 <= 2 )  => ( class <= BAD )\n"
        "3: ( x2 >= 3 )  => ( class >= GOOD )\n"
        "4: ( x1 >= 3 )  => ( class >= GOOD )\n"
        "5: ( x2 >= 2 ) & ( x1 >= 2 )  => ( class >= GOOD )\n";
    EXPECT_EQ(test::readFile(dir / "t.rls"),
              rlsHead("t.isf  t.apx  certain  1  ", "t.isf") + "[RULES]\n" + rules +
                  "\n[RULESINFO]\n"
                  "1: ( x2 <= 2 ) & ( x1 <= 1 )  => ( class <= BAD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 5\nNegative support: \n\n"
                  "2: ( x2 <= 1 ) & ( x1 <= 2 )  => ( class <= BAD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 4\nNegative support: \n\n"
                  "3: ( x2 >= 3 )  => ( class >= GOOD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 3\nNegative support: \n\n"
                  "4: ( x1 >= 3 )  => ( class >= GOOD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 1\nNegative support: \n\n"
                  "5: ( x2 >= 2 ) & ( x1 >= 2 )  => ( class >= GOOD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 2\nNegative support: \n\n");
}

// x1 has no preference line: it gives no candidates. At least GOOD then takes x2 >= 3, and the
// next rule (x2 >= 1) cannot be improved and is abandoned, which ends the union; at most BAD
// abandons its only rule.
TEST_F(MincoverProgram, UnsetPreferenceAndAbandonedRules) {
    dir.write("t.isf", fiveExamplesIsf("zz: gain\nx2: gain\n"));
    test::RunResult r = mincover({"t.isf", "t.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, banner + "Finding rules for union at most BAD: [  0% examples analyzed]" + kBack +
                         "[100% examples analyzed]\nFinding rules for union at least GOOD: [  0% examples analyzed]" +
                         kBack + "[ 34% examples analyzed]" + kBack + "[100% examples analyzed]\n");
    EXPECT_EQ(test::readFile(dir / "t.rls"),
              rlsHead("t.isf  t.apx  certain  1  ", "t.isf") +
                  "[RULES]\n1: ( x2 >= 3 )  => ( class >= GOOD )\n\n[RULESINFO]\n"
                  "1: ( x2 >= 3 )  => ( class >= GOOD )\n"
                  "Confidence: 1\nStrength: 1\nPositive support: 3\nNegative support: \n\n");

    // No attribute gives candidates: every rule is abandoned and the file has no rule.
    dir.write("t.isf", fiveExamplesIsf("zz: gain\nzz: gain\n"));
    r = mincover({"t.isf", "t.apx", "possible"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(test::readFile(dir / "t.rls"),
              rlsHead("t.isf  t.apx  possible  ", "t.isf") + "[RULES]\n\n[RULESINFO]\n");
}

// The first rule for GOOD is y >= 5; the second starts as x >= 5 from the one example left and is
// relaxed to x >= 3, the value of a reference example it excluded, as it stays consistent.
TEST_F(MincoverProgram, RelaxLowersThresholds) {
    dir.write("r.isf",
              "**ATTRIBUTES\n+ x: (continuous)\n+ y: (integer)\n+ c: [B, G]\ndecision: c\n"
              "**PREFERENCES\nx: gain\ny: gain\nc: gain\n"
              "**EXAMPLES\n5 1 G\n3 5 G\n2 2 B\n1 1 B\n1 5 G\n1 6 G\n**END\n");
    dir.write("r.apx",
              "[Cumulated decision classes]\nAt most B\n3 4 \n\nAt least G\n1 2 5 6 \n\n[Approximations]\n"
              "At most B\nLower Approximation\n3 4 \nUpper Approximation\n3 4 \nBoundary\n\n\n"
              "At least G\nLower Approximation\n1 2 5 6 \nUpper Approximation\n1 2 5 6 \nBoundary\n\n\n");
    test::RunResult r = mincover({"r.isf", "r.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string rls = test::readFile(dir / "r.rls");
    EXPECT_NE(rls.find("[RULES]\n"
                       "1: ( y <= 2 ) & ( x <= 2 )  => ( c <= B )\n"
                       "2: ( y >= 5 )  => ( c >= G )\n"
                       "3: ( x >= 3 )  => ( c >= G )\n\n"),
              std::string::npos)
        << rls;
    EXPECT_NE(rls.find("3: ( x >= 3 )  => ( c >= G )\nConfidence: 1\nStrength: 2\nPositive support: 1, 2\n"),
              std::string::npos);
}

// A union with an empty lower approximation is still processed for certain rules (its progress
// line shows, it gets no rule); one whose two approximations are empty is skipped.
TEST_F(MincoverProgram, EmptyApproximations) {
    dir.write("t.apx",
              "[Cumulated decision classes]\nAt most BAD\n4 5 \n\nAt least GOOD\n1 2 3 \n\n[Approximations]\n"
              "At most BAD\nLower Approximation\n\nUpper Approximation\n\nBoundary\n\n\n"
              "At least GOOD\nLower Approximation\n\nUpper Approximation\n1 2 3 \nBoundary\n1 2 3 \n\n");
    test::RunResult r = mincover({"t.isf", "t.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out, banner + "Finding rules for union at least GOOD: [  0% examples analyzed]\n");
    EXPECT_EQ(test::readFile(dir / "t.rls"),
              rlsHead("t.isf  t.apx  certain  1  ", "t.isf") + "[RULES]\n\n[RULESINFO]\n");
    // Possible rules come from the upper approximation.
    r = mincover({"t.isf", "t.apx", "possible"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(test::readFile(dir / "t.rls").find("[RULES]\n1: ( x2 >= 3 )  => ( class >= GOOD )\n"), std::string::npos);
}

TEST_F(MincoverProgram, ReadingAndWritingFailures) {
    expectReadFailures();

    // No active decision attribute.
    std::string isf = fiveExamplesIsf();
    isf.replace(isf.find("+ class"), 1, "-");
    dir.write("n.isf", isf);
    test::RunResult r = mincover({"n.isf", "t.apx", "possible"});
    EXPECT_EQ(r.exitCode, 888 % 256);
    EXPECT_EQ(r.out, banner + "Error: There is no active decision attribute in file: n.isf\n");

    // The output name cannot be created.
    fs::create_directory(dir / "t.rls");
    r = mincover({"t.isf", "t.apx", "possible"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.ends_with("Could not open output file for writing.\n")) << r.out;
}

TEST_F(MincoverProgram, OutputNameReplacesTheLastIsf) {
    dir.write("a.isf.isf.v2", fiveExamplesIsf());
    test::RunResult r = mincover({"a.isf.isf.v2", "t.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::string rls = test::readFile(dir / "a.isf.rls.v2");
    EXPECT_EQ(rls.substr(0, rls.find("[RULES]")), rlsHead("a.isf.isf.v2  t.apx  certain  1  ", "a.isf.isf.v2"));
}

}  // namespace
}  // namespace tessel
