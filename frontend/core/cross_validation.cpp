// The 10-fold cross-validation: foldtest splits the problem file, then for every fold minimal cover
// (or sequential-covering) rules are induced from the learning file and classify the testing file; the counts add up in a
// confusion matrix per fold and in total.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "frontend/core/commands.h"
#include "infotable/numbers.h"

namespace tessel::frontend {
namespace {

const char* const kFoldtestMissing =
    "Could not run Foldtest module. Please ensure that you entered valid name in the Option->Pathnames dialog.";
const char* const kClassifierMissing =
    "Could not run Classifier module. Please ensure that you entered valid name in the Option->Pathnames dialog.";

struct ResultsFile {
    std::FILE* f = nullptr;
    ~ResultsFile() {
        if (f) std::fclose(f);
    }
};

const char* const kBlockStart = "10 - CrossValidation - ";

}  // namespace

bool CCrossValidationDoc::open(const std::string& res, const std::string& isf, const std::string& recorded,
                               FrontEndUi& ui) {
    problemPath = isf;
    resultFile = res;
    settings = recorded;
    title = "Cross-validation: " + res;
    std::ifstream in(res, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // The classes are the decision values of the folds' tables (as the run named them), else of the
    // problem file; without either the counts still show, under class numbers.
    CRulesDoc table;
    if (table.loadProblemFile(foldNames(isf, 1).learning).empty()) table.loadProblemFile(isf);
    std::vector<std::string> names = table.classNames();
    folds.clear();
    total.reset();
    completed = false;
    for (size_t at = text.find(kBlockStart); at != std::string::npos;) {
        const size_t next = text.find(kBlockStart, at + 1);
        const std::string_view block = std::string_view(text).substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next;
        size_t classes = 0;
        for (size_t line = block.find("\n | "); line != std::string_view::npos; line = block.find("\n | ", line + 1))
            ++classes;
        std::vector<std::string> used = names;
        if (used.size() != classes) {
            used.clear();
            for (size_t c = 1; c <= classes; ++c) used.push_back(std::to_string(c));
        }
        std::optional<ConfusionMatrix> counts = ConfusionMatrix::fromSummaryText(block, used);
        if (!counts) continue;
        if (block.substr(0, block.find('\n')).find("final results") != std::string_view::npos) {
            total = std::move(counts);
            completed = true;
        } else {
            folds.push_back(std::move(*counts));
        }
    }
    if (!in || folds.empty()) {
        ui.showMessage("Cannot read the cross-validation results in " + res + ".", MessageIcon::Error);
        return false;
    }
    // A run that ended early has no final results: the folds it finished add up.
    if (!total) {
        total.emplace(folds.front().classNames());
        for (const ConfusionMatrix& f : folds) total->add(f);
    }
    return true;
}

std::string ProjectCommands::crossValidationSettings(const CRulesDoc::Parameters& parameters) const {
    return "Consistency level: " + formatGeneral(parameters.level) + "\n" +
           "Rule type: " + std::string(ruleTypeText(parameters.ruleType)) + "\n" +
           "Rules of each fold: " + (foldRules == RuleAlgorithm::Domlem ? "sequential covering (DomLem)" : "minimal cover") +
           "\n" + "Decision scheme: " + (simpleScheme ? "simple" : "score") + "\n" +
           "Folds: 10, stratified (foldtest)\n";
}

CrossValidationResult ProjectCommands::crossValidate(ItemId selected, std::optional<CRulesDoc::Parameters> preset) {
    CrossValidationResult out;
    if (!tree.item(selected)) return out;
    const std::string p = tree.isRoot(selected) ? tree.text(selected) : tree.text(tree.parentOf(selected));

    ModuleCall folds = foldsCall(paths.crossValidation, p);
    ui.appendInfo(paths.crossValidation + folds.commandLine + "\r\n");
    // The first learning file must be new: an older set of fold files would be taken for this run's.
    RunOutcome r = runner_.run(folds, foldNames(p, 1).learning, false);
    if (r == RunOutcome::NotStarted) ui.showMessage(kFoldtestMissing, MessageIcon::Error);
    if (r != RunOutcome::Done) return out;

    CRulesDoc::Parameters parameters;
    if (preset) {
        parameters = *preset;
    } else {
        std::optional<double> level = ui.askConsistencyLevel();
        if (!level) return out;
        parameters.level = *level;
        if (*level == 1) {
            std::optional<RuleType> type = ui.askRuleType();
            if (!type) return out;
            parameters.ruleType = *type;
        }
    }

    out.resultsFile = resultName(p, "res");
    ResultsFile results;
    results.f = std::fopen(out.resultsFile.c_str(), "w");
    if (!results.f) {
        ui.showMessage("Cannot write the results file " + out.resultsFile + ".", MessageIcon::Error);
        return out;
    }

    for (int k = 1; k <= 10; ++k) {
        const FoldNames names = foldNames(p, k);
        const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
        ItemId h = addProblemFileIfNew(names.learning);
        if (!h) h = tree.findRoot(names.learning);  // a second run: the learning file is there already
        ProblemFile* learning = doc.findProblemFile(names.learning);

        ui.appendInfo("10 - CrossValidation - " + number + " learning file " + names.learning + "\r\n\r\n");
        std::fprintf(results.f, "%s %s %s %s\n\n", "10 - CrossValidation -", number.c_str(), "learning file",
                     names.learning.c_str());

        // Results of an earlier run under the same names are replaced.
        const std::string rls = resultName(names.learning, "rls");
        const std::string cls = resultName(names.testing, "cls");
        if (learning) {
            for (const std::string& name : {cls, rls})
                if (learning->findResult(name)) {
                    doc.removeResult(learning->path, name);
                    if (ItemId item = tree.findChild(h, name)) tree.deleteItem(item);
                }
        }

        auto rules = std::make_unique<CRulesDoc>();
        rules->algorithm = foldRules;
        std::unique_ptr<ConfusionMatrix> fold;
        if (rules->open(names.learning, runner_, parameters)) {
            if (!out.total) out.total = std::make_unique<ConfusionMatrix>(rules->classNames());
            fold = std::make_unique<ConfusionMatrix>(rules->classNames());
            // The fold files stay in the project; their windows open only when asked for.
            if (learning) {
                attachWithoutWindow(*learning, rls, *rules);
                tree.insertResultItem(rls, h);
            }
        }

        // The classifier writes in a scratch folder: an older classification stays as it was until a
        // new one replaces it whole, so none is set aside under another name.
        RunOutcome c = runner_.run(
            classificationCall(classifierProgram(), names.learning, rls, names.testing, paths.keepTraces), cls);
        if (c != RunOutcome::Done) {
            if (c == RunOutcome::NotStarted) ui.showMessage(kClassifierMissing, MessageIcon::Error);
            return out;
        }

        auto classification = std::make_unique<CRulesDoc>();
        if (!classification->openClassification(names.testing, rls, cls, ui)) return out;
        classification->title = cls;
        // Without the fold's rules the classes come from the classified table (same decision).
        if (!out.total) out.total = std::make_unique<ConfusionMatrix>(classification->classNames());
        if (!fold) fold = std::make_unique<ConfusionMatrix>(classification->classNames());
        out.total->accumulate(classification->classification, classification->originalClasses());
        fold->accumulate(classification->classification, classification->originalClasses());
        ui.appendInfo(fold->summaryText() + "\r\n");
        std::fprintf(results.f, "%s\n", fold->summaryText().c_str());
        out.folds.push_back(std::move(fold));

        if (learning) {
            attachWithoutWindow(*learning, cls, *classification);
            tree.insertResultItem(cls, h);
        }
    }

    const std::string total = out.total->summaryText();
    std::fprintf(results.f, "%s %s\n\n", "10 - CrossValidation - final results", total.c_str());
    std::fclose(results.f);
    results.f = nullptr;
    ui.appendInfo("10 - CrossValidation - final results");
    ui.appendInfo("\r\n\r\n");
    ui.appendInfo(total);
    ui.appendInfo("\r\n");
    out.completed = true;

    // One summary, under the problem file as its results item, from where it reopens.
    auto summary = std::make_unique<CCrossValidationDoc>();
    summary->problemPath = p;
    summary->resultFile = out.resultsFile;
    summary->title = "Cross-validation: " + out.resultsFile;
    summary->total = *out.total;
    for (const auto& f : out.folds) summary->folds.push_back(*f);
    summary->settings = crossValidationSettings(parameters);
    summary->completed = true;
    ui.crossValidationFinished(*summary);
    if (ProblemFile* problem = doc.findProblemFile(p)) {
        if (problem->findResult(out.resultsFile)) doc.removeResult(p, out.resultsFile);
        const std::string settings = summary->settings;
        attach(*problem, out.resultsFile, std::move(summary)).settings = settings;
        const ItemId root = tree.findRoot(p);
        if (root && !tree.findChild(root, out.resultsFile)) tree.insertResultItem(out.resultsFile, root);
    }
    return out;
}

}  // namespace tessel::frontend
