// Sequential-covering rules and the simple decision scheme in the front-end: the Method command,
// the classifications and the cross-validation's folds run domlem and classifier-simple through
// their own pathname settings, and the front-end reads what they write.
#include <gtest/gtest.h>

#include <filesystem>

#include "frontend/core/commands.h"
#include "frontend/core/tests/scripted_ui.h"
#include "testsupport/testsupport.h"

namespace tessel::frontend {
namespace {

namespace fs = std::filesystem;
using test::ScriptedUi;

TEST(DomlemInTheFrontEnd, MethodCommandClassificationAndCrossValidation) {
    PathnameSettings paths = PathnameSettings::defaults(tessel::test::program("approx").parent_path().string());
    for (const std::string* p : {&paths.approximations, &paths.domlem, &paths.simpleClassifier, &paths.crossValidation})
        if (!fs::exists(*p)) GTEST_SKIP() << *p << " is not built";
    tessel::test::TempDir dir;
    // The commands must cope with a blank and an extra dot in a folder name.
    const fs::path folder = dir / "My Tables.v2";
    fs::create_directories(folder);
    const std::string isf = (folder / "Students.isf").string();
    fs::copy_file(tessel::test::examplesDir() / "students.isf", isf);
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    // Back restores the current folder on every exit from the test, including an ASSERT that
    // returns early.
    struct Back {
        fs::path to;
        ~Back() { fs::current_path(to); }
    } back{old};

    ScriptedUi ui;
    CProjectDoc doc;
    ProjectTree tree;
    ProjectCommands commands(doc, tree, ui, paths);
    const ItemId root = commands.addProblemFileIfNew(isf);
    EXPECT_TRUE(commands.isEnabled(Command::CalculateDomlemRules, root));

    // Scripted answers to the Method command's questions: consistency level 1 and certain rules,
    // which show up as "certain 1" on the command line.
    ui.levels = {1.0};
    ui.ruleTypes = {RuleType::Certain};
    commands.calculateDomlemRules(root);
    const std::string rls = (folder / "Students.rls").string();
    // The command line names the table and approximations by bare names, not by paths.
    EXPECT_NE(ui.info.find(paths.domlem + " Students.isf Students.apx certain 1\r\n"), std::string::npos) << ui.info;
    EXPECT_NE(ui.info.find("Sequential covering rules of Students.isf."), std::string::npos) << ui.info;
    ASSERT_FALSE(ui.titles.empty()) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(ui.titles.back(), "DomLem rules: " + rls + " (cons. lev.: 1, certain)");
    const ItemId rulesItem = tree.findChild(root, rls);
    ASSERT_NE(rulesItem, 0u);
    auto* rules = static_cast<CRulesDoc*>(doc.findProblemFile(isf)->findResult(rls)->document);
    ASSERT_NE(rules, nullptr);
    ASSERT_GT(rules->rules.size(), 0u);
    // With level 1 and certain rules, every rule read back has confidence 1, a strength equal to
    // its positive-support count and no negative support.
    for (const Rule& r : rules->rules) {
        EXPECT_EQ(r.confidence, 1.0f);
        EXPECT_EQ(r.strength, static_cast<int>(r.positiveSupport.size()));
        EXPECT_TRUE(r.negativeSupport.empty());
    }

    // simpleScheme switches reclassification to classifier-simple, whose command line quotes each
    // argument and ends with /dev/null.
    commands.simpleScheme = true;
    commands.reclassifyOriginalFile(rulesItem);
    EXPECT_NE(ui.info.find("\"" + paths.simpleClassifier + "\" \"Students.isf\" \"Students.rls\" \"Students.isf\" \"/dev/null\"\r\n"),
              std::string::npos);
    ASSERT_EQ(ui.matrices.size(), 1u);
    // The students example has 12 examples, and the rules classify every one of them.
    EXPECT_EQ(ui.matrices[0]->sampleSize(), 12);
    EXPECT_EQ(ui.matrices[0]->unclassified(), 0);

    commands.foldRules = RuleAlgorithm::Domlem;
    // The folds use DomLem at level 0.8 with certain rules; cv.total sums the folds, again 12
    // examples.
    CrossValidationResult cv = commands.crossValidate(root, CRulesDoc::Parameters{0.8, RuleType::Certain, {}});
    ASSERT_TRUE(cv.completed) << (ui.messages.empty() ? "" : ui.messages.back());
    EXPECT_EQ(cv.total->sampleSize(), 12);
    // Fold 3's learning table: the domlem and classifier command lines for that fold must name it.
    const FoldNames fold = foldNames(isf, 3);
    const std::string learning = fs::path(fold.learning).filename().string();
    // Drops the four-character extension: "X.isf" gives "X", the stem of the fold's approximations
    // file.
    const std::string stem = learning.substr(0, learning.size() - 4);
    EXPECT_NE(ui.info.find(paths.domlem + " " + learning + " " + stem + ".apx certain 0.8\r\n"), std::string::npos);
    EXPECT_NE(ui.info.find("\"" + paths.simpleClassifier + "\" \"" + learning + "\""), std::string::npos);
}

}  // namespace
}  // namespace tessel::frontend
