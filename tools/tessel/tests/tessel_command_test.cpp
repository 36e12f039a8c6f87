// The tessel command: help texts, the modules' exit codes, and the cross-validation without a window.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::run;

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
    EXPECT_NE(module.out.find("BASE.isf RULES.rls TEST.isf"), std::string::npos);
    EXPECT_NE(run(program("tessel"), {"no-such-command"}, dir.path()).exitCode, 0);
    EXPECT_NE(run(program("tessel"), {"cv", "t.isf", "--level", "2"}, dir.path()).exitCode, 0);
}

TEST(TesselCommand, ModulesSucceedWithZeroAndFailWithNonZero) {
    for (const char* m : {"approx", "mincover", "classifier"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "t.isf");
    EXPECT_EQ(run(program("tessel"), {"approx", "t.isf"}, dir.path()).exitCode, 0);
    EXPECT_EQ(run(program("tessel"), {"mincover", "t.isf", "t.apx", "certain", "1"}, dir.path()).exitCode, 0);
    // The classifier itself ends with 1 after a successful run.
    EXPECT_EQ(run(program("classifier"), {"t.isf", "t.rls", "t.isf"}, dir.path()).exitCode, 1);
    EXPECT_EQ(run(program("tessel"), {"classifier", "t.isf", "t.rls", "t.isf"}, dir.path()).exitCode, 0);
    EXPECT_NE(run(program("tessel"), {"classifier", "t.isf", "missing.rls", "t.isf"}, dir.path()).exitCode, 0);
    EXPECT_NE(run(program("tessel"), {"classifier"}, dir.path()).exitCode, 0);
}

TEST(TesselCommand, CrossValidationLeavesTheFilesAndPrintsTheSummary) {
    for (const char* m : {"approx", "mincover", "classifier", "foldtest"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::create_directories(dir / "a folder.x");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "a folder.x" / "students.isf");
    auto r = run(program("tessel"), {"cv", "a folder.x/students.isf", "--project", "p.brx"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const fs::path folder = fs::canonical(dir / "a folder.x");
    for (int k = 1; k <= 10; ++k) {
        std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        for (const char* suffix : {"_l.isf", "_t.isf", "_l.rls", "_t.cls"})
            EXPECT_TRUE(fs::exists(folder / ("students_" + n + suffix))) << n << suffix;
        EXPECT_NE(r.out.find("10 - CrossValidation - " + n + " learning file " +
                             (folder / ("students_" + n + "_l.isf")).string() + "\n\n"),
                  std::string::npos);
    }
    EXPECT_NE(r.out.find("10 - CrossValidation - final results\n\n\nSample size\tCorrect"), std::string::npos);
    EXPECT_NE(r.out.find("\n12\t"), std::string::npos);  // the twelve examples, counted once each
    EXPECT_NE(r.out.find("Overall classification error: "), std::string::npos);
    EXPECT_EQ(r.out.find('\r'), std::string::npos);
    std::string results = tessel::test::readFile(folder / "students.res");
    EXPECT_NE(results.find("10 - CrossValidation - final results "), std::string::npos);
    EXPECT_GT(fs::file_size(dir / "p.brx"), 0u);
}

}  // namespace
