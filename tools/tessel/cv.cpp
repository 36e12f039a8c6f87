/*
 * Runs a cross-validation of an information table: command parses the options, run resolves output
 * paths, and Experiment reads the table, sorts it by decision and deals each repetition's examples
 * into folds. One task per setting, repetition and fold writes that fold's learning and testing
 * files into its own scratch folder, induces rules, runs the setting's classifier and reads back
 * the classification, with FoldUi standing in for the front-end's dialogs. Tasks run in parallel,
 * each into its own TaskOutcome slot, and are reported in task order afterwards. gather then adds
 * their counts per repetition and per setting. When fold files are kept, they are moved beside the
 * table and a results file, and optionally a project, is written; the report goes out last as
 * text, CSV or JSON.
 */
#include "tools/tessel/cv.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

#include "foldtest/folds.h"
#include "formats/cls/cls_reader.h"
#include "frontend/core/documents.h"
#include "frontend/core/module_commands.h"
#include "frontend/core/project.h"
#include "frontend/core/runner.h"
#include "frontend/core/scratch_folder.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "system/threads.h"
#include "tools/tessel/cv_result.h"

namespace tessel::cv {
namespace {

namespace fe = tessel::frontend;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Repetitions after the first, without --seed, take their folds from this seed.
constexpr std::uint64_t kDefaultSeed = 1;

// A fold's front-end: no questions (the parameters are given), no windows; what the front-end would
// show is kept for the run's report.
class FoldUi : public fe::FrontEndUi {
public:
    // Appended to as given, with no separator added.
    std::string info;      // the information-bar text
    // Joined with line breaks; when a fold fails, this text is preferred over the generic failure
    // reason.
    std::string messages;  // the messages the front-end would show in a box
    std::string output;    // what the modules printed

    void showMessage(const std::string& text, fe::MessageIcon) override {
        if (!messages.empty()) messages += "\n";
        messages += text;
    }
    // Every yes/no question is answered no, and the dialogs below answer nothing, so nothing
    // blocks a worker thread.
    bool askYesNo(const std::string&) override { return false; }
    std::optional<double> askConsistencyLevel() override { return std::nullopt; }
    std::optional<tessel::RuleType> askRuleType() override { return std::nullopt; }
    std::optional<fe::RuleLimits> askRuleLimits() override { return std::nullopt; }
    // The first offered name is chosen without asking.
    std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>& names) override {
        return names.front();
    }
    std::optional<fe::FilterSettings> askFilterSettings(int) override { return std::nullopt; }
    std::optional<std::string> openFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> saveFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    void appendInfo(const std::string& text) override { info += text; }
    // No window is opened; the result document passed in is dropped.
    std::unique_ptr<fe::ResultWindow> openResultWindow(std::unique_ptr<fe::ResultDocument>, fe::ProblemFile&) override {
        return nullptr;
    }
    void showConfusionMatrix(const fe::ConfusionMatrix&) override {}
    void moduleOutput(const std::string& text) override { output += text; }
};

// Text made for the information bar, as plain text lines.
std::string plain(const std::string& text) {
    // Removes only the CR of each CR LF pair: "a\r\nb" becomes "a\nb", while a lone CR stays.
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k)
        if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out += text[k];
    return out;
}

// Simple takes the configured simple classifier, Coverage and Interval take programs in the
// application's folder, and Score falls through to the configured default classifier.
std::string classifierFor(DecisionScheme scheme, const fe::PathnameSettings& paths, const fs::path& appDir) {
    switch (scheme) {
        case DecisionScheme::Simple: return paths.simpleClassifier;
        case DecisionScheme::Coverage: return (appDir / "classifier-coverage").string();
        case DecisionScheme::Interval: return (appDir / "classifier-interval").string();
        case DecisionScheme::Score: break;
    }
    return paths.classifier;
}

// Stratified random folds: the examples of each class in a random order, dealt out to the folds in
// turn, the turn going on from one class to the next (so that the folds differ in size by one at
// most). The generator and the seed sequence are fixed by the language standard: the same seed
// gives the same folds everywhere.
std::vector<int> randomFolds(const std::vector<int>& sortedDecisions, int n, std::uint64_t seed, int repetition) {
    // Seeding from both halves of the seed and the repetition gives each repetition its own folds
    // for one seed.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32),
                           static_cast<std::uint32_t>(repetition)};
    std::mt19937_64 random(sequence);
    std::vector<int> folds(sortedDecisions.size(), 0);
    // Folds are numbered from 1. For example, with n = 3, a class of 4 and a class of 2, and a
    // starting turn of 1, the first class gets folds 2,3,1,2 and the second 3,1, so every fold
    // holds two examples.
    int turn = static_cast<int>(random() % static_cast<std::uint64_t>(n));
    for (const foldtest::ClassRun& run : foldtest::classRuns(sortedDecisions)) {
        std::vector<int> order(static_cast<size_t>(run.length));
        for (int i = 0; i < run.length; ++i) order[static_cast<size_t>(i)] = run.start + i;
        // A Fisher–Yates shuffle of the class's positions, drawing each swap from the same
        // generator as the turn.
        for (int i = run.length - 1; i > 0; --i)
            std::swap(order[static_cast<size_t>(i)],
                      order[static_cast<size_t>(random() % static_cast<std::uint64_t>(i + 1))]);
        for (int at : order) {
            folds[static_cast<size_t>(at)] = turn + 1;
            turn = (turn + 1) % n;
        }
    }
    return folds;
}

struct Task {
    int setting = 0, repetition = 0, fold = 0;  // repetition and fold from 0
};

// Filled by exactly one task and read only after every task has finished.
struct TaskOutcome {
    FoldResult result;
    std::vector<fe::ClassificationRecord> records;
    std::vector<int> originalClasses;
    std::string info, output;
    fs::path folder;
    // Stays empty when the fold's folder could not be made, which keepFiles uses to skip the
    // outcome.
    foldtest::FoldFileNames names;  // in the task's folder
};

std::string foldNumber(int n, int k) {
    // Pads the fold number with n/10 - k/10 zeros: for n = 10, k = 3 gives "03" and k = 10 gives
    // "10".
    std::string number(static_cast<size_t>(std::max(0, n / 10 - k / 10)), '0');
    return number + std::to_string(k);
}

std::string clockText(double seconds) {
    // Rounds to whole seconds; minutes are not wrapped into hours: 125.4 gives "2:05".
    const long s = std::lround(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

// "folds 12 of 200, 0:07 elapsed, about 1:50 left" on the terminal's last line.
class Progress {
public:
    // done is called from worker threads, so the count and the printing are serialized by the
    // mutex.
    Progress(int total, bool shown, std::FILE* to) : total_(total), shown_(shown), to_(to), start_(Clock::now()) {}
    void done() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
        if (!shown_) return;
        const double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
        std::string text = "folds " + std::to_string(done_) + " of " + std::to_string(total_) + ", " +
                           clockText(elapsed) + " elapsed";
        // The estimate is the elapsed time per finished fold times the folds left: 7 s after 12 of
        // 200 gives 7/12 × 188 ≈ 110 s, "1:50".
        if (done_ < total_) text += ", about " + clockText(elapsed / done_ * (total_ - done_)) + " left";
        // "\r" returns to the line's start and "\033[K" clears what a longer earlier text left to
        // the right.
        std::fprintf(to_, "\r%s\033[K", text.c_str());
        std::fflush(to_);
    }
    void finish() {
        // Clears the line only when a progress line was printed.
        if (shown_ && done_ > 0) std::fputs("\r\033[K", to_);
    }

private:
    int total_, done_ = 0;
    bool shown_;
    std::FILE* to_;
    Clock::time_point start_;
    std::mutex mutex_;
};

// run drives the other methods in a fixed order: readTable, then the tasks, then keepFiles,
// gather, the results file, the project and the report.
class Experiment {
public:
    Experiment(const Options& options, const fs::path& appDir, Console console)
        : options_(options), appDir_(appDir), console_(console) {}
    TesselExit run();

private:
    bool readTable();
    void runTask(const Task& task, TaskOutcome& out) const;
    void gather();
    bool keepFiles(std::vector<TaskOutcome>& outcomes);
    bool writeResultsFile();
    bool saveProject();
    bool writeReport();
    std::string keptName(int fold) const;
    std::string scratchName() const;

    // A reference: the Options given must outlive the experiment, as the one in run does.
    const Options& options_;
    fs::path appDir_;
    Console console_;
    fs::path table_;
    InformationTable sorted_;  // the table, sorted by decision as the fold files hold it
    std::vector<std::vector<int>> folds_;  // per repetition: the fold of every sorted example
    std::vector<int> fileOrder_;           // per sorted example: its position in the file
    std::vector<Setting> settings_;
    fe::PathnameSettings paths_;
    // Its ok() is checked in run before any task writes into it.
    fe::ScratchFolder scratch_;  // the folds' folders, each in a folder of its own below it
    std::vector<TaskOutcome> outcomes_;
    Result result_;
};

// Reads the table, fills fileOrder_, the class sizes and notes, and deals the folds of every
// repetition; false after printing why, so run stops before any task.
bool Experiment::readTable() {
    IsfReader reader(IsfTextVariant::Wrapped);
    if (!reader.read(table_.string())) {
        std::fputs(formatIsfErrors(reader.errors(), IsfTextVariant::Wrapped).c_str(), console_.err);
        std::fprintf(console_.err, "tessel cv: %s is not a table the modules can read\n", table_.c_str());
        return false;
    }
    sorted_ = reader.takeTable();
    const Attribute* decision = sorted_.decisionAttribute();
    const int position = foldtest::decisionPosition(sorted_);
    if (!decision || position < 0) {
        std::fprintf(console_.err, "tessel cv: %s has no decision attribute to cross-validate\n", table_.c_str());
        return false;
    }
    // Where each example of the sorted table stands in the file: the sort is stable on the
    // decision, so the same stable sort of the positions follows it.
    fileOrder_.resize(sorted_.examples.size());
    for (size_t i = 0; i < fileOrder_.size(); ++i) fileOrder_[i] = static_cast<int>(i);
    // Must run before sortByDecision, since it compares the examples in file order. For example,
    // file decisions B, A, B give fileOrder_ = [1, 0, 2].
    std::stable_sort(fileOrder_.begin(), fileOrder_.end(), [&](int a, int b) {
        return foldtest::decisionValue(sorted_.examples[static_cast<size_t>(a)], position) <
               foldtest::decisionValue(sorted_.examples[static_cast<size_t>(b)], position);
    });
    foldtest::sortByDecision(sorted_);
    result_.classes = decision->values;
    result_.classSizes.assign(decision->values.size(), 0);
    int known = 0;
    for (const Example& e : sorted_.examples) {
        const int c = sorted_.classOf(e);
        // Examples whose class index falls outside the decision's values, such as "?", are left
        // out of the class sizes and counted as unknown below.
        if (c >= 0 && c < static_cast<int>(result_.classSizes.size())) {
            ++result_.classSizes[static_cast<size_t>(c)];
            ++known;
        }
    }
    result_.examples = static_cast<int>(sorted_.examples.size());
    // Every fold needs at least one example: 5 folds over 4 examples are refused.
    if (result_.examples < options_.folds) {
        std::fprintf(console_.err, "tessel cv: %d folds need at least %d examples; %s has %d\n", options_.folds,
                     options_.folds, table_.c_str(), result_.examples);
        return false;
    }
    if (known < result_.examples)
        result_.notes.push_back(std::to_string(result_.examples - known) +
                                " examples have no known decision (\"?\"): they are learnt from but not counted.");
    for (size_t c = 0; c < result_.classSizes.size(); ++c) {
        const int m = result_.classSizes[c];
        // For example, with 10 folds and a class of 3 examples, 7 folds test none of that class.
        if (m > 0 && m < options_.folds)
            result_.notes.push_back("Class " + result_.classes[c] + " has " + std::to_string(m) +
                                    " examples, fewer than the " + std::to_string(options_.folds) +
                                    " folds: each of them is tested in a fold of its own, and " +
                                    std::to_string(options_.folds - m) + " folds test none of the class.");
    }

    std::vector<int> decisions;
    decisions.reserve(sorted_.examples.size());
    for (const Example& e : sorted_.examples) decisions.push_back(foldtest::decisionValue(e, position));
    // Without a seed, the first repetition uses foldtest::assignFolds and later ones use
    // randomFolds with kDefaultSeed; with a seed, every repetition is random, numbered from 1.
    result_.firstRepetitionFair = !options_.seed;
    const std::uint64_t seed = options_.seed.value_or(kDefaultSeed);
    for (int r = 0; r < options_.repeat; ++r)
        folds_.push_back(r == 0 && result_.firstRepetitionFair ? foldtest::assignFolds(decisions, options_.folds)
                                                              : randomFolds(decisions, options_.folds, seed, r + 1));
    return true;
}

// Reads the experiment's state only and writes only out, so tasks can run at the same time. Every
// exit goes through finish, which sets the failure and the seconds; counted is set only on full
// success.
void Experiment::runTask(const Task& task, TaskOutcome& out) const {
    const auto start = Clock::now();
    const Setting& setting = settings_[static_cast<size_t>(task.setting)];
    FoldResult& fold = out.result;
    fold.fold = task.fold + 1;
    fold.counts = fe::ConfusionMatrix(result_.classes);
    // For example, setting 0, repetition 1, fold 2 works in "s1-r2-f3".
    out.folder = fs::path(scratch_.path()) / ("s" + std::to_string(task.setting + 1) + "-r" + std::to_string(task.repetition + 1) +
                                  "-f" + std::to_string(task.fold + 1));
    auto finish = [&](const std::string& failure) {
        fold.failure = failure;
        fold.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    };
    std::error_code ec;
    fs::create_directory(out.folder, ec);
    if (ec) return finish("cannot make the fold's scratch folder " + out.folder.string() + ": " + ec.message());

    // The files take the sanitized scratch name here; keptName is used only in the information
    // text.
    const std::string base = (out.folder / scratchName()).string();
    const foldtest::FoldFileNames files = foldtest::foldFileNames(base, options_.folds, fold.fold);
    out.names = {files.learning, files.testing};
    std::string error;
    if (!foldtest::writeFold(sorted_, folds_[static_cast<size_t>(task.repetition)], fold.fold, files, error))
        return finish(error);
    const std::vector<int>& assignment = folds_[static_cast<size_t>(task.repetition)];
    // The examples that this repetition's assignment puts in this fold.
    fold.testExamples = static_cast<int>(std::count(assignment.begin(), assignment.end(), fold.fold));

    FoldUi ui;
    fe::ModuleRunner runner(ui, paths_);
    // Starts the information text as the front-end would, e.g. "10 - CrossValidation - 03 learning
    // file …", with CR LF line ends.
    ui.appendInfo(std::to_string(options_.folds) + " - CrossValidation - " + foldNumber(options_.folds, fold.fold) +
                  " learning file " + keptName(fold.fold) + "\r\n\r\n");
    auto failed = [&](const std::string& what) {
        out.info = ui.info;
        out.output = ui.output;
        finish(ui.messages.empty() ? what : ui.messages);
    };

    fe::CRulesDoc rules;
    rules.algorithm = setting.rules;
    fe::CRulesDoc::Parameters parameters;
    parameters.level = setting.level;
    parameters.ruleType = setting.ruleType;
    parameters.limits.maxLength = setting.length;
    parameters.limits.strength = setting.strength;
    // Rules are induced from the learning file alone; their .rls name is derived from it below.
    if (!rules.open(out.names.learning, runner, parameters)) return failed("no rules were induced");
    fold.ruleCount = rules.rulesHeader.ruleCount;

    const std::string rls = fe::resultName(out.names.learning, "rls");
    const std::string cls = fe::resultName(out.names.testing, "cls");
    const std::string classifier = classifierFor(setting.scheme, paths_, appDir_);
    // The classifier takes the learning file, its rules and the testing file, and writes the .cls
    // file that openClassification reads next.
    fe::RunOutcome c = runner.run(fe::classificationCall(classifier, out.names.learning, rls, out.names.testing,
                                                         options_.keepTraces),
                                  cls);
    if (c == fe::RunOutcome::NotStarted) return failed("cannot start " + classifier);
    if (c != fe::RunOutcome::Done) return failed("the classifier wrote no classification");

    fe::CRulesDoc classification;
    if (!classification.openClassification(out.names.testing, rls, cls, ui))
        return failed("cannot read the classification " + cls);
    out.records = std::move(classification.classification);
    out.originalClasses = classification.originalClasses();
    fold.counts.accumulate(out.records, out.originalClasses);
    ui.appendInfo(fold.counts.summaryText() + "\r\n");
    out.info = ui.info;
    out.output = ui.output;
    fold.counted = true;
    finish("");
}

// The table's name in the scratch folders: the modules take letters, digits, "_" and "-" and one
// ".", so anything else in the table's name becomes "_" there.
std::string Experiment::scratchName() const {
    // For example, "my data.v2.isf" has the stem "my data.v2" and becomes "my_data_v2.isf"; a stem
    // "-x" becomes "t-x.isf", so the name never starts with "-".
    std::string stem = table_.stem().string();
    for (char& c : stem)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            c = '_';
    if (stem.empty() || stem.front() == '-') stem.insert(0, "t");
    return stem + ".isf";
}

// The name a fold file has in the report: beside the table when the files are kept there, else its
// name alone.
std::string Experiment::keptName(int fold) const {
    // Uses the table's own path, not the scratch name.
    const foldtest::FoldFileNames kept = foldtest::foldFileNames(table_.string(), options_.folds, fold);
    if (options_.keepsFoldFiles()) return kept.learning;
    return fs::path(kept.learning).filename().string();
}

// Must run after keepFiles, since it moves each outcome's result away.
void Experiment::gather() {
    const int k = options_.folds, r = options_.repeat;
    for (size_t s = 0; s < settings_.size(); ++s) {
        SettingResult setting;
        setting.setting = settings_[s];
        setting.counts = fe::ConfusionMatrix(result_.classes);
        for (int rep = 0; rep < r; ++rep) {
            RepetitionResult repetition;
            repetition.counts = fe::ConfusionMatrix(result_.classes);
            // fileOrder_[i] is the file position of sorted example i, so this turns the sorted
            // fold assignment back into file order.
            repetition.foldOfExample.assign(fileOrder_.size(), 0);
            for (size_t i = 0; i < fileOrder_.size(); ++i)
                repetition.foldOfExample[static_cast<size_t>(fileOrder_[i])] = folds_[static_cast<size_t>(rep)][i];
            for (int f = 0; f < k; ++f) {
                // The index matches the order in which run creates tasks (setting, then
                // repetition, then fold): with r = 2 and k = 5, setting 1, repetition 0, fold 3 is
                // outcome (2 + 0) × 5 + 3 = 13.
                TaskOutcome& o = outcomes_[(s * static_cast<size_t>(r) + static_cast<size_t>(rep)) * static_cast<size_t>(k) +
                                           static_cast<size_t>(f)];
                // Totals add the records themselves, in fold order, as the front-end adds them.
                repetition.counts.accumulate(o.records, o.originalClasses);
                setting.counts.accumulate(o.records, o.originalClasses);
                setting.seconds += o.result.seconds;
                repetition.folds.push_back(std::move(o.result));
            }
            setting.repetitions.push_back(std::move(repetition));
        }
        result_.settings.push_back(std::move(setting));
    }
}

// Moves the fold files out of the scratch folder beside the table; a file that does not exist is
// skipped, and a failed move is reported but the other moves go on.
bool Experiment::keepFiles(std::vector<TaskOutcome>& outcomes) {
    const fs::path folder = table_.parent_path();
    bool ok = true;
    for (TaskOutcome& o : outcomes) {
        if (o.names.learning.empty()) continue;
        // The files take the table's name beside it (in the scratch folder they have a name every
        // module accepts).
        const foldtest::FoldFileNames kept = foldtest::foldFileNames(table_.string(), options_.folds, o.result.fold);
        const std::pair<std::string, std::string> files[] = {
            {o.names.learning, kept.learning},
            {o.names.testing, kept.testing},
            {fe::resultName(o.names.learning, "rls"), fe::resultName(kept.learning, "rls")},
            {fe::resultName(o.names.testing, "cls"), fe::resultName(kept.testing, "cls")},
            {fe::resultName(o.names.testing, "dbg"), fe::resultName(kept.testing, "dbg")}};
        for (const auto& [from, to] : files) {
            std::error_code ec;
            if (!fs::exists(from, ec)) continue;
            std::string error;
            if (!fe::moveReplacing(from, to, error)) {
                std::fprintf(console_.err, "tessel cv: %s\n", error.c_str());
                ok = false;
            }
        }
    }
    const std::string base = table_.string();
    const foldtest::FoldFileNames first = foldtest::foldFileNames(base, options_.folds, 1);
    const foldtest::FoldFileNames last = foldtest::foldFileNames(base, options_.folds, options_.folds);
    result_.keptFolder = folder.string();
    // A description for the report, from the first fold's learning file to the last fold's testing
    // file.
    result_.foldFilesPattern = fs::path(first.learning).filename().string() + " ... " +
                               fs::path(last.testing).filename().string() + " with their .rls and .cls files";
    return ok;
}

// The front-end's results file: every fold's counts, then the final results (only when every fold
// was counted).
bool Experiment::writeResultsFile() {
    // Covers only the first setting's first repetition; a fold that was not counted leaves just
    // its header line.
    const std::string name = fe::resultName(table_.string(), "res");
    std::FILE* f = std::fopen(name.c_str(), "w");
    if (!f) {
        std::fprintf(console_.err, "tessel cv: cannot write the results file %s\n", name.c_str());
        return false;
    }
    const SettingResult& s = result_.settings.front();
    const std::string prefix = std::to_string(options_.folds) + " - CrossValidation -";
    const fs::path folder = table_.parent_path();
    for (const FoldResult& fold : s.repetitions.front().folds) {
        const std::string learning =
            (folder / fs::path(foldtest::foldFileNames(table_.string(), options_.folds, fold.fold).learning).filename())
                .string();
        std::fprintf(f, "%s %s %s %s\n\n", prefix.c_str(), foldNumber(options_.folds, fold.fold).c_str(),
                     "learning file", learning.c_str());
        if (fold.counted) std::fprintf(f, "%s\n", fold.counts.summaryText().c_str());
    }
    if (s.complete())
        std::fprintf(f, "%s %s\n\n", (prefix + " final results").c_str(), s.repetitions.front().counts.summaryText().c_str());
    const bool ok = std::fclose(f) == 0;
    if (!ok) std::fprintf(console_.err, "tessel cv: cannot write the results file %s\n", name.c_str());
    result_.resultsFile = name;
    return ok;
}

bool Experiment::saveProject() {
    fe::CProjectDoc doc;
    doc.addProblemFile(table_.string());
    // Each kept learning file is added with the rules and classification found beside it; folds
    // whose files were not moved are left out.
    for (const FoldResult& fold : result_.settings.front().repetitions.front().folds) {
        const foldtest::FoldFileNames names = foldtest::foldFileNames(table_.string(), options_.folds, fold.fold);
        std::error_code ec;
        if (!fs::exists(names.learning, ec)) continue;
        fe::ProblemFile& learning = doc.addProblemFile(names.learning);
        const std::string rls = fe::resultName(names.learning, "rls");
        const std::string cls = fe::resultName(names.testing, "cls");
        if (fs::exists(rls, ec)) learning.attachResult(rls, fe::ResultKind::Rules);
        if (fs::exists(cls, ec)) learning.attachResult(cls, fe::ResultKind::Classification, nullptr, names.testing, rls);
    }
    std::string error;
    if (!doc.save(options_.project, error)) {
        std::fprintf(console_.err, "tessel cv: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool Experiment::writeReport() {
    // The whole report is built before any output is opened.
    std::string text = options_.format == ReportFormat::Json  ? jsonReport(result_)
                       : options_.format == ReportFormat::Csv ? csvReport(result_)
                                                              : textReport(result_);
    if (options_.output.empty()) {
        std::fwrite(text.data(), 1, text.size(), console_.out);
        std::fflush(console_.out);
        return true;
    }
    std::FILE* f = std::fopen(options_.output.c_str(), "w");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The file is closed even when the write fell short, and either failure counts.
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(console_.err, "tessel cv: cannot write %s\n", options_.output.c_str());
        return false;
    }
    // Says where the result went for CSV and JSON.
    if (options_.format != ReportFormat::Text) std::fprintf(console_.out, "tessel cv: the result is in %s\n", options_.output.c_str());
    return true;
}

TesselExit Experiment::run() {
    const auto start = Clock::now();
    std::error_code ec;
    // Made absolute and normalized so that parent_path and the names made beside the table work.
    table_ = fs::absolute(options_.table, ec).lexically_normal();
    if (!fs::is_regular_file(table_, ec)) {
        std::fprintf(console_.err, "tessel cv: cannot find %s\n", table_.c_str());
        return TesselExit::Failure;
    }
    if (!readTable()) return TesselExit::Failure;
    settings_ = options_.settings();
    paths_ = fe::PathnameSettings::defaults(appDir_.string());
    paths_.keepTraces = options_.keepTraces;
    // The threshold comes from the environment variable when set, else from the default.
    paths_.conesThreshold = fe::conesThresholdFrom(std::getenv(fe::kConesThresholdVariable), fe::kConesThreshold);
    if (!scratch_.ok()) {
        std::fprintf(console_.err, "tessel cv: %s\n", scratch_.error().c_str());
        return TesselExit::Failure;
    }

    const int jobs = threadsFor(options_.jobs);
    result_.table = table_.string();
    result_.folds = options_.folds;
    result_.repetitions = options_.repeat;
    result_.seed = options_.seed;
    result_.jobs = jobs;

    std::vector<Task> tasks;
    // Tasks go in setting, repetition, fold order; gather depends on this order to find each
    // outcome.
    for (int s = 0; s < static_cast<int>(settings_.size()); ++s)
        for (int r = 0; r < options_.repeat; ++r)
            for (int f = 0; f < options_.folds; ++f) tasks.push_back({s, r, f});
    outcomes_.resize(tasks.size());
    // Shown only when not verbose and standard error is a terminal, so the carriage-return line
    // never lands in a file.
    Progress progress(static_cast<int>(tasks.size()), !options_.verbose && ::isatty(::fileno(console_.err)), console_.err);
    // Each task writes only its own outcome slot; Progress is the only shared state written during
    // the loop.
    parallelFor(tasks.size(), jobs, [&](size_t t, size_t) {
        runTask(tasks[t], outcomes_[t]);
        progress.done();
    });
    progress.finish();

    // What the front-end would have shown, fold by fold, and the modules' own messages. A CSV or
    // JSON result on standard output stays whole: the text goes to standard error then.
    std::FILE* info = options_.format != ReportFormat::Text && options_.output.empty() ? console_.err : console_.out;
    // Printed in task order after all tasks have finished, whatever order they finished in.
    for (size_t t = 0; t < tasks.size(); ++t) {
        const TaskOutcome& o = outcomes_[t];
        if (options_.verbose) {
            if (settings_.size() > 1 || options_.repeat > 1)
                std::fprintf(info, "-- %s, repetition %d, fold %d\n",
                             settings_[static_cast<size_t>(tasks[t].setting)].label().c_str(), tasks[t].repetition + 1,
                             tasks[t].fold + 1);
            std::fputs(plain(o.info).c_str(), info);
            std::fflush(info);
            std::fputs(o.output.c_str(), console_.err);
        }
        if (!o.result.counted) {
            // Standard output is flushed first, so an error appears after the text already
            // written.
            std::fflush(console_.out);
            std::fprintf(console_.err, "tessel cv: %s, repetition %d, fold %d: %s\n",
                         settings_[static_cast<size_t>(tasks[t].setting)].label().c_str(), tasks[t].repetition + 1,
                         tasks[t].fold + 1, plain(o.result.failure).c_str());
            if (!options_.verbose && !o.output.empty()) std::fputs(o.output.c_str(), console_.err);
        }
    }

    bool ok = true;
    // Must precede gather: keepFiles reads each outcome's fold number, which gather moves away.
    if (options_.keepsFoldFiles()) ok = keepFiles(outcomes_) && ok;
    gather();
    if (options_.keepsFoldFiles()) {
        ok = writeResultsFile() && ok;
        if (!options_.project.empty()) ok = saveProject() && ok;
    }
    // Shown only when every fold of the first setting was counted, as in the results file.
    if (options_.verbose && options_.keepsFoldFiles() && result_.settings.front().complete()) {
        std::fputs(plain(std::to_string(options_.folds) + " - CrossValidation - final results\r\n\r\n" +
                         result_.settings.front().repetitions.front().counts.summaryText() + "\r\n")
                       .c_str(),
                   info);
    }
    result_.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ok = writeReport() && ok;
    // A setting with an uncounted fold makes the exit a failure even when every file was written.
    for (const SettingResult& s : result_.settings) ok = ok && s.complete();
    return ok ? TesselExit::Done : TesselExit::Failure;
}

}  // namespace

// The output and project paths are resolved against the current directory before the experiment
// starts.
TesselExit run(const Options& options, const fs::path& appDir, Console console) {
    Options absolute = options;
    std::error_code ec;
    if (!absolute.output.empty()) absolute.output = fs::absolute(absolute.output, ec).string();
    if (!absolute.project.empty()) absolute.project = fs::absolute(absolute.project, ec).string();
    Experiment experiment(absolute, appDir, console);
    return experiment.run();
}

TesselExit command(const Arguments& args, Console console, const fs::path& appDir) {
    Options options;
    std::string message;
    // Help prints the usage and succeeds; an error prints the message and the usage and returns
    // the command-line exit.
    switch (parseOptions(args, options, message)) {
        case Parsed::Help: std::fputs(usageText(), console.out); return TesselExit::Done;
        case Parsed::Error:
            std::fprintf(console.err, "tessel cv: %s\n%s", message.c_str(), usageText());
            return TesselExit::CommandLine;
        case Parsed::Run: break;
    }
    return run(options, appDir, console);
}

}  // namespace tessel::cv
