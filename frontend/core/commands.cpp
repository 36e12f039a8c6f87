/*
 * Carries out the front end's project commands on a CProjectDoc and the ProjectTree that shows it,
 * asking the user through FrontEndUi and running external modules through runner_. Most commands
 * first check the selected tree item (a root for a problem file, a child for one of its results).
 * Commands that make a result remove any result they replace from the document and the tree, run
 * or open the new one, attach its document and window to the problem file and then insert its tree
 * item. The tree is the document's observer while the commands object exists. Free helpers build
 * messages and fold file names and start detached processes whose exit code reaches a callback.
 */
#include "frontend/core/commands.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "system/process.h"


namespace tessel::frontend {
namespace {

// Shown only when the runner reports that the module could not be started; other failed outcomes
// show nothing.
const char* const kClassifierMissing =
    "Could not run Classifier module. Please ensure that you entered valid name in the Option->Pathnames dialog.";
const char* const kDiscretisatorMissing =
    "Could not run Discretisator module. Please ensure that you entered valid name in the Option->Pathnames dialog.";
const char* const kFilterMissing =
    "Could not run Filter module. Please ensure that you entered valid name in the Option->Pathnames dialog.";

// The message formats have two "%s": the result name, then the file it belongs to.
std::string fill2(std::string text, const std::string& a, const std::string& b) {
    // The text must hold two "%s". The second search starts after the inserted a, so a name
    // containing "%s" is not filled again: "File %s for %s" with "r.rdx" and "p.isf" gives "File
    // r.rdx for p.isf".
    size_t at = text.find("%s");
    text.replace(at, 2, a);
    at = text.find("%s", at + a.size());
    text.replace(at, 2, b);
    return text;
}

bool exists(const std::string& path) {
    struct stat st {};
    // True whenever stat succeeds, for a folder as well as a file.
    return ::stat(path.c_str(), &st) == 0;
}

// Moves a file without replacing an existing target (the move fails then).
bool moveNoReplace(const std::string& from, const std::string& to) {
    // With RENAME_NOREPLACE the call fails if the target exists.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // EINVAL or ENOSYS mean the flag or call is unsupported; any other error, such as an existing
    // target, ends the move.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: a hard link refuses an existing target too.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    ::unlink(from.c_str());
    return true;
}

// Pads one-digit numbers: 7 gives "07", 12 gives "12".
std::string twoDigits(int k) { return (k < 10 ? "0" : "") + std::to_string(k); }

}  // namespace

// Only a summary with a total matrix shows one.
void FrontEndUi::crossValidationFinished(const CCrossValidationDoc& summary) {
    if (summary.total) showConfusionMatrix(*summary.total);
}

bool FrontEndUi::startDetached(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workDir) {
    // The same launch as spawnDetached, with no exit callback.
    return spawnDetached(program, args, workDir, nullptr);
}

bool spawnDetached(const std::string& program, const std::vector<std::string>& args, const std::string& workDir,
                   std::function<void(int)> exited) {
    // The editor setting may be a bare command name: it is looked up on the search path.
    StartOptions options;
    options.workDir = workDir;
    options.searchPath = true;
    int error = 0;
    const pid_t pid = startProcess(program, args, options, error);
    if (pid < 0) return false;
    // The detached thread waits on the child through waitForProcess and passes its exit code to
    // exited on that thread; a child ended by a signal reports 128 plus the signal number, so
    // signal 9 gives 137.
    std::thread([pid, exited = std::move(exited)] {
        const int status = waitForProcess(pid);
        if (exited) exited(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }).detach();
    return true;
}

std::string filterComplaints(const FilterSettings& s) {
    std::string text;
    // Each failed check adds its own line, so an empty result means the settings pass.
    if (s.minConfidence < 0) text += "Minimal consistency level cannot be lower than 0.\n";
    if (s.minConfidence > 1) text += "Minimal consistency level cannot be higher than 1.\n";
    if (s.minStrength <= 0) text += "Minimal strength cannot be lower than 1.\n";
    if (s.minLength <= 0) text += "Minimal rule length cannot be lower than 1.\n";
    return text;
}

FoldNames foldNames(const std::string& p, int fold) {
    // The extension starts at the first "." among the last four characters; without one, both the
    // base and the extension are empty.
    long start = static_cast<long>(p.size()) - 4;
    // For "data.isf" and fold 3 the search starts at index 4, finds the dot there and gives
    // "data_03_l.isf" and "data_03_t.isf"; a path with no dot in its last four characters gives
    // "_03_l" and "_03_t". Paths shorter than four characters are searched from index 0.
    size_t dot = p.find('.', start < 0 ? 0 : static_cast<size_t>(start));
    std::string base = dot == std::string::npos ? std::string() : p.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : p.substr(dot);
    std::string number = twoDigits(fold);
    return {base + "_" + number + "_l" + ext, base + "_" + number + "_t" + ext};
}

ProjectCommands::ProjectCommands(CProjectDoc& doc, ProjectTree& tree, FrontEndUi& ui, const PathnameSettings& paths)
    : doc(doc), tree(tree), ui(ui), paths(paths), runner_(ui, paths) {
    // The tree hears the document's changes while these commands exist.
    doc.observer = &tree;
}

ProjectCommands::~ProjectCommands() {
    // Cleared only if it still points at this tree, so an observer set since is kept.
    if (doc.observer == &tree) doc.observer = nullptr;
}

// A failed move is ignored; an existing target is never overwritten.
void ProjectCommands::moveFile(const std::string& from, const std::string& to) { (void)moveNoReplace(from, to); }

bool ProjectCommands::isEnabled(Command command, ItemId selected) const {
    // root means the item is a problem file, child any other existing item. A child's result is
    // looked up by its parent's text and its own, so an item whose result was removed finds none.
    const bool root = selected != 0 && tree.isRoot(selected);
    const bool child = selected != 0 && tree.item(selected) && !root;
    const ResultFile* result = nullptr;
    if (child) {
        ProblemFile* p = doc.findProblemFile(tree.text(tree.parentOf(selected)));
        result = p ? p->findResult(tree.text(selected)) : nullptr;
    }
    const bool rules = result && result->kind == ResultKind::Rules;
    switch (command) {
        case Command::AddIsfFile: return true;
        case Command::RemoveFile:
        case Command::CrossValidation: return selected != 0 && tree.item(selected) != nullptr;
        // An item whose result is gone offers nothing to show or rename.
        case Command::RenameFile:
        case Command::ShowWindow: return result != nullptr;
        case Command::EditIsfFile:
        case Command::CalculateMinimalCoverRules:
        case Command::CalculateAllRules:
        case Command::CalculateDomlemRules:
        case Command::DiscretizeIsfFile: return root;
        // Reducts and approximations also need their module's path to be set.
        case Command::CalculateReducts: return root && !paths.reducts.empty();
        case Command::CalculateApproximations: return root && !paths.approximations.empty();
        case Command::FilterRuleset:
        case Command::ReclassifyOriginalFile:
        case Command::ClassifyOtherFile: return rules;
        // Never enabled.
        case Command::ClassifyWithoutClassification: return false;
    }
    return false;
}

ItemId ProjectCommands::addProblemFileIfNew(const std::string& path) {
    // Returns 0, changing nothing, for a missing file or one the project already has; otherwise
    // the new root item's id.
    if (!exists(path) || !doc.isNewProblemFile(path)) return 0;
    ItemId id = tree.insertProblemItem(path);
    doc.addProblemFile(path);
    return id;
}

// Records a result with no window; a classification also keeps its test and rules file names,
// which showWindow needs to reopen it.
ResultFile& ProjectCommands::attachWithoutWindow(ProblemFile& problem, const std::string& name,
                                                 const ResultDocument& document) {
    const ResultKind kind = document.kind();
    if (kind == ResultKind::Classification) {
        const auto& c = static_cast<const CRulesDoc&>(document);
        return problem.attachResult(name, kind, nullptr, c.testFile, c.rulesFile);
    }
    return problem.attachResult(name, kind);
}

ResultFile& ProjectCommands::attach(ProblemFile& problem, const std::string& name,
                                    std::unique_ptr<ResultDocument> document) {
    ResultKind kind = document->kind();
    std::string test, rules;
    // The file names are read before the document is moved into the window.
    if (kind == ResultKind::Classification) {
        auto* c = static_cast<CRulesDoc*>(document.get());
        test = c->testFile;
        rules = c->rulesFile;
    }
    // raw is taken before the move; the result's document pointer is set only when a window was
    // made, and is null otherwise.
    ResultDocument* raw = document.get();
    std::unique_ptr<ResultWindow> window = ui.openResultWindow(std::move(document), problem);
    ResultFile& r = problem.attachResult(name, kind, std::move(window), test, rules);
    r.document = r.window ? raw : nullptr;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Project management

void ProjectCommands::addIsfFile() {
    std::optional<std::string> path =
        ui.openFileDialog({"Add ISF file", "isf", "Problem Files (*.isf)|*.isf|All Files (*.*)|*.*||"});
    if (path) addProblemFileIfNew(*path);
}

void ProjectCommands::removeFile(ItemId selected) {
    // A root removes its problem file, a child the result named by its text under its parent's;
    // the tree item goes last because its texts are read first.
    if (!tree.item(selected)) return;
    if (tree.isRoot(selected)) doc.removeProblemFile(tree.text(selected));
    else doc.removeResult(tree.text(tree.parentOf(selected)), tree.text(selected));
    tree.deleteItem(selected);
}

void ProjectCommands::renameFile(ItemId selected) {
    if (!isEnabled(Command::RenameFile, selected)) return;
    ItemId parent = tree.parentOf(selected);
    ProblemFile* problem = doc.findProblemFile(tree.text(parent));
    const std::string oldName = tree.text(selected);
    // isEnabled has already ensured that the problem file and the result exist.
    ResultKind kind = problem->findResult(oldName)->kind;
    // The dialog's extension and filter follow the result's kind.
    FileDialogSpec spec{"Rename File", "", ""};
    switch (kind) {
        case ResultKind::Reducts: spec = {"Rename File", "rdx", "Reducts files (*.rdx)|*.rdx||"}; break;
        case ResultKind::Approximations: spec = {"Rename File", "apx", "Approximations files (*.apx)|*.apx||"}; break;
        case ResultKind::Rules: spec = {"Rename File", "rls", "Rules files (*.rls)|*.rls||"}; break;
        case ResultKind::Classification: spec = {"Rename File", "cls", "Classification files (*.cls)|*.cls||"}; break;
        case ResultKind::CrossValidation: spec = {"Rename File", "res", "Cross-validation results (*.res)|*.res||"}; break;
    }
    std::optional<std::string> chosen = ui.saveFileDialog(spec);
    // Renaming a file onto itself would first delete it.
    if (!chosen || *chosen == oldName) return;
    const std::string newName = *chosen;
    // An existing target is deleted first, with every result of that name in the project and the
    // sibling item showing it; a missing target (ENOENT) is fine, and any other failure to delete
    // ends the rename without a message.
    if (std::remove(newName.c_str()) == 0) {
        doc.removeResultEverywhere(newName);
        if (ItemId other = tree.findChild(parent, newName)) tree.deleteItem(other);
    } else if (errno != ENOENT) {
        return;
    }
    // On failure only a message appears; this result and its item keep the old name.
    if (std::rename(oldName.c_str(), newName.c_str()) != 0) {
        ui.showMessage("Cannot rename " + oldName + " to " + newName + ".", MessageIcon::Error);
        return;
    }
    // The classifications follow their rules only once the rules have moved (and only after the
    // results of the replaced file, with their own classifications, are gone).
    if (kind == ResultKind::Rules) doc.renameRulesReferences(oldName, newName);
    // The result is looked up again after the removals above instead of reusing the earlier
    // lookup.
    if (ResultFile* r = problem->findResult(oldName)) r->name = newName;
    tree.setText(selected, newName);
}

void ProjectCommands::editIsfFile(ItemId selected) {
    if (!tree.isRoot(selected)) return;
    // The editor is started on the ISF file and not waited for; whether it started is not checked
    // here.
    ModuleCall call = editorCall(paths.editor, tree.text(selected));
    ui.startDetached(call.program, call.args, call.workDir);
}

void ProjectCommands::showWindow(ItemId selected) {
    if (!isEnabled(Command::ShowWindow, selected)) return;
    ProblemFile* problem = doc.findProblemFile(tree.text(tree.parentOf(selected)));
    ResultFile* result = problem->findResult(tree.text(selected));
    // An open window is brought forward instead of reading the file again.
    if (result->window) {
        result->window->activate();
        return;
    }
    std::unique_ptr<ResultDocument> document;
    bool ok = false;
    // Reducts, approximations and rules read the stored result against the problem file through
    // runner_; a classification reads its test and rules files, and a cross-validation its stored
    // settings.
    switch (result->kind) {
        case ResultKind::Approximations: {
            auto d = std::make_unique<CApproximationDoc>();
            d->resultFile = result->name;
            ok = d->open(problem->path, runner_);
            document = std::move(d);
            break;
        }
        case ResultKind::Reducts: {
            auto d = std::make_unique<CReductDoc>();
            d->resultFile = result->name;
            ok = d->open(problem->path, runner_);
            document = std::move(d);
            break;
        }
        case ResultKind::Rules: {
            auto d = std::make_unique<CRulesDoc>();
            d->resultFile = result->name;
            ok = d->open(problem->path, runner_);
            document = std::move(d);
            break;
        }
        case ResultKind::Classification: {
            auto d = std::make_unique<CRulesDoc>();
            ok = d->openClassification(result->testFile, result->rulesFile, result->name, ui);
            d->title = "Classification: " + result->name;
            document = std::move(d);
            break;
        }
        case ResultKind::CrossValidation: {
            auto d = std::make_unique<CCrossValidationDoc>();
            ok = d->open(result->name, problem->path, result->settings, ui);
            document = std::move(d);
            break;
        }
    }
    // A document that fails to open is dropped and no window appears.
    if (!ok) return;
    ResultDocument* raw = document.get();
    result->window = ui.openResultWindow(std::move(document), *problem);
    result->document = result->window ? raw : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Calculations

void ProjectCommands::calculate(ItemId root, ResultKind kind, std::optional<RuleAlgorithm> algorithm) {
    // Only a root item whose problem file is in the document is calculated.
    if (!tree.isRoot(root)) return;
    const std::string isf = tree.text(root);
    ProblemFile* problem = doc.findProblemFile(isf);
    if (!problem) return;
    // Any kind other than reducts and approximations is written as rules.
    const char* ext = kind == ResultKind::Reducts ? "rdx" : kind == ResultKind::Approximations ? "apx" : "rls";
    const std::string name = resultName(isf, ext);

    // The question warns when classifications were made with these rules, because answering yes
    // removes them too.
    if (ResultFile* old = problem->findResult(name)) {
        std::string question;
        if (kind == ResultKind::Reducts)
            question = "Reduct file %s for %s already exists. Continuing will overwrite the previous reduct file "
                       "version.\n Do you want to continue?";
        else if (kind == ResultKind::Approximations)
            question = "Approximation file %s for %s already exists. Continuing will overwrite the previous "
                       "approximation file version.\n Do you want to continue?";
        else if (!doc.isRulesFileUsed(name))
            question = "Rules file %s for %s already exists. Continuing will overwrite the previous rules file "
                       "version.\n Do you want to continue?";
        else
            question = "Rules file %s for %s already exists. Continuing will overwrite the previous rules file "
                       "version and the respective classification file will be removed.\nDo you want to continue?";
        if (!ui.askYesNo(fill2(question, name, isf))) return;
        // The kind is read before old is removed.
        bool rules = old->kind == ResultKind::Rules;
        problem->removeResult(old);
        if (rules) doc.removeClassificationsOf(name);
        // The old result, its classifications and its item are gone before the calculation runs,
        // so a failed calculation leaves none of them.
        if (ItemId item = tree.findChild(root, name)) tree.deleteItem(item);
    }

    std::unique_ptr<ResultDocument> document;
    bool ok = false;
    if (kind == ResultKind::Reducts) {
        auto d = std::make_unique<CReductDoc>();
        ok = d->open(isf, runner_);
        document = std::move(d);
    } else if (kind == ResultKind::Approximations) {
        auto d = std::make_unique<CApproximationDoc>();
        ok = d->open(isf, runner_);
        document = std::move(d);
    } else {
        auto d = std::make_unique<CRulesDoc>();
        d->algorithm = algorithm;
        ok = d->open(isf, runner_);
        document = std::move(d);
    }
    // On failure nothing is attached and no item is inserted.
    if (!ok) return;
    attach(*problem, name, std::move(document));
    tree.insertResultItem(name, root);
}

void ProjectCommands::discretize(ItemId root) {
    if (!tree.isRoot(root)) return;
    const std::string isf = tree.text(root);
    std::optional<std::string> dsc =
        ui.openFileDialog({"Discretize ISF file", "dsc", "Discretisation files (*.dsc)|*.dsc||"});
    if (!dsc) return;
    std::optional<std::string> out = ui.saveFileDialog({"Discretize ISF file", "isf", "ISF problem files (*.isf)|*.isf||"});
    if (!out) return;
    // The discretisator writes the chosen output; only a Done outcome adds it as a problem file,
    // and only a failure to start gets a message.
    RunOutcome r = runner_.run(discretisationCall(paths.discretisator, isf, *dsc, *out), *out);
    if (r == RunOutcome::NotStarted) ui.showMessage(kDiscretisatorMissing, MessageIcon::Error);
    if (r != RunOutcome::Done) return;
    doc.addProblemFile(*out);
    tree.insertProblemItem(*out);
}

void ProjectCommands::filterRuleset(ItemId rulesItem) {
    if (!isEnabled(Command::FilterRuleset, rulesItem)) return;
    ItemId root = tree.parentOf(rulesItem);
    ProblemFile* problem = doc.findProblemFile(tree.text(root));
    const std::string rules = tree.text(rulesItem);
    std::optional<std::string> out = ui.saveFileDialog({"Filter Ruleset", "rls", "Ruleset files (*.rls)|*.rls||"});
    if (!out) return;
    TableHeader header;
    (void)readTableHeader(problem->path, StreamVariant::Lenient, header);
    std::optional<FilterSettings> s = ui.askFilterSettings(static_cast<int>(header.attributes.size()));
    if (!s) return;
    // The filter writes straight to the chosen output file.
    RunOutcome r = runner_.run(
        filterCall(paths.filter, rules, s->minStrength, s->minConfidence, s->minLength, s->maxLength, *out), *out);
    if (r == RunOutcome::NotStarted) ui.showMessage(kFilterMissing, MessageIcon::Error);
    if (r != RunOutcome::Done) return;
    auto d = std::make_unique<CRulesDoc>();
    d->resultFile = *out;
    // A filtered file that cannot be opened as rules stays on disk but is not added to the
    // project.
    if (!d->open(problem->path, runner_)) return;
    // A filtered set saved under the name of a result of this problem file replaces that result.
    if (ResultFile* old = problem->findResult(*out)) {
        problem->removeResult(old);
        if (ItemId item = tree.findChild(root, *out)) tree.deleteItem(item);
    }
    attach(*problem, *out, std::move(d));
    tree.insertResultItem(*out, root);
}

// original marks a reclassification of the problem file itself, which also tallies a confusion
// matrix. Returns false when the user declines to overwrite, or when the run or the opening fails.
bool ProjectCommands::classify(ItemId rulesItem, const std::string& testFile, const std::string& cls, bool original) {
    ItemId root = tree.parentOf(rulesItem);
    ProblemFile* problem = doc.findProblemFile(tree.text(root));
    const std::string rules = tree.text(rulesItem);
    const std::string isf = problem->path;

    bool replaced = false;
    // On yes the old result leaves the document now, while its tree item is kept for the new one.
    if (ResultFile* old = problem->findResult(cls)) {
        std::string question = "Classification file %s for %s already exists. Continuing will overwrite the previous "
                               "classification file version.\n Do you want to continue?";
        if (!ui.askYesNo(fill2(question, cls, rules))) return false;
        problem->removeResult(old);
        replaced = true;
    }
    // An item left without its result by a failure below goes too.
    auto fail = [&] {
        if (replaced)
            if (ItemId item = tree.findChild(root, cls)) tree.deleteItem(item);
        return false;
    };

    // The classifier writes beside the test file under the test file's name.
    const std::string written = resultName(testFile, "cls");
    // For a reclassification, a file already at the classifier's output name is set aside under
    // that name plus "1" and moved back after the run, whether it succeeded or not.
    const std::string saved = written + "1";
    if (original && exists(written)) moveFile(written, saved);
    RunOutcome r = runner_.run(classificationCall(classifierProgram(), isf, rules, testFile, paths.keepTraces), written);
    if (r != RunOutcome::Done) {
        if (original) moveFile(saved, written);
        if (r == RunOutcome::NotStarted) ui.showMessage(kClassifierMissing, MessageIcon::Error);
        return fail();
    }
    // Only a reclassification moves the output, from the name taken from the problem file to cls,
    // the name taken from the rules.
    if (original && written != cls) {
        // The new output replaces an older classification of that name: keeping the old one would
        // show a stale classification.
        (void)std::rename(written.c_str(), cls.c_str());
    }
    // Moves back the file set aside above; moveFile never overwrites an existing file.
    if (original) moveFile(saved, written);

    auto d = std::make_unique<CRulesDoc>();
    if (!d->openClassification(testFile, rules, cls, ui)) return fail();
    d->title = cls;
    std::unique_ptr<ConfusionMatrix> counts;
    // Only the problem file's own examples are compared with their original classes; the matrix is
    // built before d is moved into attach.
    if (original) {
        counts = std::make_unique<ConfusionMatrix>(d->classNames());
        counts->accumulate(d->classification, d->originalClasses());
    }
    attach(*problem, cls, std::move(d));
    // On a replacement the old item is still there and is reused.
    if (!tree.findChild(root, cls)) tree.insertResultItem(cls, root);
    if (counts) {
        // The summary goes to the information text, then the matrix is shown.
        ui.appendInfo(counts->summaryText() + "\r\n");
        ui.showConfusionMatrix(*counts);
    }
    return true;
}

void ProjectCommands::reclassifyOriginalFile(ItemId rulesItem) {
    if (!isEnabled(Command::ReclassifyOriginalFile, rulesItem)) return;
    const std::string isf = tree.text(tree.parentOf(rulesItem));
    // The problem file is the test file, and the classification is named after the rules file.
    classify(rulesItem, isf, resultName(tree.text(rulesItem), "cls"), true);
}

void ProjectCommands::classifyOtherFile(ItemId rulesItem) {
    if (!isEnabled(Command::ClassifyOtherFile, rulesItem)) return;
    std::optional<std::string> test = ui.openFileDialog({"(Re)classify Other File", "isf", "ISF files (*.isf)|*.isf||"});
    if (!test) return;
    // The classification is named after the chosen test file, so the classifier's output is
    // already at that name.
    classify(rulesItem, *test, resultName(*test, "cls"), false);
}

}  // namespace tessel::frontend
