// The project view's commands without the view: adding and removing files, renaming, showing a
// result window, the calculations, discretisation, rule filtering, classification and the 10-fold
// cross-validation. The GUI maps its menu entries and the selected tree item onto these calls.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/core/documents.h"
#include "frontend/core/project.h"
#include "frontend/core/project_tree.h"
#include "frontend/core/ui.h"

namespace tessel::frontend {

enum class Command {
    AddIsfFile, RemoveFile, RenameFile, EditIsfFile, ShowWindow,
    CalculateReducts, CalculateApproximations, CalculateMinimalCoverRules, CalculateAllRules, CalculateDomlemRules,
    DiscretizeIsfFile, FilterRuleset, ReclassifyOriginalFile, ClassifyOtherFile, ClassifyWithoutClassification,
    CrossValidation,
};

// Starts a program without waiting for it (an argument vector, no shell; a bare name is looked up on
// the search path). False when it could not be started; exited, when given, is called from another
// thread with its exit code once it ends.
bool spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                   std::function<void(int)> exited);

// The complaints of the filter dialog about its values, in its order (empty: accepted).
std::string filterComplaints(const FilterSettings& settings);

// The names of a fold's files: base + "_" + two-digit number + "_l" or "_t" + extension.
struct FoldNames {
    std::string learning, testing;
};
FoldNames foldNames(const std::string& problemPath, int fold);

// What a cross-validation left behind, for callers that report it.
struct CrossValidationResult {
    bool completed = false;                  // all ten folds and the final results
    std::unique_ptr<ConfusionMatrix> total;  // null when no fold was counted
    std::vector<std::unique_ptr<ConfusionMatrix>> folds;
    std::string resultsFile;
};

class ProjectCommands {
public:
    ProjectCommands(CProjectDoc& doc, ProjectTree& tree, FrontEndUi& ui, const PathnameSettings& paths);
    ~ProjectCommands();

    // Enabling by the selected item (0: none); pathname settings grey two calculations.
    bool isEnabled(Command command, ItemId selected) const;

    // A root item and a problem file for a file that exists and is not in the project yet.
    ItemId addProblemFileIfNew(const std::string& path);

    void addIsfFile();
    void removeFile(ItemId selected);
    void renameFile(ItemId selected);
    void editIsfFile(ItemId selected);
    void showWindow(ItemId selected);

    void calculateReducts(ItemId root) { calculate(root, ResultKind::Reducts); }
    void calculateApproximations(ItemId root) { calculate(root, ResultKind::Approximations); }
    void calculateMinimalCoverRules(ItemId root) { calculate(root, ResultKind::Rules, RuleAlgorithm::MinimalCover); }
    void calculateAllRules(ItemId root) { calculate(root, ResultKind::Rules, RuleAlgorithm::AllRules); }
    void calculateDomlemRules(ItemId root) { calculate(root, ResultKind::Rules, RuleAlgorithm::Domlem); }
    void discretize(ItemId root);
    void filterRuleset(ItemId rulesItem);
    void reclassifyOriginalFile(ItemId rulesItem);
    void classifyOtherFile(ItemId rulesItem);

    // The 10-fold cross-validation of the selected problem file (or of the parent of the selected
    // result). With preset parameters the level and rule type dialogs are not shown.
    CrossValidationResult crossValidate(ItemId selected,
                                        std::optional<CRulesDoc::Parameters> preset = std::nullopt);

    CProjectDoc& doc;
    ProjectTree& tree;
    FrontEndUi& ui;
    const PathnameSettings& paths;

    // The rules each fold of a cross-validation induces: minimal cover rules (the front-end's own
    // choice) or sequential-covering rules.
    RuleAlgorithm foldRules = RuleAlgorithm::MinimalCover;
    // Classifications (and the folds of a cross-validation) with the simple decision scheme.
    bool simpleScheme = false;
    const std::string& classifierProgram() const { return simpleScheme ? paths.simpleClassifier : paths.classifier; }

private:
    void calculate(ItemId root, ResultKind kind, std::optional<RuleAlgorithm> algorithm = std::nullopt);
    // Attaches a result with a window on its document.
    ResultFile& attach(ProblemFile& problem, const std::string& name, std::unique_ptr<ResultDocument> document);
    // Attaches a result that opens no window (Show Window reads it again).
    ResultFile& attachWithoutWindow(ProblemFile& problem, const std::string& name, const ResultDocument& document);
    // The settings of a cross-validation, one per line, as its summary shows them.
    std::string crossValidationSettings(const CRulesDoc::Parameters& parameters) const;
    // Moves a file, ignoring failure.
    static void moveFile(const std::string& from, const std::string& to);
    bool classify(ItemId rulesItem, const std::string& testFile, const std::string& cls, bool original);

    ModuleRunner runner_;
};

}  // namespace tessel::frontend
