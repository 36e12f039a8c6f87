// The 10-fold cross-validation: foldtest splits the problem file, then for every fold minimal cover
// (or sequential-covering) rules are induced from the learning file and classify the testing file; the counts add up in a
// confusion matrix per fold and in total.
#include <cstdio>

#include "frontend/core/commands.h"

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

}  // namespace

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
            std::optional<std::string> type = ui.askRuleType();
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
        rules->kindText = foldRules == FoldRules::Domlem ? kDomlemRules : "Minimal cover rules";
        std::unique_ptr<ConfusionMatrix> fold;
        if (rules->open(names.learning, runner_, parameters)) {
            if (!out.total) out.total = std::make_unique<ConfusionMatrix>(rules->classNames());
            fold = std::make_unique<ConfusionMatrix>(rules->classNames());
            if (learning) {
                attach(*learning, rls, std::move(rules));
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
            attach(*learning, cls, std::move(classification));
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
    ui.showConfusionMatrix(*out.total);
    return out;
}

}  // namespace tessel::frontend
