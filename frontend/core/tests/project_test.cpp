/*
 * Tests the front-end core in four areas: the project document, the confusion matrix, the command
 * lines built for the modules, and the runner for child processes. The project tests build
 * CProjectDoc trees of problem files and their results. They read them back through
 * serialize/deserialize and save/load, and check which removals reach a ProjectObserver. The
 * confusion matrix tests pass ClassificationRecord lists and original class indices to accumulate,
 * then compare counts, summaries and report text. The command tests compare each ModuleCall's
 * text, arguments and working folder. The Execute tests run real /bin programs through a CExecute
 * subclass that collects the output.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>

#include "frontend/core/confusion_matrix.h"
#include "frontend/core/execute.h"
#include "frontend/core/module_commands.h"
#include "frontend/core/project.h"
#include "frontend/core/project_tree.h"
#include "testsupport/comma_locale.h"
#include "testsupport/testsupport.h"

namespace tessel::frontend {
namespace {

// The project document through its file (the bytes themselves are tested in formats/brx): a
// classification keeps its rules and test file, and a refused file appends nothing.
TEST(ProjectFile, ReadsBackWhatItWritesAndRefusesABrokenFileWhole) {
    // The source holds two problem files. The first has an approximations result and a
    // classification that carries both a test file and a rules file. The second has no results, so
    // an empty result list is written too.
    CProjectDoc doc;
    ProblemFile& p = doc.addProblemFile("/d/t.isf");
    p.attachResult("/d/t.apx", ResultKind::Approximations);
    p.attachResult("/d/t.cls", ResultKind::Classification, nullptr, "/d/u.isf", "/d/t.rls");
    doc.addProblemFile("/d/empty.isf");
    const std::string bytes = doc.serialize();

    CProjectDoc back;
    // The target already holds one problem file, so the read is seen to append: index 0 stays
    // /kept.isf and the two files read back land at 1 and 2.
    back.addProblemFile("/kept.isf");
    std::string error;
    ASSERT_TRUE(back.deserialize(bytes, error)) << error;
    ASSERT_EQ(back.problems.size(), 3u);  // appended to what the project held
    // problems[1] is /d/t.isf as read back; its results keep their order, so [0] is the
    // approximations and [1] the classification.
    const ResultFile& cls = *back.problems[1]->results[1];
    EXPECT_EQ(cls.kind, ResultKind::Classification);
    EXPECT_EQ(cls.rulesFile, "/d/t.rls");
    EXPECT_EQ(cls.testFile, "/d/u.isf");
    EXPECT_TRUE(back.problems[1]->results[0]->rulesFile.empty());
    EXPECT_EQ(back.problems[2]->path, "/d/empty.isf");

    CProjectDoc refused;
    refused.addProblemFile("/kept.isf");
    // One extra byte after valid content makes the whole read fail, and the size check below shows
    // that no problem read before the failure was kept.
    EXPECT_FALSE(refused.deserialize(bytes + "x", error));
    EXPECT_EQ(error, "Unexpected file format.");
    EXPECT_EQ(refused.problems.size(), 1u);  // nothing appended
}

TEST(ProjectFile, SavesThroughATemporaryFileAndLoads) {
    test::TempDir dir;
    CProjectDoc doc;
    doc.addProblemFile((dir / "t.isf").string()).attachResult((dir / "t.rdx").string(), ResultKind::Reducts);
    std::string error;
    ASSERT_TRUE(doc.save((dir / "p.brx").string(), error)) << error;
    CProjectDoc back;
    ASSERT_TRUE(back.load((dir / "p.brx").string(), error)) << error;
    // Comparing the serialized forms checks that the loaded document equals the saved one, without
    // listing fields.
    EXPECT_EQ(back.serialize(), doc.serialize());
    // Saving into a folder that does not exist fails. The folder then still holds only p.brx, so
    // neither save left its temporary file behind.
    EXPECT_FALSE(doc.save((dir / "missing" / "p.brx").string(), error));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

// Records each removal the document reports as "problem result", in the order the reports arrive.
struct RemovedLog : ProjectObserver {
    std::vector<std::string> removed;
    void resultRemoved(const std::string& problem, const std::string& result) override {
        removed.push_back(problem + " " + result);
    }
};

TEST(Project, RemovingARulesResultRemovesTheClassificationsMadeWithItEverywhere) {
    CProjectDoc doc;
    RemovedLog log;
    doc.observer = &log;
    ProblemFile& a = doc.addProblemFile("a.isf");
    ProblemFile& b = doc.addProblemFile("b.isf");
    // a.rls is used by a.cls on a and by b.cls on b, while b2.cls uses other.rls and must survive
    // the removal.
    a.attachResult("a.rls", ResultKind::Rules);
    a.attachResult("a.cls", ResultKind::Classification, nullptr, "a.isf", "a.rls");
    b.attachResult("b.cls", ResultKind::Classification, nullptr, "b.isf", "a.rls");
    b.attachResult("b2.cls", ResultKind::Classification, nullptr, "b.isf", "other.rls");
    EXPECT_TRUE(doc.isRulesFileUsed("a.rls"));
    doc.removeResult("a.isf", "a.rls");
    // Only the classifications made with the rules are reported, across both problems; the rules
    // result named in the call is not in the log.
    EXPECT_EQ(log.removed, (std::vector<std::string>{"a.isf a.cls", "b.isf b.cls"}));
    EXPECT_TRUE(a.results.empty());
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(b.results[0]->name, "b2.cls");

    // Every classification whose rulesFile equals the old name is rewritten to the new name.
    doc.renameRulesReferences("other.rls", "new.rls");
    EXPECT_EQ(b.results[0]->rulesFile, "new.rls");

    // Only the first result of a name goes.
    a.attachResult("same.apx", ResultKind::Approximations);
    b.attachResult("same.apx", ResultKind::Approximations);
    // Both problems hold same.apx, but only a's copy, the first in problem order, is removed.
    doc.removeResultEverywhere("same.apx");
    EXPECT_EQ(a.findResult("same.apx"), nullptr);
    EXPECT_NE(b.findResult("same.apx"), nullptr);

    // isNewProblemFile is false while a problem of that path is in the document, and true once it
    // is removed.
    EXPECT_FALSE(doc.isNewProblemFile("a.isf"));
    doc.removeProblemFile("a.isf");
    EXPECT_TRUE(doc.isNewProblemFile("a.isf"));
}

TEST(Project, RemovingRulesTakesTheTreeItemsOfTheirOwnClassifications) {
    // y.isf classified with the rules of both tables: two items named y.cls, one per table.
    CProjectDoc doc;
    ProjectTree tree;
    // The tree is the observer, so removals the document reports delete the matching tree items.
    doc.observer = &tree;
    // Tree items are inserted by hand, in step with the document; a returned ItemId of 0 means no
    // item, as findChild shows below.
    ItemId a = tree.insertProblemItem("a.isf"), b = tree.insertProblemItem("b.isf");
    doc.addProblemFile("a.isf");
    doc.addProblemFile("b.isf");
    ProblemFile& pa = *doc.findProblemFile("a.isf");
    ProblemFile& pb = *doc.findProblemFile("b.isf");
    pa.attachResult("y.cls", ResultKind::Classification, nullptr, "y.isf", "a.rls");
    tree.insertResultItem("y.cls", a);
    pb.attachResult("b.rls", ResultKind::Rules);
    ItemId rules = tree.insertResultItem("b.rls", b);
    pb.attachResult("y.cls", ResultKind::Classification, nullptr, "y.isf", "b.rls");
    tree.insertResultItem("y.cls", b);

    // The document reports only the classification it removes with the rules, so the test deletes
    // the rules item itself.
    doc.removeResult("b.isf", "b.rls");
    tree.deleteItem(rules);
    // a's y.cls has the same name but was made with a.rls. It stays in both document and tree, so
    // removal in the tree follows the problem item, not the name alone.
    EXPECT_NE(pa.findResult("y.cls"), nullptr);
    EXPECT_NE(tree.findChild(a, "y.cls"), 0);
    EXPECT_TRUE(pb.results.empty());
    // Both the y.cls and b.rls items under b are gone.
    EXPECT_TRUE(tree.item(b)->children.empty());
}

TEST(Project, ClosingAWindowLetsTheResultForgetIt) {
    // Sets a flag when destroyed, so the test can see when the window dies and who destroyed it.
    struct Window : ResultWindow {
        bool* destroyed;
        explicit Window(bool* d) : destroyed(d) {}
        ~Window() override { *destroyed = true; }
    };
    bool destroyed = false;
    ProblemFile p("t.isf");
    auto* w = new Window(&destroyed);
    // The result takes ownership of w through the unique_ptr.
    ResultFile& r = p.attachResult("t.apx", ResultKind::Approximations, std::unique_ptr<ResultWindow>(w));
    // forgetWindow drops the result's pointer without destroying the window, so the manual delete
    // below is the only one.
    p.forgetWindow(w);
    EXPECT_EQ(r.window, nullptr);
    delete w;  // the window's own frame destroys it
    EXPECT_TRUE(destroyed);
    destroyed = false;
    // This window is never forgotten, so removing its result destroys it.
    p.attachResult("t.rls", ResultKind::Rules, std::make_unique<Window>(&destroyed));
    p.removeResult(p.findResult("t.rls"));
    EXPECT_TRUE(destroyed);  // removing a result closes its window
}

// A one-part record: mark and class, with the second part empty.
ClassificationRecord one(const std::string& mark, const std::string& cls) { return {1, mark, cls, "", "", {}}; }
// A two-part record whose arguments follow the written form, so two("<", "A", "C", ">") stands for
// <A, C>.
ClassificationRecord two(const std::string& m1, const std::string& c1, const std::string& c2, const std::string& m2) {
    return {2, m1, c1, c2, m2, {}};
}

TEST(ConfusionMatrixTest, CountsEveryFormOfAssignment) {
    struct Case {
        const char* name;
        std::vector<std::string> classes;
        ClassificationRecord record;
        int original;
        double incorrect;
        int unclassified, ambiguous;
        int matrixCell;  // matrix[original][assigned] for one-part forms, -1 when no cell changes
    } cases[] = {
        {"plain class, right", {"A", "B", "C"}, one("", "B"), 1, 0, 0, 0, 1},
        {"plain class, wrong", {"A", "B", "C"}, one("", "C"), 1, 1, 0, 0, 2},
        {"marked class >, wrong", {"A", "B", "C"}, one(">", "A"), 2, 1, 0, 0, 0},
        {"other mark, wrong but not counted", {"A", "B", "C"}, one("~", "A"), 2, 0, 0, 0, 0},
        {"unknown class name", {"A", "B", "C"}, one("", "Z"), 0, 0, 0, 0, -1},
        {"<all> spanning", {"A", "B", "C"}, two("<", "A", "C", ">"), 1, 0, 1, 0, -1},
        {">all< spanning, inner original", {"A", "B", "C"}, two(">", "A", "C", "<"), 1, 1, 0, 0, -1},
        {">all< spanning, end original", {"A", "B", "C"}, two(">", "A", "C", "<"), 2, 1, 0, 1, -1},
        {"two classes, >a, b<", {"A", "B"}, two(">", "A", "B", "<"), 0, 0, 1, 0, -1},
        {"<L, U> containing", {"A", "B", "C", "D"}, two("<", "B", "C", ">"), 2, 0.5, 0, 1, -1},
        {"<L, U> outside", {"A", "B", "C", "D"}, two("<", "B", "C", ">"), 0, 1, 0, 0, -1},
        {">L, U< inner", {"A", "B", "C", "D"}, two(">", "A", "C", "<"), 1, 1, 0, 0, -1},
        {">L, U< outer", {"A", "B", "C", "D"}, two(">", "A", "C", "<"), 3, 1.0 - 1.0 / 3, 0, 1, -1},
        {"no assignment", {"A", "B"}, ClassificationRecord{0, "", "", "", "", {}}, 0, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfusionMatrix m(c.classes);
        // Each case adds a single example, so the sample size is 1 and each figure is that
        // example's own share. In "<L, U> containing", the interval B..C holds the original C,
        // which gives incorrect 0.5 and ambiguous 1.
        m.accumulate({c.record}, {c.original});
        EXPECT_DOUBLE_EQ(m.incorrect(), c.incorrect);
        EXPECT_EQ(m.unclassified(), c.unclassified);
        EXPECT_EQ(m.ambiguous(), c.ambiguous);
        EXPECT_EQ(m.sampleSize(), 1);
        // The cells sum to 0 when the assignment fills no cell, as with intervals, unknown names
        // or no assignment. Otherwise they sum to 1, at [original][matrixCell].
        int total = 0;
        for (int o = 0; o < m.classCount(); ++o)
            for (int a = 0; a < m.classCount(); ++a) total += m.cell(o, a);
        if (c.matrixCell < 0) {
            EXPECT_EQ(total, 0);
        } else {
            EXPECT_EQ(total, 1);
            EXPECT_EQ(m.cell(c.original, c.matrixCell), 1);
        }
    }
}

TEST(ConfusionMatrixTest, ExamplesWithoutAKnownClassCountNowhere) {
    // -1: the example's own decision is "?"; whatever it was assigned, it is in no figure.
    ConfusionMatrix m({"A", "B"});
    // Originals {0, -1, -1, -1}: only the first record, A given A, counts, so the sample size is
    // 1, the class totals are {1, 0} and cell(0,0) is 1.
    m.accumulate({one("", "A"), one("", "B"), two("<", "A", "B", ">"), ClassificationRecord{0, "", "", "", "", {}}},
                 {0, -1, -1, -1});
    EXPECT_EQ(m.sampleSize(), 1);
    EXPECT_EQ(m.unclassified(), 0);
    EXPECT_DOUBLE_EQ(m.incorrect(), 0);
    EXPECT_EQ(m.classTotals(), (std::vector<int>{1, 0}));
    EXPECT_EQ(m.cell(0, 0), 1);
}

TEST(ConfusionMatrixTest, SummaryTextIsExact) {
    ConfusionMatrix m({"BAD", "GOOD"});
    // Four examples: BAD to BAD, BAD to GOOD, GOOD to GOOD, and GOOD given the interval over both
    // classes. That gives correct 2 of 4, incorrect 1 and unclassified 1, the same outcome as the
    // "<all> spanning" case above, and the error 0.500000 equals 1 − 2/4.
    m.accumulate({one("", "BAD"), one("", "GOOD"), one("", "GOOD"), two("<", "BAD", "GOOD", ">")}, {0, 0, 1, 1});
    EXPECT_EQ(m.summaryText(),
              "\r\nSample size\tCorrect\tPerc. Correct\tIncorrect\tPerc. Incorrect\tUnclassified\tPerc. "
              "Unclassified\tAmbiguous\tPerc. Ambiguous\r\n"
              "4\t2.0\t0.50\t1.0\t0.25\t1\t0.25\t0\t0.00\r\n\r\n"
              "Overall classification error: 0.500000\r\n\r\n"
              " | 2/1 | 0/1 | \r\n"
              " | 0/0 | 2/1 | \r\n");
    ConfusionMatrix empty({"A", "B"});
    // A matrix with nothing accumulated still writes its figures as zeros.
    EXPECT_NE(empty.summaryText().find("0\t0.0\t0.00\t0.0\t0.00\t0\t0.00\t0\t0.00"), std::string::npos);
}

TEST(ConfusionMatrixTest, SummaryFiguresAndReportAgreeWithTheCounts) {
    ConfusionMatrix m({"BAD", "GOOD"});
    m.accumulate({one("", "BAD"), one("", "GOOD"), one("", "GOOD"), two("<", "BAD", "GOOD", ">")}, {0, 0, 1, 1});
    const ConfusionSummary s = summarize(m);
    EXPECT_EQ(s.sampleSize, 4);
    EXPECT_DOUBLE_EQ(s.correct, 2);
    EXPECT_DOUBLE_EQ(s.accuracy, 0.5);
    EXPECT_DOUBLE_EQ(s.overallError, 0.5);
    ASSERT_EQ(s.classes.size(), 2u);
    EXPECT_EQ(s.classes[0].examples, 2);
    // The two BAD examples were assigned BAD once and GOOD once.
    EXPECT_EQ(s.classes[0].assigned, (std::vector<int>{1, 1}));
    EXPECT_DOUBLE_EQ(s.classes[0].accuracy, 0.5);
    // One of the two GOOD examples sits in the GOOD cell; the interval answer adds to no cell, so
    // the share is 0.5.
    EXPECT_DOUBLE_EQ(s.classes[1].rowShares[1], 0.5);  // the interval answer is in no cell
    EXPECT_EQ(s.cellTotal(1, 1), 2);
    EXPECT_EQ(s.cellTotal(1, 0), 0);
    EXPECT_EQ(confusionReport(m),
              "Confusion matrix (rows: original class, columns: assigned class)\n" +
                  std::string(kConfusionCellLegend) + " Below each cell: its share of the row.\n" +
                  "        BAD   GOOD  accuracy\n"
                  "BAD     2/1    0/1     50.0%\n"
                  "      50.0%  50.0%\n"
                  "GOOD    0/0    2/1     50.0%\n"
                  "       0.0%  50.0%\n"
                  "Examples: 4, correct: 2.0, incorrect: 1.0, unclassified: 1, ambiguous: 0\n"
                  "Overall accuracy: 50.00% (classification error 0.500000)\n");
    // A class without examples has no shares rather than "nan".
    ConfusionMatrix empty({"A", "B"});
    // A class without examples gets accuracy 0, and the report never prints "nan".
    EXPECT_EQ(summarize(empty).classes[1].accuracy, 0.0);
    EXPECT_EQ(confusionReport(empty).find("nan"), std::string::npos);
}

TEST(ModuleCommands, TextAndArgumentsOfEveryCall) {
    // The spaces in the folder and file names test quoting. Each call works in the table's folder
    // and names files relative to it; a test table in another folder keeps its full path.
    const std::string isf = "/home/An User/My Data/Table.ISF";
    const std::string dir = "/home/An User/My Data";
    // The cases show the choices each builder makes. Minimal cover is the only builder whose tool
    // and file names stay unquoted, and it writes the level only below 1. All rules uses DRSA at
    // level 1 and VCDRSA with -l below it. A classification without traces gets /dev/null as an
    // extra argument. Filter always inserts 10000, folds always passes 10, and the editor gets the
    // full path.
    struct Case {
        const char* name;
        ModuleCall call;
        std::string text;
        std::vector<std::string> args;
    } cases[] = {
        {"approximations", approximationsCall("/opt/t/approx", isf, 0.9),
         "\"/opt/t/approx\" \"Table.ISF\" -l 0.900000", {"Table.ISF", "-l", "0.900000"}},
        {"reducts", reductsCall("/opt/t/reducts", isf, "CLASS"),
         "\"/opt/t/reducts\" \"Table.ISF\" \"Table.apx\" \"Table.rdx\" \"CLASS\"",
         {"Table.ISF", "Table.apx", "Table.rdx", "CLASS"}},
        {"minimal cover, certain", minimalCoverCall("/opt/t/mincover", isf, RuleType::Certain, 0.85),
         "/opt/t/mincover Table.ISF Table.apx certain 0.85", {"Table.ISF", "Table.apx", "certain", "0.85"}},
        {"minimal cover, possible", minimalCoverCall("/opt/t/mincover", isf, RuleType::Possible, 1),
         "/opt/t/mincover Table.ISF Table.apx possible", {"Table.ISF", "Table.apx", "possible"}},
        {"all rules, level 1", allRulesCall("/opt/t/omnirule", isf, 1, RuleType::Certain, 3, 5),
         "\"/opt/t/omnirule\" \"Table.ISF\" \"Table.apx\" \"DRSA\" \"certain\" 3 5",
         {"Table.ISF", "Table.apx", "DRSA", "certain", "3", "5"}},
        {"all rules, level below 1", allRulesCall("/opt/t/omnirule", isf, 0.99, RuleType::Certain, 2, 0),
         "\"/opt/t/omnirule\" \"Table.ISF\" \"Table.apx\" \"VCDRSA\" -l 0.99 2 0",
         {"Table.ISF", "Table.apx", "VCDRSA", "-l", "0.99", "2", "0"}},
        {"classification, test table elsewhere, no traces",
         classificationCall("/opt/t/classifier", isf, dir + "/Table.rls", "/other/test.isf", false),
         "\"/opt/t/classifier\" \"Table.ISF\" \"Table.rls\" \"/other/test.isf\" \"/dev/null\"",
         {"Table.ISF", "Table.rls", "/other/test.isf", "/dev/null"}},
        {"classification keeping its traces",
         classificationCall("/opt/t/classifier", isf, dir + "/Table.rls", "/other/test.isf", true),
         "\"/opt/t/classifier\" \"Table.ISF\" \"Table.rls\" \"/other/test.isf\"",
         {"Table.ISF", "Table.rls", "/other/test.isf"}},
        {"discretisation", discretisationCall("/opt/t/discretisator", isf, dir + "/c.dsc", dir + "/out.isf"),
         "\"/opt/t/discretisator\" \"Table.ISF\" \"c.dsc\" -o \"out.isf\"", {"Table.ISF", "c.dsc", "-o", "out.isf"}},
        {"filter", filterCall("/opt/t/filter", dir + "/r.rls", 2, 0.5, 1, 4, dir + "/f.rls"),
         "\"/opt/t/filter\" \"r.rls\" 2 10000 0.5 1 1 4 -o \"f.rls\"",
         {"r.rls", "2", "10000", "0.5", "1", "1", "4", "-o", "f.rls"}},
        {"folds", foldsCall("/opt/t/foldtest", isf), "\"/opt/t/foldtest\" \"Table.ISF\" \"10\"", {"Table.ISF", "10"}},
        {"editor", editorCall("xdg-open", isf), "xdg-open " + isf, {isf}},
    };
    // The test checks three things for every call: the exact command-line text, the arguments
    // without the program, and the working folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call.commandLine, c.text);
        EXPECT_EQ(c.call.args, c.args);
        EXPECT_EQ(c.call.workDir, dir);
    }
}

// The front-end runs inside Qt, which sets the C library's locale from the environment: in a locale
// whose decimal mark is a comma the command lines and texts keep the suite's numbers.
TEST(ModuleCommands, NumbersStayTheSuitesUnderACommaLocale) {
    // Builds every text here that holds a fractional number, so each can be compared under both
    // locales.
    auto texts = [] {
        ConfusionMatrix m({"BAD", "GOOD"});
        m.accumulate({one("", "BAD"), one("", "GOOD"), two("<", "BAD", "GOOD", ">")}, {0, 1, 1});
        return std::vector<std::string>{approximationsCall("approx", "t.isf", 0.8).commandLine,
                                        minimalCoverCall("mincover", "t.isf", RuleType::Certain, 0.85).commandLine,
                                        allRulesCall("omnirule", "t.isf", 0.75, RuleType::Certain, 2, 12.5).commandLine,
                                        filterCall("filter", "r.rls", 2, 0.5, 1, 4, "f.rls").commandLine,
                                        m.summaryText()};
    };
    // setlocale with nullptr only queries the locale, and its result is copied because later
    // setlocale calls may overwrite the returned string.
    const std::string original = std::setlocale(LC_ALL, nullptr);
    const std::vector<std::string> underC = texts();
    // Under the starting locale the level is written with a dot.
    EXPECT_EQ(underC[0], "\"approx\" \"t.isf\" -l 0.800000");
    // When useCommaLocale returns false, the locale is restored before the test is skipped.
    if (!test::useCommaLocale()) {
        std::setlocale(LC_ALL, original.c_str());
        GTEST_SKIP() << test::kNoCommaLocale;
    }
    const std::vector<std::string> underComma = texts();
    // The locale is restored before comparing, so later tests run under the starting locale
    // whatever the result.
    std::setlocale(LC_ALL, original.c_str());
    EXPECT_EQ(underComma, underC);
}

// Appends every OnOutput chunk to output, and the mutex serialises the appends.
class Collecting : public CExecute {
public:
    std::string output;
    std::mutex m;

protected:
    void OnOutput(const char* text) override {
        std::lock_guard<std::mutex> lock(m);
        output += text;
    }
};

TEST(Execute, RunsWaitsCollectsAndStops) {
    test::TempDir dir;
    Collecting run;
    // The call waits for the child and still returns true although the shell exits with 3: the
    // return reports the launch, and exitCode gives the program's status. The output shows both
    // the working folder and the text written to stderr.
    ASSERT_TRUE(run.Execute("/bin/sh", {"-c", "pwd; echo to-err >&2; exit 3"}, dir.path().string(), true, true));
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.exitCode(), 3);
    EXPECT_NE(run.output.find(dir.path().string()), std::string::npos);
    EXPECT_NE(run.output.find("to-err"), std::string::npos);

    // A program that does not exist makes Execute return false.
    EXPECT_FALSE(run.Execute((dir / "no-such-module").string(), {}, "", true));

    auto start = std::chrono::steady_clock::now();
    // Without waiting, the call returns while sleep is still running.
    ASSERT_TRUE(run.Execute("/bin/sleep", {"30"}, "", false));
    EXPECT_TRUE(run.IsRunning());
    // While a child runs, a second Execute is refused.
    EXPECT_FALSE(run.Execute("/bin/true", {}, "", true));  // one child at a time
    // A stopped child reports exit code -1, and the time check shows Stop did not wait out the 30
    // seconds.
    run.Stop(true);
    EXPECT_FALSE(run.IsRunning());
    EXPECT_EQ(run.exitCode(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(Execute, AProgramWithoutAFolderIsTheOneInTheCurrentFolderWhereverTheChildRuns) {
    test::TempDir dir;
    // Two links to /bin/sh, front/module and front/bin/module, cover a bare name and a relative
    // path.
    std::filesystem::create_directories(dir / "front" / "bin");
    std::filesystem::create_directories(dir / "tables");
    std::filesystem::create_symlink("/bin/sh", dir / "front" / "module");
    std::filesystem::create_symlink("/bin/sh", dir / "front" / "bin" / "module");
    const std::filesystem::path old = std::filesystem::current_path();
    // The parent runs in front while each child runs in tables, so the relative names must resolve
    // against the parent's folder and not the child's.
    std::filesystem::current_path(dir / "front");
    for (const char* program : {"module", "bin/module"}) {
        SCOPED_TRACE(program);
        Collecting run;
        // Because pwd prints tables, the child both started and ran in its own working folder.
        EXPECT_TRUE(run.Execute(program, {"-c", "pwd"}, (dir / "tables").string(), true, true));
        EXPECT_NE(run.output.find((dir / "tables").string()), std::string::npos);
    }
    std::filesystem::current_path(old);
}

}  // namespace
}  // namespace tessel::frontend
