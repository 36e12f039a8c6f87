// The tessel command: help texts, the modules' exit codes, and the cross-validation without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/core/confusion_matrix.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::run;

// Top-level help, cv help and a module's help, each ending with code 0, while an unknown command
// and a cv run given --level 2 must each end with a non-zero code.
TEST(TesselCommand, ExplainsItself) {
    tessel::test::TempDir dir;
    auto top = run(program("tessel"), {"--help"}, dir.path());
    EXPECT_EQ(top.exitCode, 0);
    EXPECT_NE(top.out.find("cv FILE.isf"), std::string::npos);
    auto cv = run(program("tessel"), {"cv", "--help"}, dir.path());
    EXPECT_EQ(cv.exitCode, 0);
    EXPECT_NE(cv.out.find("--rule-type"), std::string::npos);
    auto module = run(program("tessel"), {"classifier", "--help"}, dir.path());
    EXPECT_EQ(module.exitCode, 0);
    // The classifier's help is reached through tessel, so its usage line BASE.isf RULES.rls
    // TEST.isf must come out of the module.
    EXPECT_NE(module.out.find("BASE.isf RULES.rls TEST.isf"), std::string::npos);
    EXPECT_NE(run(program("tessel"), {"no-such-command"}, dir.path()).exitCode, 0);
    EXPECT_NE(run(program("tessel"), {"cv", "t.isf", "--level", "2"}, dir.path()).exitCode, 0);
}

// Every module through tessel: its success is 0, and every failure a non-zero code, out of memory
// included (the module's own code, or 2 when the module ended with 0 without succeeding).
TEST(TesselCommand, ModulesSucceedWithZeroAndFailWithNonZero) {
    // Skipped unless every module that the cases below call is built.
    for (const char* m : {"approx", "mincover", "omnirule", "classifier", "discretisator", "foldtest", "filter"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "t.isf");
    // A discretisation file for the discretisator cases: the attribute name none followed by a
    // braced list of cut values.
    dir.write("t.dsc", "none: {\n1 2\n}\n");
    // One call of tessel: the arguments after the program name, an optional omnirule memory budget
    // passed through the environment, and the exit code tessel must give.
    struct Case {
        std::vector<std::string> args;
        const char* memoryBudget;  // omnirule's, when not null
        int exitCode;
    };
    // The cases run in this order in one shared folder: approx writes t.apx, which mincover and
    // omnirule read, and mincover writes t.rls, which classifier and filter read, so moving a case
    // ahead of the case that writes its input changes its result.
    const Case cases[] = {
        {{"approx", "t.isf"}, nullptr, 0},
        {{"approx", "t.isf", "-l"}, nullptr, 1},  // usage
        {{"mincover", "t.isf", "t.apx", "certain", "1"}, nullptr, 0},
        {{"mincover", "t.isf", "t.apx", "sure"}, nullptr, 1},
        {{"classifier", "t.isf", "t.rls", "t.isf"}, nullptr, 0},  // the classifier's own success is 1
        {{"classifier", "t.isf", "missing.rls", "t.isf"}, nullptr, 255},
        {{"classifier"}, nullptr, 255},
        {{"filter", "t.rls", "1", "10000", "0", "1", "1", "10", "-o", "f.rls"}, nullptr, 0},
        {{"filter", "t.rls", "1000", "10000", "0", "1", "1", "10", "-o", "f.rls"}, nullptr, 1},  // no rule within
        {{"omnirule", "t.isf", "t.apx", "DRSA", "certain", "2", "0"}, nullptr, 0},  // its own success is 1
        {{"omnirule", "t.isf", "t.apx"}, nullptr, 255},
        {{"omnirule", "t.isf", "t.apx", "DRSA", "certain", "2", "0"}, "4K", 255},  // out of memory
        {{"discretisator", "t.isf", "t.dsc", "-o", "d.isf"}, nullptr, 0},        // its own success is 1
        {{"discretisator", "t.isf", "t.dsc", "-x"}, nullptr, 2},                 // ended with 0, no success
        {{"foldtest", "t.isf"}, nullptr, 0},
        {{"foldtest", "missing.isf"}, nullptr, 255},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += a + " ";
        // The trace names the arguments and any budget, so a failing case can be told apart in the
        // loop's output.
        SCOPED_TRACE(trace + (c.memoryBudget ? std::string("with budget ") + c.memoryBudget : ""));
        // The budget is set for this one case and removed straight after the run, so the cases
        // after it run without TESSEL_OMNIRULE_MEMORY.
        if (c.memoryBudget) setenv("TESSEL_OMNIRULE_MEMORY", c.memoryBudget, 1);
        const auto r = run(program("tessel"), c.args, dir.path());
        unsetenv("TESSEL_OMNIRULE_MEMORY");
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
        if (c.memoryBudget) {
            // A case with a budget must also print the out-of-memory notice on stdout, besides
            // ending with 255.
            EXPECT_NE(r.out.find("Out of memory!"), std::string::npos) << r.out;
        }
    }
}

// A table past the threshold gets its APX file without cones unless --cones is given.
TEST(TesselCommand, LargeTablesGetApproximationsWithoutCones) {
    // Skipped unless approx is built, the only module this test runs.
    if (!fs::exists(program("approx"))) GTEST_SKIP() << "approx is not built";
    tessel::test::TempDir dir;
    // Every example has its own value without preference: each cone holds its example alone.
    std::string isf = "**ATTRIBUTES\n+ ID: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                      "ID: none\nCLASS: gain\n**EXAMPLES\n";
    // 10001 examples, one more than the default threshold of 10000, with BAD for even IDs and GOOD
    // for odd IDs.
    for (int i = 0; i < 10001; ++i) isf += std::to_string(i) + (i % 2 ? " GOOD\n" : " BAD\n");
    dir.write("big.isf", isf + "**END\n");
    auto r = run(program("tessel"), {"approx", "big.isf"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The notice goes to stderr and names both the example count and the threshold in force.
    EXPECT_NE(r.err.find("big.isf has 10001 examples (more than 10000)"), std::string::npos) << r.err;
    std::string apx = tessel::test::readFile(dir / "big.apx");
    EXPECT_EQ(apx.find("[P-dominating sets]"), std::string::npos);
    // Without cones the APX file records that they were left out and how many examples the table
    // has.
    EXPECT_NE(apx.find("Rem2: Dominance cones left out with -n. Number of examples: 10001\n"), std::string::npos);
    // With --cones there is no notice, and the cones are written: each holds only its own example,
    // as in 1 : 1 and 2 : 2.
    r = run(program("tessel"), {"approx", "big.isf", "--cones"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    apx = tessel::test::readFile(dir / "big.apx");
    EXPECT_NE(apx.find("[P-dominating sets]\n1 : 1 \n2 : 2 \n"), std::string::npos);
    // Small tables keep their cones.
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "t.isf");
    ASSERT_EQ(run(program("tessel"), {"approx", "t.isf"}, dir.path()).exitCode, 0);
    EXPECT_NE(tessel::test::readFile(dir / "t.apx").find("[P-dominating sets]"), std::string::npos);
    EXPECT_NE(run(program("tessel"), {"approx", "--help"}, dir.path()).out.find("--cones"), std::string::npos);
    EXPECT_NE(run(program("tessel"), {"approx", "--help"}, dir.path()).out.find("more than 10000 examples"),
              std::string::npos);
    // The environment sets the threshold; the help shows the one in force. A value that is no whole
    // number leaves the default.
    setenv("TESSEL_CONES_THRESHOLD", "11", 1);
    r = run(program("tessel"), {"approx", "t.isf"}, dir.path());
    const std::string help = run(program("tessel"), {"approx", "--help"}, dir.path()).out;
    setenv("TESSEL_CONES_THRESHOLD", "many", 1);
    const auto fallback = run(program("tessel"), {"approx", "big.isf"}, dir.path());
    // The variable is removed before the checks below, so a failed ASSERT cannot leave it set for
    // later tests.
    unsetenv("TESSEL_CONES_THRESHOLD");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("t.isf has 12 examples (more than 11)"), std::string::npos) << r.err;
    EXPECT_EQ(tessel::test::readFile(dir / "t.apx").find("[P-dominating sets]"), std::string::npos);
    EXPECT_NE(help.find("more than 11 examples"), std::string::npos) << help;
    // With "many" the default 10000 is back, so big.isf still gets the notice with the default
    // figure.
    EXPECT_NE(fallback.err.find("(more than 10000)"), std::string::npos) << fallback.err;
}

TEST(TesselCommand, CrossValidationLeavesTheFilesAndPrintsTheSummary) {
    for (const char* m : {"approx", "mincover", "classifier"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    // The folder name holds a space and a dot, and the fold files must still be named after
    // students.isf and placed in that folder.
    fs::create_directories(dir / "a folder.x");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "a folder.x" / "students.isf");
    // The table is given by a path relative to the current folder, and --project writes p.brx into
    // the current folder, as checked below.
    auto r = run(program("tessel"), {"cv", "a folder.x/students.isf", "--project", "p.brx"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // Canonical, because the summary's Files line must show this exact path.
    const fs::path folder = fs::canonical(dir / "a folder.x");
    // Ten folds, numbered with two digits: fold 1 gives students_01, fold 10 gives students_10.
    for (int k = 1; k <= 10; ++k) {
        std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        for (const char* suffix : {"_l.isf", "_t.isf", "_l.rls", "_t.cls"})
            EXPECT_TRUE(fs::exists(folder / ("students_" + n + suffix))) << n << suffix;
        // The classifier's trace only on request.
        EXPECT_FALSE(fs::exists(folder / ("students_" + n + "_t.dbg"))) << n;
    }
    // The data folder receives the fold files and results only, and the current folder nothing.
    for (const char* scratch : {"output.tmp", "wejscie.lex", "wyjscie.lex", "students_01_l.apx"})
        EXPECT_FALSE(fs::exists(folder / scratch) || fs::exists(dir / scratch)) << scratch;
    // The summary: setting, accuracy per fold, the matrix with its legend and shares, where the files are.
    for (const std::string& part :
         {std::string("Setting: minimal cover rules, level 1, certain, score scheme\n"), std::string("Accuracy per fold: 1: "),
          std::string(tessel::frontend::kConfusionCellLegend), std::string("\nBAD  "), std::string("Overall accuracy: "),
          std::string("Examples: 12, "), "Files: students_01_l.isf ... students_10_t.isf with their .rls and .cls files in " +
                                             folder.string()})
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    // Without --verbose the front-end's Sample size table stays out of stdout, and students.res
    // still gets the final-results header.
    EXPECT_EQ(r.out.find("Sample size"), std::string::npos) << r.out;
    std::string results = tessel::test::readFile(folder / "students.res");
    EXPECT_NE(results.find("10 - CrossValidation - final results "), std::string::npos);
    EXPECT_GT(fs::file_size(dir / "p.brx"), 0u);

    // With --verbose the information-bar text of the front-end comes first.
    r = run(program("tessel"), {"cv", "a folder.x/students.isf", "--verbose"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (int k = 1; k <= 10; ++k) {
        std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        // With --verbose each fold's information line names its learning file by its full path
        // inside the folder.
        EXPECT_NE(r.out.find("10 - CrossValidation - " + n + " learning file " +
                             (folder / ("students_" + n + "_l.isf")).string() + "\n\n"),
                  std::string::npos);
    }
    EXPECT_NE(r.out.find("10 - CrossValidation - final results\n\n\nSample size\tCorrect"), std::string::npos);
    // Sample size 12 means each of the twelve examples was tested in exactly one fold.
    EXPECT_NE(r.out.find("\n12\t"), std::string::npos);  // the twelve examples, counted once each
    EXPECT_NE(r.out.find("Overall classification error: "), std::string::npos);
    EXPECT_NE(r.out.find("Overall accuracy: "), std::string::npos);
    // No carriage return may appear in the output.
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

// With --keep-traces each fold's classifier trace stays as a .dbg file beside the fold files.
TEST(TesselCommand, CrossValidationKeepsTheTracesOnRequest) {
    for (const char* m : {"approx", "mincover", "classifier"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "students.isf");
    auto r = run(program("tessel"), {"cv", "students.isf", "--keep-traces"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    for (int k = 1; k <= 10; ++k) {
        const std::string trace = tessel::test::readFile(
            dir / ("students_" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "_t.dbg"));
        // rfind at position 0 checks that the trace starts with the first object's line.
        EXPECT_EQ(trace.rfind(":object 1\n", 0), 0u) << k;
        EXPECT_NE(trace.find("\nOverall error "), std::string::npos) << k;
    }
}

}  // namespace
