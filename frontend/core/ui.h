// What the core asks of the program around it: messages, questions, parameter and file dialogs,
// the information bar and result windows. The Qt program implements it with widgets; the tests
// and the tessel command implement it with scripted answers and plain text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/project.h"
#include "infotable/domain.h"

namespace tessel::frontend {

class CCrossValidationDoc;
class ConfusionMatrix;
class ResultDocument;

enum class MessageIcon { None, Error, Information };

// A file dialog: the default extension and the filter text ("Problem Files (*.isf)|*.isf|...||").
struct FileDialogSpec {
    std::string title;
    std::string defaultExtension;
    std::string filter;
};

// Dialog "Maximal rule length & relative strength".
struct RuleLimits {
    int maxLength = 3;
    double strength = 0;  // per cent
};

// Dialog "Filter the ruleset": the values that go to the filter.
struct FilterSettings {
    int minStrength = 1;
    double minConfidence = 0;
    int minLength = 1;
    int maxLength = 0;
};

class FrontEndUi {
public:
    virtual ~FrontEndUi() = default;

    virtual void showMessage(const std::string& text, MessageIcon icon) = 0;
    // Yes/No question, no icon: true for Yes.
    virtual bool askYesNo(const std::string& text) = 0;

    // "Enter Consistency Level" (0 to 1, default 1); nullopt on Cancel.
    virtual std::optional<double> askConsistencyLevel() = 0;
    // "Choose Rule Type": "certain" or "possible"; nullopt on Cancel.
    virtual std::optional<RuleType> askRuleType() = 0;
    virtual std::optional<RuleLimits> askRuleLimits() = 0;
    // "Choose decisive attribute" among two or more names (the first preselected); nullopt when
    // the dialog was dismissed otherwise than with OK, which abandons the calculation.
    virtual std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>& names) = 0;
    // "Filter the ruleset" with the default maximal rule length; nullopt on Cancel. The dialog
    // checks its values with filterComplaints (commands.h) before it closes.
    virtual std::optional<FilterSettings> askFilterSettings(int defaultMaxLength) = 0;

    // An existing file to open, or a file to save to; nullopt on Cancel.
    virtual std::optional<std::string> openFileDialog(const FileDialogSpec& spec) = 0;
    virtual std::optional<std::string> saveFileDialog(const FileDialogSpec& spec) = 0;

    // Appends to the information bar (texts carry their own "\r\n").
    virtual void appendInfo(const std::string& text) = 0;

    // Opens the window for the document's kind; the window owns the document and shows its
    // title(). The window reports its closing with ProblemFile::forgetWindow.
    virtual std::unique_ptr<ResultWindow> openResultWindow(std::unique_ptr<ResultDocument> document,
                                                           ProblemFile& owner) = 0;

    // The confusion matrix dialog with the given counts, shown modally.
    virtual void showConfusionMatrix(const ConfusionMatrix& counts) = 0;

    // What a module printed, after it ended (the modules' consoles are not windows here).
    virtual void moduleOutput(const std::string& /*text*/) {}

    // The end of a complete cross-validation (before its summary becomes a result of the
    // project); the default shows the total confusion matrix.
    virtual void crossValidationFinished(const CCrossValidationDoc& summary);

    // Starts the editor without waiting; false when it could not be started. The default starts it
    // as a detached child.
    virtual bool startDetached(const std::string& program, const std::vector<std::string>& args,
                               const std::string& workDir);
};

}  // namespace tessel::frontend
