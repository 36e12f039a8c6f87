// The user's folders after tessel and the front-end's runs: the table and its results, nothing
// else; runs side by side in one folder give what they give one at a time; the closing line of
// `tessel <module>`.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "frontend/core/scratch_folder.h"
#include "frontend/core/tests/scripted_ui.h"
#include "testsupport/testsupport.h"

namespace {

namespace fs = std::filesystem;
namespace fe = tessel::frontend;
using tessel::test::program;
using tessel::test::readFile;
using tessel::test::run;

bool modulesBuilt() {
    for (const char* m : {"tessel", "approx", "mincover", "classifier", "foldtest", "reducts"})
        if (!fs::exists(program(m))) return false;
    return true;
}

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

// What may lie in a data folder after the runs: the tables and the results of the modules and of
// the cross-validation.
void expectOnlyTablesAndResults(const fs::path& folder) {
    for (const std::string& name : filesIn(folder)) {
        const std::string ext = fs::path(name).extension().string();
        EXPECT_TRUE(ext == ".isf" || ext == ".apx" || ext == ".rls" || ext == ".rdx" || ext == ".cls" || ext == ".res")
            << "left in the data folder: " << name;
        EXPECT_FALSE(fe::isModuleScratchFile(name)) << name;
        EXPECT_NE(name.front(), '.') << name;
    }
}

// A result file from a heading on: without the date and the names of the files it was made from.
std::string from(const fs::path& file, const std::string& heading) {
    const std::string text = readFile(file);
    const size_t at = text.find(heading);
    return at == std::string::npos ? "(no " + heading + " in " + file.string() + ")" : text.substr(at);
}
std::string classifications(const fs::path& cls) { return from(cls, "[CLASSIFICATION]"); }

void runProject(const std::string& isf, bool withReducts) {
    fe::test::ScriptedUi ui;
    fe::CProjectDoc doc;
    fe::ProjectTree tree;
    fe::PathnameSettings paths = fe::PathnameSettings::defaults(program("approx").parent_path().string());
    fe::ProjectCommands commands(doc, tree, ui, paths);
    fe::ItemId root = commands.addProblemFileIfNew(isf);
    ASSERT_NE(root, 0);
    ui.levels = {0.9};
    commands.calculateApproximations(root);
    ui.levels = {1.0};
    ui.ruleTypes = {tessel::RuleType::Certain};
    ui.yesNo = {true};
    commands.calculateMinimalCoverRules(root);
    if (withReducts) commands.calculateReducts(root);
    const std::string rls = fe::resultName(isf, "rls");
    ASSERT_NE(tree.findChild(root, rls), 0) << (ui.messages.empty() ? "" : ui.messages.back());
    commands.reclassifyOriginalFile(tree.findChild(root, rls));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
}

TEST(Workspace, TheDataFolderHoldsTheTableAndItsResultsOnly) {
    if (!modulesBuilt()) GTEST_SKIP() << "the modules are not built";
    tessel::test::TempDir dir;
    const fs::path folder = dir / "My data.v2";
    fs::create_directories(folder);
    fs::copy_file(tessel::test::examplesDir() / "students.isf", folder / "students.isf");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", folder / "project.isf");

    // Started from the data folder itself: not even the readers' scratch file may land there.
    auto r = run(program("tessel"), {"cv", "students.isf", "--level", "0.9"}, folder);
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const fs::path old = fs::current_path();
    fs::current_path(folder);
    runProject((folder / "project.isf").string(), true);
    fs::current_path(old);

    const std::set<std::string> names = filesIn(folder);
    for (const char* expected : {"students.isf", "students.res", "students_01_l.isf", "students_10_t.cls",
                                 "students_10_l.rls", "project.apx", "project.rls", "project.rdx", "project.cls"})
        EXPECT_TRUE(names.count(expected)) << expected;
    expectOnlyTablesAndResults(folder);

    // The modules run by hand keep their scratch files in the current folder.
    r = run(program("approx"), {"project.isf"}, folder);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(folder / "wejscie.lex"));
}

TEST(Workspace, CrossValidationsSideBySideInOneFolderGiveWhatEachGivesAlone) {
    if (!modulesBuilt()) GTEST_SKIP() << "the modules are not built";
    tessel::test::TempDir dir;
    const fs::path table = tessel::test::sharedData() / "windsor.isf";
    const fs::path source = fs::exists(table) ? table : tessel::test::examplesDir() / "students.isf";
    // One at a time first, in a folder of its own.
    fs::create_directories(dir / "alone");
    fs::copy_file(source, dir / "alone" / "t.isf");
    auto alone = run(program("tessel"), {"cv", "t.isf"}, dir / "alone");
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
    const std::string expected = readFile(dir / "alone" / "t.res");

    constexpr int kRuns = 8;
    fs::create_directories(dir / "shared");
    for (int i = 0; i < kRuns; ++i) fs::copy_file(source, dir / "shared" / ("t" + std::to_string(i) + ".isf"));
    std::vector<std::thread> runs;
    std::vector<tessel::test::RunResult> results(kRuns);
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&, i] {
            results[static_cast<size_t>(i)] =
                run(program("tessel"), {"cv", "t" + std::to_string(i) + ".isf"}, dir / "shared");
        });
    for (auto& t : runs) t.join();
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "t" + std::to_string(i);
        EXPECT_EQ(results[static_cast<size_t>(i)].exitCode, 0) << results[static_cast<size_t>(i)].err;
        std::string got = readFile(dir / "shared" / (name + ".res"));
        // The results name the learning files: t3_01_l.isf where the lone run has t_01_l.isf.
        for (size_t at; (at = got.find("/shared/" + name + "_")) != std::string::npos;)
            got.replace(at, 9 + name.size(), "/alone/t_");
        EXPECT_EQ(got, expected);
        for (int k = 1; k <= 10; ++k) {
            const std::string fold = (k < 10 ? "_0" : "_") + std::to_string(k);
            EXPECT_EQ(classifications(dir / "shared" / (name + fold + "_t.cls")),
                      classifications(dir / "alone" / ("t" + fold + "_t.cls")))
                << fold;
        }
    }
    expectOnlyTablesAndResults(dir / "shared");
}

TEST(Workspace, ProjectRunsOfTwoProcessesInOneFolderGiveWhatEachGivesAlone) {
    if (!modulesBuilt()) GTEST_SKIP() << "the modules are not built";
    tessel::test::TempDir dir;
    fs::create_directories(dir / "alone");
    fs::create_directories(dir / "shared");
    const fs::path table = tessel::test::sharedData() / "windsor.isf";
    const fs::path source = fs::exists(table) ? table : tessel::test::examplesDir() / "students.isf";
    fs::copy_file(source, dir / "alone" / "a.isf");
    fs::copy_file(source, dir / "shared" / "a.isf");
    fs::copy_file(source, dir / "shared" / "b.isf");
    runProject((dir / "alone" / "a.isf").string(), false);

    // Two processes, as two front-ends would be, each with its own project in the one folder.
    std::vector<pid_t> children;
    for (const char* name : {"a.isf", "b.isf"}) {
        const std::string isf = (dir / "shared" / name).string();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            runProject(isf, false);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (const char* name : {"a", "b"}) {
        SCOPED_TRACE(name);
        const fs::path shared = dir / "shared";
        EXPECT_EQ(from(shared / (std::string(name) + ".apx"), "Format:"), from(dir / "alone" / "a.apx", "Format:"));
        EXPECT_EQ(from(shared / (std::string(name) + ".rls"), "[RULES]"), from(dir / "alone" / "a.rls", "[RULES]"));
        EXPECT_EQ(classifications(shared / (std::string(name) + ".cls")), classifications(dir / "alone" / "a.cls"));
    }
    expectOnlyTablesAndResults(dir / "shared");
}

// `tessel <module>`: the module's own output, then one line with what it wrote and what it found;
// the files named with folders are found and written where they are; --quiet leaves the line out.
TEST(Workspace, ModulesEndWithWhatTheyWroteAndFound) {
    if (!modulesBuilt()) GTEST_SKIP() << "the modules are not built";
    tessel::test::TempDir dir;
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "the data.x");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "the data.x" / "t.isf");
    const fs::path work = dir / "work";
    const std::string t = "../the data.x/t";
    struct Case {
        std::vector<std::string> args;
        std::string line;  // the closing line, the figure's digits left out where they vary
    };
    const Case cases[] = {
        {{"approx", t + ".isf", "-l", "0.8"}, "approx wrote " + t + ".apx: quality of sorting "},
        {{"reducts", t + ".isf", t + ".apx", t + ".rdx", "OVERALL"}, "reducts wrote " + t + ".rdx: "},
        {{"approx", t + ".isf"}, "approx wrote " + t + ".apx: quality of sorting "},
        {{"mincover", t + ".isf", t + ".apx", "certain", "1"}, "mincover wrote " + t + ".rls: "},
        {{"classifier", t + ".isf", t + ".rls", t + ".isf", "/dev/null"}, "classifier wrote " + t + ".cls: accuracy "},
        {{"foldtest", t + ".isf"}, "foldtest wrote 20 files: " + t + "_01_l.isf ... " + t + "_10_t.isf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto r = run(program("tessel"), c.args, work);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        ASSERT_GT(r.out.size(), 1u);
        const std::string last = r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1);
        EXPECT_EQ(last.rfind(c.line, 0), 0u) << last;
        // The module's own output comes first.
        EXPECT_GT(r.out.size(), last.size());
    }
    EXPECT_EQ(filesIn(work), std::set<std::string>{});
    expectOnlyTablesAndResults(dir / "the data.x");
    EXPECT_TRUE(fs::exists(dir / "the data.x" / "t_10_t.isf"));

    auto quiet = run(program("tessel"), {"approx", t + ".isf", "--quiet"}, work);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.out.find("approx wrote"), std::string::npos);
    // A failing module's own message is shown, and nothing is said to be written.
    auto failed = run(program("tessel"), {"mincover", t + ".isf", "missing.apx", "certain", "1"}, work);
    EXPECT_NE(failed.exitCode, 0);
    EXPECT_FALSE((failed.out + failed.err).empty());
    EXPECT_EQ(failed.out.find("mincover wrote"), std::string::npos) << failed.out;
}

}  // namespace
