// An installed suite works on its own: every program lands in one folder, with the manual and the
// desktop files, and tessel and the front-end's runner start the modules installed beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "frontend/core/tests/scripted_ui.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace fe = tessel::frontend;
using tessel::test::program;
using tessel::test::run;

TEST(Install, TheInstalledSuiteRunsFromItsPrefix) {
    // The whole test is skipped when any of the five programs it runs is missing, so a partial
    // build is not reported as a failure here.
    for (const char* m : {"tessel", "approx", "mincover", "classifier", "foldtest"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    // The space in the prefix makes the install and every later run go through a path that has to
    // be passed whole.
    const fs::path prefix = dir / "pre fix";
    // The build folder given to cmake --install is the folder two levels above the built tessel
    // program.
    auto installed = run(TESSEL_CMAKE, {"--install", program("tessel").parent_path().parent_path().string(),
                                        "--prefix", prefix.string()},
                         dir.path());
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

    const fs::path bin = prefix / "bin";
    // A program is required in prefix/bin only when its build exists, so modules left out of the
    // build do not fail this check.
    for (const char* p : {"approx", "reducts", "reducts-selfboundary", "mincover", "domlem", "omnirule", "filter",
                          "classifier", "classifier-coverage", "classifier-interval", "classifier-simple",
                          "discretisator", "foldtest", "foldtest-random", "tessel", "brax"})
        if (fs::exists(program(p))) {
            EXPECT_TRUE(fs::exists(bin / p)) << p;
        }
    // The manual, desktop entry and MIME package are checked only when the brax front-end was
    // built.
    if (fs::exists(program("brax"))) {
        EXPECT_TRUE(fs::exists(prefix / "share/doc/tessel/manual.html"));
        EXPECT_TRUE(fs::exists(prefix / "share/applications/brax.desktop"));
        EXPECT_TRUE(fs::exists(prefix / "share/mime/packages/brax-project.xml"));
    }

    fs::create_directories(dir / "data");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "data" / "students.isf");
    // The same table is copied under two names, so the cv run (students.res) and the front-end run
    // (project.rls) write different result files.
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "data" / "project.isf");
    // The installed tessel is run from the data folder, and students.res is where the run leaves
    // its cross-validation results.
    auto cv = run(bin / "tessel", {"cv", "students.isf"}, dir / "data");
    EXPECT_EQ(cv.exitCode, 0) << cv.out << cv.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "students.res"));

    // The front-end's runner, with the module settings left empty as an installed brax has them.
    fe::test::ScriptedUi ui;
    fe::CProjectDoc doc;
    fe::ProjectTree tree;
    // The front-end's module settings are built with defaults() from the installed bin folder
    // alone.
    const fe::PathnameSettings paths = fe::PathnameSettings::defaults(bin.string());
    fe::ProjectCommands commands(doc, tree, ui, paths);
    const std::string isf = (dir / "data" / "project.isf").string();
    fe::ItemId root = commands.addProblemFileIfNew(isf);
    // Scripted answers to the dialogs that calculateMinimalCoverRules asks: level 1.0 and certain
    // rules.
    ui.levels = {1.0};
    ui.ruleTypes = {tessel::RuleType::Certain};
    commands.calculateMinimalCoverRules(root);
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
    // The rule file must show up both as a child of the problem node, named by resultName(isf,
    // "rls"), and as project.rls on disk.
    EXPECT_NE(tree.findChild(root, fe::resultName(isf, "rls")), 0);
    EXPECT_TRUE(fs::exists(dir / "data" / "project.rls"));
}

}  // namespace
