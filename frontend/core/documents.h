// The result documents: what a result window shows, and how each is opened for a problem file
// (asking for parameters, running the modules, reading the result file).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "frontend/core/apx_reader.h"
#include "frontend/core/confusion_matrix.h"
#include "frontend/core/project.h"
#include "formats/rdx/rdx_reader.h"
#include "frontend/core/rls_reader.h"
#include "frontend/core/runner.h"
#include "infotable/stream_reader.h"

namespace tessel::frontend {

class ResultDocument {
public:
    virtual ~ResultDocument() = default;
    virtual ResultKind kind() const = 0;

    // The window title.
    std::string title;
    // The ISF path the document was opened with.
    std::string problemPath;
    // When set before opening, that result file is read and no module runs.
    std::string resultFile;
};

// Decisive attribute of an ISF file (validating reader): the only active decision attribute, or
// the user's choice among several. Reports a file that does not read and a file without one;
// nullopt then, or when the choice was dismissed.
std::optional<std::string> chooseDecisiveAttribute(const std::string& isf, FrontEndUi& ui);

class CApproximationDoc : public ResultDocument {
public:
    ResultKind kind() const override { return ResultKind::Approximations; }
    bool open(const std::string& isf, ModuleRunner& runner);

    ApproximationData data;
    double level = 1;
    std::string informationText;
    std::string statusText;  // "Quality of sorting: %g"
};

class CReductDoc : public ResultDocument {
public:
    ResultKind kind() const override { return ResultKind::Reducts; }
    bool open(const std::string& isf, ModuleRunner& runner);

    rdx::ReductSet reducts;
    std::vector<std::string> attributeNames;  // the problem file's attributes, in declaration order
};

// Rules (induced by an algorithm, or read from a file: a filtered set, a project's result) or, in
// classification mode, a classification with the rules that made it.
class CRulesDoc : public ResultDocument {
public:
    ResultKind kind() const override {
        return classificationMode ? ResultKind::Classification : ResultKind::Rules;
    }

    struct Parameters {
        double level = 1;
        RuleType ruleType = RuleType::Certain;
        RuleLimits limits;
    };

    // Reads the problem file (lenient stream reader); the decision attribute's name, empty when
    // the file has none or does not read (then readError, when given, gets the reader's message).
    std::string loadProblemFile(const std::string& isf, std::string* readError = nullptr);
    // Opens the rules for a problem file: asks for the parameters (unless preset), runs approx and
    // the rule module, reads the rules file; or only reads resultFile when it is set.
    bool open(const std::string& isf, ModuleRunner& runner, std::optional<Parameters> preset = std::nullopt);
    // Classification mode: the test file (its examples), the rules that classified it and the
    // classification file. Reports the file that does not read.
    bool openClassification(const std::string& testIsf, const std::string& rules, const std::string& cls,
                            FrontEndUi& ui);

    // The decision classes (values of the decision attribute) and each example's class index.
    std::vector<std::string> classNames() const;
    std::vector<int> originalClasses() const;
    std::string ruleCountText() const { return "Rules number: " + std::to_string(rulesHeader.ruleCount) + " "; }

    std::optional<RuleAlgorithm> algorithm;  // none for rules read from a file
    bool classificationMode = false;
    Parameters parameters;
    TableHeader table;
    ExampleList examples;
    std::vector<int> classIndex;  // beside each example, -1 at first
    RulesHeader rulesHeader;
    RuleSet rules;
    std::vector<ClassificationRecord> classification;
    std::string rulesFile;  // classification mode: the rules file
    std::string testFile;   // classification mode: the classified table
    std::string informationText;

private:
    bool readRules(const std::string& rls, FrontEndUi& ui);
    // loadProblemFile, telling the user why when there is no decision attribute to work with.
    bool loadProblemFileOrReport(const std::string& isf, FrontEndUi& ui);
};

// The summary of a 10-fold cross-validation: the total confusion matrix, each fold's and the
// settings it ran with. Made by the cross-validation, or read back from its results file.
class CCrossValidationDoc : public ResultDocument {
public:
    ResultKind kind() const override { return ResultKind::CrossValidation; }
    // Reads the results file of a cross-validation of problem file isf (whose decision attribute
    // names the classes); settings as recorded when it ran ("" when not known). Reports a file
    // that does not read.
    bool open(const std::string& res, const std::string& isf, const std::string& settings, FrontEndUi& ui);

    std::optional<ConfusionMatrix> total;  // all folds together
    std::vector<ConfusionMatrix> folds;    // in fold order
    std::string settings;                  // one line per setting
    bool completed = false;                // every fold and the final results are there
};

// Texts the result windows show.
// "( NAME >= value )": the value's name for a qualitative attribute, "%g" of the number otherwise.
std::string conditionText(const TableHeader& table, const RuleCondition& condition);
// The conditions of a rule joined with " & " (premise) and its conclusion.
std::string premiseText(const TableHeader& table, const Rule& rule);
std::string conclusionText(const TableHeader& table, const Rule& rule);
// One part: its mark and class; two parts: "<a, b>" or ">a, b<".
std::string assignmentText(const ClassificationRecord& record);
// A cell of an example: the value's name for a qualitative attribute, "%g" otherwise ("?" undefined).
std::string valueText(const Attribute& attribute, double value);

// Texts of the module messages.
inline constexpr const char* kApproxNotFound = "Approx command-line module not found!\nPlease check Option->Pathnames dialog.";
inline constexpr const char* kReductsNotFound = "Reducts command-line module not found!\nPlease check Option->Pathnames dialog.";
inline constexpr const char* kNotFoundTail = " command-line module not found!\nPlease check Option->Pathnames dialog.";

}  // namespace tessel::frontend
