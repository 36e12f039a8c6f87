// tessel with sequential-covering rules and the simple decision scheme: the modules by name, and the
// cross-validation's --rules and --scheme choices.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::run;

// All four modules must be built, or the test is skipped rather than failed.
TEST(TesselDomlem, ModulesAndCrossValidationChoices) {
    for (const char* m : {"approx", "domlem", "classifier-simple", "foldtest"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "t.isf");
    // The runs build on each other in dir: domlem reads the t.apx that approx writes, and
    // classifier-simple reads the t.rls that domlem writes.
    EXPECT_EQ(run(program("tessel"), {"approx", "t.isf"}, dir.path()).exitCode, 0);
    EXPECT_EQ(run(program("tessel"), {"domlem", "t.isf", "t.apx", "certain", "1"}, dir.path()).exitCode, 0);
    EXPECT_EQ(run(program("tessel"), {"classifier-simple", "t.isf", "t.rls", "t.isf"}, dir.path()).exitCode, 0);
    // domlem without its final argument must end with a nonzero exit code.
    EXPECT_NE(run(program("tessel"), {"domlem", "t.isf", "t.apx", "certain"}, dir.path()).exitCode, 0);

    auto help = run(program("tessel"), {"cv", "--help"}, dir.path());
    EXPECT_NE(help.out.find("--rules R"), std::string::npos);
    EXPECT_NE(help.out.find("--scheme S"), std::string::npos);
    // Each bad choice, including --rules with no value, must end with exit code 2 and a message
    // naming tessel cv; bad[2] labels the case.
    for (std::vector<std::string> bad : {std::vector<std::string>{"cv", "t.isf", "--rules", "allrules"},
                                         {"cv", "t.isf", "--scheme", "vote"}, {"cv", "t.isf", "--rules"}}) {
        auto r = run(program("tessel"), bad, dir.path());
        EXPECT_EQ(r.exitCode, 2) << bad[2];
        EXPECT_NE(r.err.find("tessel cv: "), std::string::npos) << bad[2];
    }

    // --verbose makes cv print each module command it runs, so the lines below show which modules
    // it used.
    auto cv = run(program("tessel"), {"cv", "t.isf", "--rules", "domlem", "--scheme", "simple", "--verbose"}, dir.path());
    ASSERT_EQ(cv.exitCode, 0) << cv.out << cv.err;
    // The domlem line is matched unquoted, while the classifier-simple line below is matched with
    // its program and file in double quotes.
    EXPECT_NE(cv.out.find(program("domlem").string() + " t_01_l.isf t_01_l.apx certain 1\n"), std::string::npos) << cv.out;
    EXPECT_NE(cv.out.find("\"" + program("classifier-simple").string() + "\" \"t_10_l.isf\""), std::string::npos);
    // With --rules domlem, mincover must not be run at all.
    EXPECT_EQ(cv.out.find(program("mincover").string()), std::string::npos);
    // The summary must report no unclassified objects.
    EXPECT_NE(cv.out.find(", unclassified: 0,"), std::string::npos);
}

}  // namespace
