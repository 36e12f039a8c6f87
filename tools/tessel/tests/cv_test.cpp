// tessel cv beyond the front-end's run: its options, repetitions with seeded folds, settings compared
// on the same folds, parallel folds, and the JSON result read back; and that its default run is the
// front-end's own cross-validation, fold files and totals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frontend/core/commands.h"
#include "frontend/core/tests/scripted_ui.h"
#include "infotable/numbers.h"
#include "testsupport/testsupport.h"
#include "tools/tessel/cv_options.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tessel::test::program;
using tessel::test::run;

TEST(CvOptions, ParsesListsAndRefusesWhatCannotRun) {
    using tessel::cv::Options;
    using tessel::cv::Parsed;
    std::string message;
    Options o;
    ASSERT_EQ(tessel::cv::parseOptions({"t.isf"}, o, message), Parsed::Run) << message;
    EXPECT_EQ(o.folds, 10);
    EXPECT_EQ(o.repeat, 1);
    EXPECT_FALSE(o.seed);
    EXPECT_TRUE(o.keepsFoldFiles());
    ASSERT_EQ(o.settings().size(), 1u);
    EXPECT_EQ(o.settings()[0].label(), "mincover level 1 certain score");

    o = Options();
    ASSERT_EQ(tessel::cv::parseOptions({"--level", "1,0.9", "t.isf", "--rules", "mincover,omnirule", "--rule-type",
                                        "certain,possible", "--length", "2,3", "--folds", "5", "--repeat", "3",
                                        "--seed", "42", "--jobs", "2", "--format", "json", "-o", "r.json"},
                                       o, message),
              Parsed::Run)
        << message;
    EXPECT_EQ(o.table, "t.isf");
    EXPECT_EQ(o.folds, 5);
    EXPECT_EQ(o.repeat, 3);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.jobs, 2);
    EXPECT_EQ(o.output, "r.json");
    std::vector<std::string> labels;
    for (const auto& s : o.settings()) labels.push_back(s.label());
    // A rule type counts at level 1 only, a length for omnirule only.
    EXPECT_EQ(labels, (std::vector<std::string>{
                          "mincover level 1 certain score", "mincover level 1 possible score",
                          "mincover level 0.9 certain score", "omnirule level 1 certain length 2 strength 0 score",
                          "omnirule level 1 certain length 3 strength 0 score",
                          "omnirule level 1 possible length 2 strength 0 score",
                          "omnirule level 1 possible length 3 strength 0 score",
                          "omnirule level 0.9 certain length 2 strength 0 score",
                          "omnirule level 0.9 certain length 3 strength 0 score"}));
    EXPECT_FALSE(o.keepsFoldFiles());

    const std::vector<std::vector<std::string>> wrong{
        {},
        {"a.isf", "b.isf"},
        {"t.isf", "--folds", "1"},
        {"t.isf", "--folds", "ten"},
        {"t.isf", "--repeat", "0"},
        {"t.isf", "--seed", "-1"},
        {"t.isf", "--level", "1,1.5"},
        {"t.isf", "--level", ""},
        {"t.isf", "--rules", "mincover,allrules"},
        {"t.isf", "--scheme", "vote"},
        {"t.isf", "--rule-type", "sure"},
        {"t.isf", "--length", "0"},
        {"t.isf", "--strength", "101"},
        {"t.isf", "--jobs", "0"},
        {"t.isf", "--format", "xml"},
        {"t.isf", "--unknown"},
        {"t.isf", "--level"},
        {"t.isf", "--repeat", "2", "--project", "p.brx"},
        {"t.isf", "--level", "1,0.9", "--keep-traces"},
    };
    for (const auto& args : wrong) {
        Options bad;
        message.clear();
        std::string words;
        for (const auto& a : args) words += a + " ";
        EXPECT_EQ(tessel::cv::parseOptions(args, bad, message), Parsed::Error) << words;
        EXPECT_FALSE(message.empty()) << words;
    }
    EXPECT_EQ(tessel::cv::parseOptions({"t.isf", "--level", "2", "--help"}, o, message), Parsed::Help);
}

// 90 examples on three gain criteria, the class from their sum with some examples against it: the
// rules are not perfect, so the folds show in the figures.
std::string noisyTable() {
    std::string isf = "**ATTRIBUTES\n+ A: (integer)\n+ B: (integer)\n+ C: (integer)\n+ D: [low, mid, high]\n"
                      "decision: D\n**PREFERENCES\nA: gain\nB: gain\nC: gain\nD: gain\n**EXAMPLES\n";
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 5 + 1;
    };
    for (int i = 0; i < 90; ++i) {
        const unsigned a = next(), b = next(), c = next();
        const unsigned sum = a + b + c;
        int cls = sum < 8 ? 0 : sum < 11 ? 1 : 2;
        if (i % 11 == 0) cls = (cls + 1) % 3;
        isf += std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
               (cls == 0 ? "low" : cls == 1 ? "mid" : "high") + "\n";
    }
    return isf + "**END\n";
}

// Times and the number of jobs are the only parts of a result that may differ between runs.
void dropTimes(json& j) {
    if (j.is_object()) {
        j.erase("seconds");
        j.erase("jobs");
        for (auto& [key, value] : j.items()) dropTimes(value);
    } else if (j.is_array()) {
        for (auto& value : j) dropTimes(value);
    }
}

json runJson(const tessel::test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), {"cv", "t.isf", "--format", "json", "-o", "r.json"});
    auto r = run(program("tessel"), args, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    return json::parse(tessel::test::readFile(dir / "r.json"));
}

TEST(CvExperiments, SeedsJobsAndSettingsInTheJsonResult) {
    for (const char* m : {"approx", "mincover", "domlem", "classifier"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    dir.write("t.isf", noisyTable());
    const std::vector<std::string> experiment{"--folds", "3", "--repeat", "3", "--level", "1,0.8",
                                              "--rules", "mincover,domlem"};

    auto args = experiment;
    args.insert(args.end(), {"--seed", "7", "--jobs", "1"});
    json one = runJson(dir, args);
    args.back() = "2";
    json two = runJson(dir, args);
    // The whole result read back: its schema as documented.
    EXPECT_EQ(one["format"], "tessel-cv");
    EXPECT_EQ(one["version"], 1);
    EXPECT_EQ(one["examples"], 90);
    EXPECT_EQ(one["classes"], json({"LOW", "MID", "HIGH"}));
    EXPECT_EQ(one["folds"], 3);
    EXPECT_EQ(one["repetitions"], 3);
    EXPECT_EQ(one["seed"], 7);
    EXPECT_EQ(one["first_repetition"], "random");
    EXPECT_EQ(one["jobs"], 1);
    ASSERT_EQ(one["settings"].size(), 4u);
    for (const json& s : one["settings"]) {
        EXPECT_TRUE(s["complete"].get<bool>()) << s["label"];
        ASSERT_EQ(s["repetitions"].size(), 3u);
        double mean = 0;
        for (const json& r : s["repetitions"]) {
            ASSERT_EQ(r["folds"].size(), 3u);
            int tested = 0;
            for (const json& f : r["folds"]) {
                tested += f["counts"]["sample_size"].get<int>();
                EXPECT_EQ(f["test_examples"], f["counts"]["sample_size"]);
            }
            EXPECT_EQ(tested, 90);  // every example tested once per repetition
            EXPECT_EQ(r["counts"]["sample_size"], 90);
            EXPECT_EQ(r["fold_of_example"].size(), 90u);
            const json& c = r["counts"];
            EXPECT_DOUBLE_EQ(c["accuracy"].get<double>(),
                             (90 - c["incorrect"].get<double>() - c["unclassified"].get<int>()) / 90.0);
            mean += c["accuracy"].get<double>() / 3;
        }
        EXPECT_NEAR(s["mean_accuracy"].get<double>(), mean, 1e-12);
        EXPECT_TRUE(s["sd_accuracy"].is_number());
        EXPECT_EQ(s["counts"]["sample_size"], 270);
    }
    // The settings run on the same folds.
    for (size_t r = 0; r < 3; ++r)
        EXPECT_EQ(one["settings"][0]["repetitions"][r]["fold_of_example"],
                  one["settings"][3]["repetitions"][r]["fold_of_example"]);
    // Different folds in each repetition, stratified: the classes spread over the folds evenly.
    EXPECT_NE(one["settings"][0]["repetitions"][0]["fold_of_example"],
              one["settings"][0]["repetitions"][1]["fold_of_example"]);
    for (const json& f : one["settings"][0]["repetitions"][1]["folds"]) {
        const json totals = f["counts"]["class_totals"];
        const json all = one["class_sizes"];
        for (size_t c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(totals[c].get<int>() * 3 - all[c].get<int>()), 3) << f.dump();
    }

    EXPECT_EQ(two["jobs"], 2);
    dropTimes(one);
    dropTimes(two);
    EXPECT_EQ(one, two);

    // The same seed again gives the same folds; another seed other folds. Without a seed the first
    // repetition is the front-end's assignment and the others are those of seed 1.
    json again = runJson(dir, {"--folds", "3", "--repeat", "3", "--seed", "7"});
    json other = runJson(dir, {"--folds", "3", "--repeat", "3", "--seed", "8"});
    json seedOne = runJson(dir, {"--folds", "3", "--repeat", "3", "--seed", "1"});
    json unseeded = runJson(dir, {"--folds", "3", "--repeat", "3"});
    EXPECT_EQ(unseeded["first_repetition"], "front-end");
    EXPECT_TRUE(unseeded["seed"].is_null());
    for (size_t r = 0; r < 3; ++r) {
        const json& folds = again["settings"][0]["repetitions"][r]["fold_of_example"];
        EXPECT_EQ(folds, one["settings"][0]["repetitions"][r]["fold_of_example"]) << r;
        EXPECT_NE(folds, other["settings"][0]["repetitions"][r]["fold_of_example"]) << r;
        if (r > 0) {
            EXPECT_EQ(unseeded["settings"][0]["repetitions"][r]["fold_of_example"],
                      seedOne["settings"][0]["repetitions"][r]["fold_of_example"]);
        }
    }
    // The front-end's assignment: the examples of a class in file order, slices of it per fold.
    const json& fair = unseeded["settings"][0]["repetitions"][0]["fold_of_example"];
    EXPECT_NE(fair, seedOne["settings"][0]["repetitions"][0]["fold_of_example"]);

    // Text and CSV carry the same figures: the comparison table and a row per fold.
    auto text = run(program("tessel"), [&] {
        auto a = experiment;
        a.insert(a.begin(), {"cv", "t.isf", "--seed", "7"});
        return a;
    }(), dir.path());
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string mean = tessel::formatFixed(one["settings"][2]["mean_accuracy"].get<double>(), 4);
    EXPECT_NE(text.out.find("domlem level 1 certain score  " ), std::string::npos) << text.out;
    EXPECT_NE(text.out.find(mean), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("recall LOW"), std::string::npos) << text.out;
    EXPECT_EQ(text.err, "");  // no progress line when standard error is not a terminal
    auto csv = run(program("tessel"), {"cv", "t.isf", "--folds", "3", "--repeat", "2", "--format", "csv"}, dir.path());
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("rules,level,rule_type,length,strength,scheme,repetition,fold,", 0), 0u) << csv.out;
    size_t lines = 0;
    for (char ch : csv.out) lines += ch == '\n';
    EXPECT_EQ(lines, 1u + 2 * 4 + 1);  // the header, three folds and a total per repetition, the setting
    // Nothing is left beside the table when only the result is kept.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "t.isf" || entry.path().filename() == "r.json") << entry.path();
}

// Class smaller than the number of folds, a table smaller than it, a failing module.
TEST(CvExperiments, SmallClassesTooManyFoldsAndFailingModules) {
    for (const char* m : {"approx", "mincover", "omnirule", "classifier", "classifier-interval"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "t.isf");
    // A table whose name no module takes (a blank) in a folder with a dot: the folds run under a
    // name they take, and the files kept beside the table carry the table's name.
    fs::create_directories(dir / "a b.v2");
    fs::copy_file(tessel::test::examplesDir() / "students.isf", dir / "a b.v2" / "my table.isf");
    auto r = run(program("tessel"),
                 {"cv", "a b.v2/my table.isf", "--folds", "6", "--rules", "omnirule", "--scheme", "interval"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Note: Class BAD has 4 examples, fewer than the 6 folds: each of them is tested in a fold of "
                         "its own, and 2 folds test none of the class.\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("all rules (omnirule), level 1, certain, rules of length 3 at most"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "a b.v2" / "my table_1_l.rls") && fs::exists(dir / "a b.v2" / "my table_6_t.cls"));
    EXPECT_NE(tessel::test::readFile(dir / "a b.v2" / "my table.res").find("6 - CrossValidation - final results"),
              std::string::npos);

    r = run(program("tessel"), {"cv", "t.isf", "--folds", "13"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("tessel cv: 13 folds need at least 13 examples;"), std::string::npos) << r.err;

    // A module that fails: its own message is shown, without --verbose, and the run fails.
    setenv("TESSEL_OMNIRULE_MEMORY", "4K", 1);
    r = run(program("tessel"), {"cv", "t.isf", "--folds", "2", "--rules", "omnirule"}, dir.path());
    unsetenv("TESSEL_OMNIRULE_MEMORY");
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.err.find("tessel cv: omnirule level 1 certain length 3 strength 0 score, repetition 1, fold 1: "),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Out of memory!"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("1: failed"), std::string::npos) << r.out;
}

// tessel cv with 10 folds and one repetition is the front-end's cross-validation: the same fold
// files, results file and totals.
TEST(CvExperiments, TenFoldsOnceAreTheFrontEndsCrossValidation) {
    for (const char* m : {"approx", "mincover", "classifier", "foldtest"})
        if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
    tessel::test::TempDir dir;
    fs::create_directories(dir / "front end");
    fs::create_directories(dir / "tessel");
    dir.write("front end/t.isf", noisyTable());
    dir.write("tessel/t.isf", noisyTable());

    namespace fe = tessel::frontend;
    fe::CProjectDoc doc;
    fe::ProjectTree tree;
    fe::test::ScriptedUi ui;
    const fe::PathnameSettings paths = fe::PathnameSettings::defaults(program("tessel").parent_path().string());
    fe::ProjectCommands commands(doc, tree, ui, paths);
    const fs::path frontEnd = fs::canonical(dir / "front end");
    fe::ItemId root = commands.addProblemFileIfNew((frontEnd / "t.isf").string());
    fe::CrossValidationResult expected = commands.crossValidate(root, fe::CRulesDoc::Parameters{0.8, tessel::RuleType::Certain, {}});
    ASSERT_TRUE(expected.completed) << ui.info;

    auto r = run(program("tessel"), {"cv", "tessel/t.isf", "--folds", "10", "--repeat", "1", "--level", "0.8",
                                     "--format", "json", "-o", "r.json"},
                 dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    const json result = json::parse(tessel::test::readFile(dir / "r.json"));
    const fs::path mine = fs::canonical(dir / "tessel");
    for (int k = 1; k <= 10; ++k) {
        const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        // The classifications from their first entry on (the header holds the time of the run).
        auto body = [](const std::string& text) {
            const size_t at = text.find("[CLASSIFICATION]");
            return at == std::string::npos ? text : text.substr(at);
        };
        for (const char* suffix : {"_l.isf", "_t.isf", "_t.cls"})
            EXPECT_EQ(body(tessel::test::readFile(mine / ("t_" + n + suffix))),
                      body(tessel::test::readFile(frontEnd / ("t_" + n + suffix))))
                << n << suffix;
    }
    std::string res = tessel::test::readFile(frontEnd / "t.res");
    for (size_t at = res.find(frontEnd.string()); at != std::string::npos; at = res.find(frontEnd.string(), at))
        res.replace(at, frontEnd.string().size(), mine.string());
    EXPECT_EQ(tessel::test::readFile(mine / "t.res"), res);

    const json& counts = result["settings"][0]["repetitions"][0]["counts"];
    const fe::ConfusionMatrix& total = *expected.total;
    EXPECT_EQ(counts["sample_size"], total.sampleSize());
    EXPECT_EQ(counts["incorrect"].get<double>(), total.incorrect());
    EXPECT_EQ(counts["unclassified"], total.unclassified());
    EXPECT_EQ(counts["ambiguous"], total.ambiguous());
    EXPECT_EQ(counts["class_totals"], json(total.classTotals()));
    for (int o = 0; o < total.classCount(); ++o)
        for (int a = 0; a < total.classCount(); ++a) EXPECT_EQ(counts["matrix"][o][a], total.cell(o, a));
    EXPECT_EQ(result["first_repetition"], "front-end");
}

}  // namespace
