// The three classifier programs run as the front-end runs them: files in a working folder,
// console text, exit codes, and the CLS and debug files compared whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::maskLines;
using test::program;
using test::readFile;
using test::run;
using test::TempDir;

const char* const kHeaderPart =
    "**ATTRIBUTES\n"
    "+ a: (continuous)\n"
    "+ b: (continuous)\n"
    "+ c: [red, blue]\n"
    "+ d: [bad, medium, good]\n"
    "decision: d\n"
    "**PREFERENCES\n"
    "a: gain\n"
    "b: cost\n"
    "c: none\n"
    "d: gain\n"
    "**EXAMPLES\n";

// Base examples 1..6: two per class, a = 1..6, b = 5..0, c alternating red/blue.
const std::string kBase = std::string(kHeaderPart) +
                          "1 5.0 red bad\n"
                          "2 4.0 blue bad\n"
                          "3 3.0 red medium\n"
                          "4 2.0 blue medium\n"
                          "5 1.0 red good\n"
                          "6 0.0 blue good\n"
                          "**END\n";

// Premise covers over the base (example numbers) and conclusions:
//   R1 {5,6}      at least good (class 2)       conclusion cover {5,6}
//   R2 {3,4,5,6}  at least medium (class 1)     conclusion cover {3,4,5,6}
//   R3 {1,2}      at most bad (class 0)         conclusion cover {1,2}
//   R4 {4,6}      = medium (class 1)            conclusion cover {3,4}
//   R5 {2,4,6}    at least "excellent": not a class of d, value -1, so its union holds every class;
//                 conclusion cover: d >= -1, all six
//   R6 {1,2}      at most medium (class 1)      conclusion cover {1,2,3,4}
const std::string kRules =
    "[FILEINFO]\n"
    "Input: base.isf base.apx certain 1  \n"
    "Time: 0 s\n"
    "Rem1: Minimal cover rules of base.isf.\n"
    "\n"
    "[RULES]\n"
    "1: ( a >= 5 )  => ( d >= good )\n"
    "2: ( a >= 3 ) & ( b <= 3 )  => ( d >= medium )\n"
    "3: ( a <= 2 )  => ( d <= bad )\n"
    "4: ( c = blue ) & ( a >= 4 )  => ( d = medium )\n"
    "5: ( C = Blue ) & ( b >= 0 )  => ( D >= excellent )\n"
    "6: ( a <= 3 ) & ( b >= 4 )  => ( d <= medium )\n"
    "\n"
    "[RULESINFO]\n"
    "1: ( a >= 5 )  => ( d >= good )\n"
    "Confidence: 1\n"
    "Strength: 2\n"
    "Positive support: 5, 6\n"
    "Negative support: \n"
    "\n";

const std::string kTest = std::string(kHeaderPart) +
                          "4 2.5 blue medium\n"
                          "3 3.5 blue bad\n"
                          "5 1.5 red good\n"
                          "4.5 3.5 red good\n"
                          "**END\n";

std::string masked(const std::string& cls) {
    return maskLines(maskLines(cls, "Date: "), "Tessel Classifier module version ");
}

const std::string kClsHeader =
    "[FILEINFO]\n"
    "Tessel Classifier module version \n"
    "Date: \n"
    "Input: base.isf rules.rls test.isf \n"
    "\n"
    "[CLASSIFICATION]\n";

// Hand computation. Classes bad 0, medium 1, good 2; class members {1,2}, {3,4}, {5,6}.
//
// Test 1 (a 4, b 2.5, blue, medium): covered by R2, R4, R5 (R1, R3, R6 fail on ">="/"<=": no marks).
//   bad:    P {R5}, N {R2} (at least 1 > 0); R4 (= medium) is in neither.
//           C = {2,4,6}&{1,2} = {2} -> 1; cp = 3, cd = 2, G = 6; A = {3,4,5,6}&{3,4,5,6} -> 4;
//           cu = 4, cn = 4, V = 16; score 1/6 - 16/16 = -0.833333
//   medium: P {R2,R4,R5}, N {}; premises {2,3,4,5,6}; C = {3,4} -> 2; G = 5*2 = 10; 4/10 = 0.4
//   good:   P {R2,R5}, N {}; premises {2,3,4,5,6}; C = {5,6} -> 2; G = 10; 0.4
//   medium and good tie at 0.4: the lower class, medium, wins (correct).
// Test 2 (a 3, b 3.5, blue, bad): covered by R5 alone (the class name the table lacks).
//   every class: P {R5}, C = one of {2,4,6}, G = 3*2 = 6, score 1/6 = 0.166667; three-way tie -> bad
//   (correct).
// Test 3 (a 5, b 1.5, red, good): covered by R1, R2; R4 and R5 fail first on "c = blue": marks [4] [5].
//   bad:    no covering rule suggests it: -1.7e308, no trace.
//   medium: P {R2}, N {R1}; C = {3,4} -> 2, G = 4*2 = 8; A = {5,6} -> 2, V = 2*2 = 4; 4/8 - 4/4 = -0.5
//   good:   P {R1,R2}; premises {3,4,5,6}; C = {5,6} -> 2, G = 8; 0.5 -> good (correct).
// Test 4 (a 4.5, b 3.5, red, good): no rule covers it; marks [4] [5] (first failing "c = blue").
//   Class statistics: every class has two members one apart on a and b, so
//   scale = 2*sqrt(0.25+0.25)/2 = 0.707107 for a and b in each class.
//   Candidates: bad R3, R5, R6; medium R2, R4, R5, R6; good R1, R2, R5. ratio = f / |class|.
//   bad:    R3 ratio 2/2, a<=2 fails, d 1 -> 0; R5 ratio 1/2, c differs 1, b>=0 holds 3.5/0.707 -> 1,
//           d 1 -> 0; R6 ratio 2/2, both fail -> 0. score 0
//   medium: R2 ratio 2/2, a>=3 holds 1.5/0.707 -> 1, b<=3 fails 1 -> 0;
//           R4 ratio {4}/2 = 0.5, c differs 1, a>=4 holds 0.5/0.707107 = 0.707107,
//           d = 0.853553, (1-d)*0.5 = 0.0732233; R5 ratio 0.5, d 1 -> 0; R6 ratio 0/2 -> 0.
//           score 0.0732233
//   good:   R1 a>=5 fails -> 0; R2 d 1 -> 0; R5 d 1 -> 0. score 0
//   -> medium (an error: the example is good).
// Matrix: bad 1/1; medium 1/1; good: 0/1 decided medium, 2/1 decided good. Error 1/4 = 0.25.
const std::string kDebug =
    ":object 1\n"
    "2, 4, 5\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 2, \n"
    "+CoveringConditionPart_and_DecisionClass :1\n"
    "Covered (CoveringConditionPart) : 2, 4, 6, \n"
    "Covered (CoveringDecisionClass): 1, 2, \n"
    "+CoveringDecisionClass * CoveringConditionPart :6\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): 3, 4, 5, 6, \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :4\n"
    "Covered (CoveringUnionDecisionClasses): 3, 4, 5, 6, \n"
    "Covered (CoveringConditionPart) : 3, 4, 5, 6, \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :16\n"
    "--\n"
    "bad : -0.833333\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 3, 4, \n"
    "+CoveringConditionPart_and_DecisionClass :2\n"
    "Covered (CoveringConditionPart) : 2, 3, 4, 5, 6, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "+CoveringDecisionClass * CoveringConditionPart :10\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "medium : 0.4\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 5, 6, \n"
    "+CoveringConditionPart_and_DecisionClass :2\n"
    "Covered (CoveringConditionPart) : 2, 3, 4, 5, 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "+CoveringDecisionClass * CoveringConditionPart :10\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "good : 0.4\n"
    "--\n"
    ":object 2\n"
    "5\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 2, \n"
    "+CoveringConditionPart_and_DecisionClass :1\n"
    "Covered (CoveringConditionPart) : 2, 4, 6, \n"
    "Covered (CoveringDecisionClass): 1, 2, \n"
    "+CoveringDecisionClass * CoveringConditionPart :6\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "bad : 0.166667\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 4, \n"
    "+CoveringConditionPart_and_DecisionClass :1\n"
    "Covered (CoveringConditionPart) : 2, 4, 6, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "+CoveringDecisionClass * CoveringConditionPart :6\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "medium : 0.166667\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 6, \n"
    "+CoveringConditionPart_and_DecisionClass :1\n"
    "Covered (CoveringConditionPart) : 2, 4, 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "+CoveringDecisionClass * CoveringConditionPart :6\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "good : 0.166667\n"
    "--\n"
    ":object 3\n"
    "[4] [5] 1, 2\n"
    "bad : -1.7e+308\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 3, 4, \n"
    "+CoveringConditionPart_and_DecisionClass :2\n"
    "Covered (CoveringConditionPart) : 3, 4, 5, 6, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "+CoveringDecisionClass * CoveringConditionPart :8\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): 5, 6, \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :2\n"
    "Covered (CoveringUnionDecisionClasses): 5, 6, \n"
    "Covered (CoveringConditionPart) : 5, 6, \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :4\n"
    "--\n"
    "medium : -0.5\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 5, 6, \n"
    "+CoveringConditionPart_and_DecisionClass :2\n"
    "Covered (CoveringConditionPart) : 3, 4, 5, 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "+CoveringDecisionClass * CoveringConditionPart :8\n"
    "Covered (CoveringConditionPart_and_UnionDecisionClasses): \n"
    "-CoveringConditionPart_and_UnionDecisionClasses :0\n"
    "Covered (CoveringUnionDecisionClasses): \n"
    "Covered (CoveringConditionPart) : \n"
    "-CoveringUnionDecisionClasses * CoveringConditionPart :0\n"
    "--\n"
    "good : 0.5\n"
    "--\n"
    ":object 4\n"
    "[4] [5] \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 1, 2, \n"
    "Covered (CoveringDecisionClass): 1, 2, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 2, \n"
    "Covered (CoveringDecisionClass): 1, 2, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 1, 2, \n"
    "Covered (CoveringDecisionClass): 1, 2, \n"
    "bad : 0\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 3, 4, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 4, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 4, \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): \n"
    "Covered (CoveringDecisionClass): 3, 4, \n"
    "medium : 0.0732233\n"
    "--\n"
    "Covered (CoveringConditionPart_and_DecisionClass): 5, 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 5, 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "Covered (CoveringConditionPart_and_DecisionClass): 6, \n"
    "Covered (CoveringDecisionClass): 5, 6, \n"
    "good : 0\n"
    "--\n"
    "\n"
    "\tbad\tmedium\tgood\t\n"
    "bad\t1/1\t0/0\t0/0\t\n"
    "medium\t0/0\t1/1\t0/0\t\n"
    "good\t0/0\t0/1\t2/1\t\n"
    "\n"
    "Overall error 0.25\n";

struct Folder {
    TempDir dir;
    Folder(const std::string& base, const std::string& rules, const std::string& testTable) {
        dir.write("base.isf", base);
        dir.write("rules.rls", rules);
        dir.write("test.isf", testTable);
    }
    test::RunResult classify(const std::string& name, std::vector<std::string> extra = {}) const {
        std::vector<std::string> args{"base.isf", "rules.rls", "test.isf"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(program(name), args, dir.path());
    }
    std::string file(const std::string& name) const { return readFile(dir / name); }
    bool exists(const std::string& name) const { return fs::exists(dir / name); }
};

TEST(Classifier, HandComputedCase) {
    Folder f(kBase, kRules, kTest);
    const test::RunResult r = f.classify("classifier");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(maskLines(r.out, "Tessel Classifier module version modified t4 "),
              "Tessel Classifier module version modified t4 \n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(masked(f.file("test.cls")), kClsHeader +
                                              "1: 2, 4, 5\nDecision: medium\n"
                                              "2: 5\nDecision: bad\n"
                                              "3: 1, 2\nDecision: good\n"
                                              "4: \nDecision: medium\n");
    EXPECT_EQ(f.file("test.dbg"), kDebug);
}

TEST(Classifier, BannersAndClsHeaders) {
    // Each program has its own console banner; the CLS file names the module without the
    // "modified" words in all three.
    const struct {
        const char* program;
        std::string banner;
    } cases[] = {
        {"classifier", "Tessel Classifier module version modified t4 " + buildDate()},
        {"classifier-coverage", "Tessel Classifier module version modified " + buildDate()},
        {"classifier-interval", "Tessel Classifier module version " + buildDate()},
    };
    for (const auto& c : cases) {
        Folder f(kBase, kRules, kTest);
        const test::RunResult r = f.classify(c.program);
        EXPECT_EQ(r.exitCode, 1) << c.program;
        EXPECT_EQ(r.out, c.banner + "\n");
        const std::string cls = f.file("test.cls");
        EXPECT_EQ(masked(cls).substr(0, kClsHeader.size()), kClsHeader) << c.program;
        EXPECT_TRUE(cls.starts_with("[FILEINFO]\nTessel Classifier module version " + buildDate() + "\nDate: "))
            << cls;
        // The date in ctime form: "Sun Dec 13 01:34:26 2026".
        const size_t date = cls.find("Date: ") + 6;
        const std::string when = cls.substr(date, cls.find('\n', date) - date);
        ASSERT_EQ(when.size(), 24u) << when;
        EXPECT_EQ(std::string({when[3], when[7], when[10], when[13], when[16], when[19]}), "   :: ") << when;
    }
}

TEST(Classifier, CoverageOnlyVariantLeavesUncoveredExamplesUndecided) {
    Folder f(kBase, kRules, kTest);
    const test::RunResult r = f.classify("classifier-coverage");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(maskLines(r.out, "Tessel Classifier module version modified "),
              "Tessel Classifier module version modified \n");
    EXPECT_EQ(masked(f.file("test.cls")), kClsHeader +
                                              "1: 2, 4, 5\nDecision: medium\n"
                                              "2: 5\nDecision: bad\n"
                                              "3: 1, 2\nDecision: good\n"
                                              "4: \nDecision: <bad, good>\n");
    // The same trace for covered examples, without "[n] " marks and with ":n" lines; example 4
    // has its covering line only and is neither in the matrix nor an error.
    std::string expected = kDebug;
    for (const char* mark : {"[4] [5] "}) {
        for (size_t at; (at = expected.find(mark)) != std::string::npos;) expected.erase(at, std::string(mark).size());
    }
    for (const char* object : {":object 1", ":object 2", ":object 3", ":object 4"}) {
        const size_t at = expected.find(object);
        expected.replace(at, std::string(object).size(), std::string(":") + (object + 8));
    }
    expected.erase(expected.find("\n:4\n") + 4);
    expected +=
        "\n"
        "\n"
        "\tbad\tmedium\tgood\t\n"
        "bad\t1/1\t0/0\t0/0\t\n"
        "medium\t0/0\t1/1\t0/0\t\n"
        "good\t0/0\t0/0\t2/1\t\n"
        "\n"
        "Overall error 0\n";
    EXPECT_EQ(f.file("test.dbg"), expected);
}

TEST(Classifier, RejectedRuleFileGivesTheHeaderOnly) {
    const struct {
        std::string rules, message;
    } cases[] = {
        {"[RULES]\n1: ( a > 5 ) => ( d >= good )\n", "line 2: syntax error"},
        {"[RULES]\n1: ( a >= 5 ) => ( grade >= good )\n", "line 2: unknown attribute in a conclusion"},
    };
    for (const auto& [rules, message] : cases) {
        Folder f(kBase, rules, kTest);
        const test::RunResult r = f.classify("classifier");
        EXPECT_EQ(r.exitCode, 255);
        // Only the banner on standard output; the rejection, with the place where reading stopped,
        // on standard error.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);
        EXPECT_EQ(r.err, "Cannot read rules file rules.rls, " + message + "\n");
        EXPECT_EQ(masked(f.file("test.cls")), kClsHeader);
        EXPECT_TRUE(f.exists("test.dbg"));
        EXPECT_EQ(f.file("test.dbg"), "");
        const std::string scratch = f.file("output.tmp");
        EXPECT_TRUE(scratch.ends_with("syntax error\n") || scratch.ends_with("unknown attribute in a conclusion\n"))
            << scratch;
    }
}

TEST(Classifier, RuleFileThatCannotBeReadIsRejected) {
    // A folder opens for reading but gives no text.
    Folder f(kBase, kRules, kTest);
    fs::remove(f.dir / "rules.rls");
    fs::create_directory(f.dir / "rules.rls");
    const test::RunResult r = f.classify("classifier");
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(r.err, "Cannot read rules file rules.rls, line 1: the file cannot be read\n");
    EXPECT_EQ(masked(f.file("test.cls")), kClsHeader);
    EXPECT_EQ(f.file("output.tmp"), "syntax error\n");
}

TEST(Classifier, ResultsThatCannotBeWrittenAreReported) {
    for (const std::string debug : {"missing/trace.dbg", "/dev/full"}) {
        Folder f(kBase, kRules, kTest);
        const test::RunResult r = f.classify("classifier", {debug});
        EXPECT_EQ(r.exitCode, 255) << debug;
        EXPECT_EQ(r.err, "Cannot write file " + debug + "\n");
    }
}

TEST(Classifier, OutputNames) {
    const struct {
        std::string test;
        std::string cls, dbg;
    } cases[] = {
        {"data/fold3.isf", "data/fold3.cls", "data/fold3.dbg"},
        {"x.y/test", "x.cls", "x.dbg"},
        {"test", "cls", "dbg"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directories(dir / "data");
        fs::create_directories(dir / "x.y");
        dir.write("base.isf", kBase);
        dir.write("rules.rls", kRules);
        dir.write(c.test, kTest);
        const test::RunResult r = run(program("classifier"), {"base.isf", "rules.rls", c.test}, dir.path());
        EXPECT_EQ(r.exitCode, 1) << c.test;
        EXPECT_EQ(readFile(dir / c.dbg), kDebug) << c.test;
        EXPECT_NE(readFile(dir / c.cls).find("Input: base.isf rules.rls " + c.test + " \n\n[CLASSIFICATION]\n1: "),
                  std::string::npos)
            << c.test;
    }
}

TEST(Classifier, FourthArgumentNamesTheDebugFile) {
    Folder f(kBase, kRules, kTest);
    const test::RunResult r = f.classify("classifier", {"trace.txt", "extra"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(f.file("trace.txt"), kDebug);
    EXPECT_FALSE(f.exists("test.dbg"));
    EXPECT_NE(f.file("test.cls").find("Input: base.isf rules.rls test.isf trace.txt extra \n"), std::string::npos);
}

// The null device as the debug file skips the trace and changes no decision.
TEST(Classifier, NullDeviceSkipsTheTrace) {
    for (const char* name : {"classifier", "classifier-coverage"}) {
        SCOPED_TRACE(name);
        Folder f(kBase, kRules, kTest);
        ASSERT_EQ(f.classify(name).exitCode, 1);
        const std::string traced = masked(f.file("test.cls"));
        fs::remove(f.dir / "test.dbg");
        ASSERT_EQ(f.classify(name, {"/dev/null"}).exitCode, 1);
        EXPECT_FALSE(f.exists("test.dbg"));
        std::string untraced = masked(f.file("test.cls"));
        const std::string input = "Input: base.isf rules.rls test.isf ";
        untraced.replace(untraced.find(input + "/dev/null "), input.size() + 10, input);
        EXPECT_EQ(untraced, traced);
    }
}

TEST(Classifier, CommandLineAndUnreadableFiles) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{}, "Usage: classifier.exe base_ISF_file RLS_file test_ISF_file\n"},
        {{"base.isf", "rules.rls"}, "Usage: classifier.exe base_ISF_file RLS_file test_ISF_file\n"},
        {{"none.isf", "none.rls", "none.isf"}, "Cannot open base ISF file\n"},
        {{"base.isf", "none.rls", "none.isf"}, "Cannot open RLS file\n"},
        {{"base.isf", "rules.rls", "none.isf"}, "Cannot open test ISF file\n"},
    };
    for (const char* name : {"classifier", "classifier-coverage", "classifier-interval"}) {
        for (const auto& c : cases) {
            Folder f(kBase, kRules, kTest);
            fs::remove(f.dir / "test.isf");
            const test::RunResult r = run(program(name), c.args, f.dir.path());
            EXPECT_EQ(r.exitCode, 255);
            const size_t eol = r.out.find('\n');
            EXPECT_EQ(r.out.substr(eol + 1), c.message) << name;
            EXPECT_FALSE(f.exists("test.cls"));
            EXPECT_FALSE(f.exists("output.tmp"));
        }
    }
}

TEST(Classifier, RefusedTablesLeaveNoOutput) {
    const std::string shortTest =
        "**ATTRIBUTES\n+ a: (continuous)\n+ d: [bad, medium, good]\ndecision: d\n"
        "**PREFERENCES\na: gain\nd: gain\n**EXAMPLES\n4 bad\n**END\n";
    const struct {
        std::string base, testTable, message;  // empty message: any text from the table reader
    } cases[] = {
        {"no table here\n", kTest, ""},
        {kBase, "no table here\n", ""},
        {kBase, shortTest, "Test ISF file does not declare the attributes of the base ISF file\n"},
    };
    for (const auto& c : cases) {
        Folder f(c.base, kRules, c.testTable);
        const test::RunResult r = f.classify("classifier");
        EXPECT_EQ(r.exitCode, 255);
        if (c.message.empty()) {
            EXPECT_NE(r.err, "");
        } else {
            EXPECT_EQ(r.err, c.message);
        }
        EXPECT_FALSE(f.exists("test.cls"));
        EXPECT_FALSE(f.exists("test.dbg"));
    }
}

TEST(Classifier, IntervalVariantDecisionForms) {
    const std::string rules =
        "[RULES]\n"
        "1: ( c = red ) & ( a >= 5 ) => ( d >= good )\n"
        "2: ( c = red ) & ( a >= 3 ) => ( d >= medium )\n"
        "3: ( c = red ) & ( a <= 2 ) => ( d <= bad )\n"
        "4: ( c = red ) & ( a <= 4 ) => ( d <= medium )\n"
        "5: ( c = blue ) & ( b >= 5 ) => ( d >= medium )\n"
        "6: ( c = blue ) & ( b >= 5 ) => ( d <= good )\n"
        "7: ( c = blue ) & ( b >= 8 ) => ( d >= good )\n"
        "8: ( c = blue ) & ( b >= 8 ) => ( d <= medium )\n"
        "9: ( c = blue ) & ( b >= 8 ) => ( d = bad )\n";
    const std::string testTable = std::string(kHeaderPart) +
                                  "6 0 red good\n"    // 1, 2: at least good
                                  "3 0 red medium\n"  // 2, 4: at least and at most medium
                                  "1 0 red bad\n"     // 3, 4: at most bad
                                  "0 6 blue good\n"   // 5, 6: between medium and good
                                  "0 9 blue good\n"   // 5..9: at least good but at most medium; "=" ignored
                                  "0 1 blue bad\n"    // none: any class
                                  "**END\n";
    Folder f(kBase, rules, testTable);
    const test::RunResult r = f.classify("classifier-interval", {"ignored.dbg"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(maskLines(r.out, "Tessel Classifier module version "), "Tessel Classifier module version \n");
    EXPECT_EQ(r.out.find("modified"), std::string::npos);
    EXPECT_EQ(maskLines(masked(f.file("test.cls")), "Input: "),
              maskLines(kClsHeader, "Input: ") +
                  "1: 1, 2\nDecision: >good\n"
                  "2: 2, 4\nDecision: medium\n"
                  "3: 3, 4\nDecision: <bad\n"
                  "4: 5, 6\nDecision: <medium, good>\n"
                  "5: 5, 6, 7, 8, 9\nDecision: >medium, good<\n"
                  "6: \nDecision: <bad, good>\n");
    EXPECT_FALSE(f.exists("test.dbg"));
    EXPECT_FALSE(f.exists("ignored.dbg"));
}

TEST(Classifier, DegenerateClassesKeepScoresFinite) {
    // "top" has no base example, and on a both "bad" examples hold 2 (scale 0).
    const std::string header =
        "**ATTRIBUTES\n+ a: (integer)\n+ e: (integer)\n+ d: [bad, good, top]\ndecision: d\n"
        "**PREFERENCES\na: gain\ne: cost\nd: gain\n**EXAMPLES\n";
    const std::string base = header + "2 0 bad\n2 1 bad\n5 5 good\n7 6 good\n**END\n";
    const std::string rules =
        "[RULES]\n"
        "1: ( a >= 1 ) & ( e <= 1 ) => ( d <= bad )\n"
        "2: ( a >= 9 ) => ( d >= top )\n";
    // Rule 1 covers both bad base examples (ratio 2/2); e = 2 fails it, so examples 1 and 2 are
    // uncovered. Example 1: a = 3 holds inside the bound with scale 0: term 1; e fails: term 1;
    // bad scores 0. Example 2: a = 1 lies on the bound: term 0, so d = 0.5 and bad scores 0.5.
    // good has no candidate rule; top's only candidate has ratio 0 (no base example): both 0.
    // Example 3 is covered by rule 2 only: top has no base example, so C = G = 0 and it scores 0.
    const std::string testTable = header + "3 2 bad\n1 2 bad\n10 2 top\n**END\n";
    Folder f(base, rules, testTable);
    const test::RunResult r = f.classify("classifier");
    EXPECT_EQ(r.exitCode, 1);
    const std::string debug = f.file("test.dbg");
    const std::string expectedScores[] = {
        ":object 1\n", "bad : 0\n", "good : 0\n", "top : 0\n",
        ":object 2\n", "bad : 0.5\n", "good : 0\n", "top : 0\n",
        ":object 3\n", "2\n", "bad : -1.7e+308\n", "good : -1.7e+308\n", "top : 0\n",
    };
    size_t at = 0;
    for (const std::string& line : expectedScores) {
        const size_t found = debug.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << debug;
        at = found + line.size();
    }
    EXPECT_EQ(debug.find("nan"), std::string::npos);
    EXPECT_EQ(debug.find("inf"), std::string::npos);
    EXPECT_NE(masked(f.file("test.cls")).find("Decision: bad\n2: \nDecision: bad\n3: 2\nDecision: top\n"),
              std::string::npos);
}

// A test table whose decision attribute holds more classes would map one table's classes onto the
// other's: it is refused like any other difference in the declarations.
TEST(Classifier, TestTableWithMoreClassesIsRefused) {
    std::string testTable = kTest;
    testTable.replace(testTable.find("[bad, medium, good]"), 19, "[bad, medium, good, top]");
    testTable.replace(testTable.find("3 3.5 blue bad"), 14, "3 3.5 blue top");
    for (const char* name : {"classifier", "classifier-coverage", "classifier-interval"}) {
        Folder f(kBase, kRules, testTable);
        const test::RunResult r = f.classify(name);
        EXPECT_EQ(r.exitCode, 255) << name;
        EXPECT_EQ(r.err, "Test ISF file does not declare the attributes of the base ISF file\n") << name;
        EXPECT_FALSE(f.exists("test.cls")) << name;
        EXPECT_FALSE(f.exists("test.dbg")) << name;
    }
}

TEST(Classifier, NoDecisionAttributeDecidesNothing) {
    std::string base = kBase, testTable = kTest;
    for (std::string* t : {&base, &testTable}) t->replace(t->find("decision: d\n"), 12, "");
    Folder f(base, kRules, testTable);
    const test::RunResult r = f.classify("classifier");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(masked(f.file("test.cls")), kClsHeader +
                                              "1: 2, 4, 5\nDecision: \n"
                                              "2: 5\nDecision: \n"
                                              "3: 1, 2\nDecision: \n"
                                              "4: \nDecision: \n");
    EXPECT_TRUE(f.file("test.dbg").ends_with("\n\t\n\nOverall error 0\n"));
}

TEST(Classifier, SameFileAsBaseAndTest) {
    TempDir dir;
    dir.write("t.isf", kBase);
    dir.write("t.rls", kRules);
    const test::RunResult r = run(program("classifier"), {"t.isf", "t.rls", "t.isf"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(readFile(dir / "t.dbg").ends_with("\n\nOverall error 0\n"));
}

TEST(Classifier, UnknownValuesTakePartInNothing) {
    // A base example with "?" is in no count and no class statistic: at the end of the base table
    // it leaves the whole trace as it was (its a = 7 would join R1's and R2's premises).
    {
        std::string base = kBase;
        base.replace(base.find("**END"), 5, "7 ? blue good\n**END");
        Folder f(base, kRules, kTest);
        EXPECT_EQ(f.classify("classifier").exitCode, 1);
        EXPECT_EQ(f.file("test.dbg"), kDebug);
    }
    // A condition on an unknown test value does not hold: R2 and R4 no longer cover test 1 (a 4
    // before), and in test 4's distance (a 4.5 before) R4's "a >= 4" counts as failing, so medium
    // loses its 0.0732233 and the all-zero tie goes to bad.
    {
        std::string testTable = kTest;
        testTable.replace(testTable.find("4 2.5 blue medium"), 1, "?");
        testTable.replace(testTable.find("4.5 3.5 red good"), 3, "?");
        Folder f(kBase, kRules, testTable);
        EXPECT_EQ(f.classify("classifier").exitCode, 1);
        EXPECT_EQ(masked(f.file("test.cls")), kClsHeader +
                                                  "1: 5\nDecision: bad\n"
                                                  "2: 5\nDecision: bad\n"
                                                  "3: 1, 2\nDecision: good\n"
                                                  "4: \nDecision: bad\n");
        const std::string debug = f.file("test.dbg");
        EXPECT_NE(debug.find(":object 4\n[4] [5] \n"), std::string::npos);
        EXPECT_NE(debug.find("medium : 0\n--\nCovered"), std::string::npos) << debug;
    }
    // A test example whose own decision is "?" gets its decision, but is in no row of the matrix
    // and in neither the errors nor the number of examples the error is taken of.
    {
        std::string testTable = kTest;
        testTable.replace(testTable.find("3 3.5 blue bad"), 14, "3 3.5 blue ?");
        Folder f(kBase, kRules, testTable);
        EXPECT_EQ(f.classify("classifier").exitCode, 1);
        EXPECT_NE(masked(f.file("test.cls")).find("2: 5\nDecision: bad\n"), std::string::npos);
        const std::string debug = f.file("test.dbg");
        EXPECT_TRUE(debug.ends_with("\tbad\tmedium\tgood\t\n"
                                    "bad\t0/0\t0/0\t0/0\t\n"
                                    "medium\t0/0\t1/1\t0/0\t\n"
                                    "good\t0/0\t0/1\t2/1\t\n"
                                    "\n"
                                    "Overall error 0.333333\n"))
            << debug;
    }
}

}  // namespace
}  // namespace tessel
