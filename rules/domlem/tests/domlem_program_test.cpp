// domlem run as a user or the front-end runs it: command-line checks, console text, a whole rule
// file worked out by hand, failures; and its rule files read by the classifier, classifier-simple
// and the filter unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "testsupport/rule_program.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::run;

const std::string& kBack = test::kProgressBack;

std::string rlsHead(const std::string& input, const std::string& isf) {
    return "[FILEINFO]\nInput: " + input + "\nTime: 0 s\nRem1: Sequential covering rules of " + isf + ".\n\n";
}

struct DomlemProgram : test::RuleProgramFolder {
    DomlemProgram() : RuleProgramFolder("domlem", "DomLem Rules") {}
    test::RunResult domlem(const std::vector<std::string>& args) const { return runProgram(args); }
};

TEST_F(DomlemProgram, CommandLineChecksInOrder) {
    const auto& [count, type, need, range, extra, ext] = test::RuleCommandLineMessages();
    expectRefused({
        {{}, count},
        {{"t.isf", "t.apx", "certain", "1", "x"}, count},
        {{"t.ISF", "t.apx", "sure", "1"}, type},
        {{"t.ISF", "t.apx", "certain"}, need},
        {{"t.isf", "t.apx", "certain", "0"}, range},
        {{"t.isf", "t.apx", "certain", "1.5"}, range},
        {{"t.isf", "t.apx", "certain", "0.8x"}, range},
        {{"t.ISF", "t.apx", "possible", "1"}, extra},
        {{"t.ISF", "t.apx", "certain", "1"}, ext},
    });
    EXPECT_FALSE(fs::exists(dir / "t.rls"));
    for (std::vector<std::string> args : {std::vector<std::string>{"t.isf", "t.apx", "CERTAIN", "1"},
                                          {"t.isf", "t.apx", "Possible"},
                                          {"t.isf", "t.apx", "certain", ".75"}})
        EXPECT_EQ(domlem(args).exitCode, 0) << args[2];
}

// Worked by hand. At most BAD: every first condition has consistency 1/2, x1 <= 2 keeps both
// examples of P (2 of 4 covered); x2 <= 1 then makes the rule consistent (built in two steps, and
// neither condition is enough alone). Example 5: x1 <= 1 (1/2, first of a tie) and x2 <= 2.
// At least GOOD: x1 >= 3 and x2 >= 3 are consistent at once; example 2 needs x1 >= 2 & x2 >= 2.
TEST_F(DomlemProgram, HandWorkedRulesAndProgress) {
    test::RunResult r = domlem({"t.isf", "t.apx", "certain", "1"});
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, banner +
                         "Finding rules for union at most BAD: [  0% examples analyzed]" + kBack +
                         "[ 50% examples analyzed]" + kBack + "[100% examples analyzed]\n"
                         "Finding rules for union at least GOOD: [  0% examples analyzed]" + kBack +
                         "[ 34% examples analyzed]" + kBack + "[ 67% examples analyzed]" + kBack +
                         "[100% examples analyzed]\n");
    const std::string r1 = "( x1 <= 2 ) & ( x2 <= 1 )  => ( class <= BAD )\n";
    const std::string r2 = "( x1 <= 1 ) & ( x2 <= 2 )  => ( class <= BAD )\n";
    const std::string r3 = "( x1 >= 3 )  => ( class >= GOOD )\n";
    const std::string r4 = "( x2 >= 3 )  => ( class >= GOOD )\n";
    const std::string r5 = "( x1 >= 2 ) & ( x2 >= 2 )  => ( class >= GOOD )\n";
    auto info = [](const char* positive) {
        return std::string("Confidence: 1\nStrength: 1\nPositive support: ") + positive + "\nNegative support: \n\n";
    };
    EXPECT_EQ(test::readFile(dir / "t.rls"),
              rlsHead("t.isf  t.apx  certain  1  ", "t.isf") + "[RULES]\n1: " + r1 + "2: " + r2 + "3: " + r3 +
                  "4: " + r4 + "5: " + r5 + "\n[RULESINFO]\n1: " + r1 + info("4") + "2: " + r2 + info("5") +
                  "3: " + r3 + info("1") + "4: " + r4 + info("3") + "5: " + r5 + info("2"));
}

TEST_F(DomlemProgram, ReadingAndWritingFailures) {
    expectReadFailures();
    fs::create_directory(dir / "t.rls");
    test::RunResult r = domlem({"t.isf", "t.apx", "possible"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.ends_with("Could not open output file for writing.\n")) << r.out;
}

// The rules of a real table, made in a folder with blanks and dots in its name, go unchanged to the
// classifier, classifier-simple and the filter.
TEST(DomlemRuleFiles, ReadByTheClassifiersAndTheFilter) {
    const fs::path windsor = test::sharedData() / "windsor.isf";
    if (!fs::exists(windsor)) GTEST_SKIP() << "no real tables";
    test::TempDir tmp;
    const fs::path dir = tmp / "a folder.v2";
    fs::create_directories(dir);
    fs::copy_file(windsor, dir / "w.isf");
    ASSERT_EQ(run(test::program("approx"), {"w.isf", "-l", "0.8"}, dir).exitCode, 0);
    test::RunResult r = run(test::program("domlem"), {"w.isf", "w.apx", "certain", "0.8"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const std::string rls = test::readFile(dir / "w.rls");
    const size_t rules = static_cast<size_t>(std::count(rls.begin(), rls.end(), '\n'));
    ASSERT_GT(rules, 20u);

    for (const char* classifier : {"classifier", "classifier-simple"}) {
        r = run(test::program(classifier), {"w.isf", "w.rls", "w.isf"}, dir);
        EXPECT_EQ(r.exitCode, 1) << classifier << r.out << r.err;
        const std::string cls = test::readFile(dir / "w.cls");
        // One decision line per example, each a single class name.
        size_t decisions = 0;
        for (size_t at = cls.find("Decision: "); at != std::string::npos; at = cls.find("Decision: ", at + 1)) {
            ++decisions;
            EXPECT_NE(cls[at + 10], '<');
            EXPECT_NE(cls[at + 10], '>');
        }
        EXPECT_EQ(decisions, 546u) << classifier;
    }
    r = run(test::program("filter"), {"w.rls", "2", "10000", "0.9", "1", "1", "3", "-o", "f.rls"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(test::readFile(dir / "f.rls").find("[RULES]\n1: "), std::string::npos);
}

}  // namespace
}  // namespace tessel
