// Adds up classification results: per original class, how its examples were assigned, and the
// error, unclassified and ambiguous counts of cross-validation and reclassification.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/cls/cls_reader.h"

namespace tessel::frontend {

using cls::ClassificationRecord;

class ConfusionMatrix {
public:
    // classNames: the values of the decision attribute, worst first.
    explicit ConfusionMatrix(std::vector<std::string> classNames);
    virtual ~ConfusionMatrix() = default;

    // Adds one classified example set: records[r] is the assignment of the example whose original
    // class index is originalClasses[r]; a record without one (-1: the example's decision is "?")
    // counts nowhere.
    void accumulate(const std::vector<ClassificationRecord>& records, const std::vector<int>& originalClasses);
    // The results-file and information-bar text of the counts (tab-separated figures, shares as
    // fractions of 1, then one " | n/m" line per original class).
    std::string summaryText() const;
    // The counts back from a text that holds a summaryText (the first one in it), for these class
    // names; nullopt when the text holds none or its matrix has another number of classes.
    // Adds another matrix of the same classes.
    void add(const ConfusionMatrix& other);
    static std::optional<ConfusionMatrix> fromSummaryText(std::string_view text, std::vector<std::string> classNames);

    int classCount() const { return static_cast<int>(classNames_.size()); }
    const std::vector<std::string>& classNames() const { return classNames_; }
    const std::vector<int>& classTotals() const { return classTotals_; }
    int cell(int original, int assigned) const { return matrix_[static_cast<size_t>(original * classCount() + assigned)]; }
    double incorrect() const { return incorrect_; }
    int unclassified() const { return unclassified_; }
    int ambiguous() const { return ambiguous_; }
    int sampleSize() const { return sampleSize_; }

private:
    int classIndex(const std::string& name) const;

    std::vector<std::string> classNames_;
    std::vector<int> classTotals_;
    std::vector<int> matrix_;
    double incorrect_ = 0;
    int unclassified_ = 0;
    int ambiguous_ = 0;
    int sampleSize_ = 0;
};

// What every view of a confusion matrix shows, computed in one place: the dialogs, the
// cross-validation summary, the results file and the tessel command all read these figures.
struct ClassFigures {
    std::string name;
    int examples = 0;             // examples of this class in the classified sets
    std::vector<int> assigned;    // per assigned class: how many of them were given that class alone
    std::vector<double> rowShares;  // assigned[a] / examples (0 without examples)
    double accuracy = 0;          // the share assigned to exactly this class
};

struct ConfusionSummary {
    int sampleSize = 0;
    double correct = 0;  // sampleSize - incorrect - unclassified: an ambiguous answer counts for its share
    double incorrect = 0;
    int unclassified = 0;
    int ambiguous = 0;
    double overallError = 0;  // (unclassified + incorrect) / sampleSize
    double accuracy = 0;      // correct / sampleSize
    std::vector<ClassFigures> classes;

    // count / sampleSize, 0 for an empty sample.
    double share(double count) const { return sampleSize > 0 ? count / sampleSize : 0.0; }
    // The first number of a cell "n/m" of the matrix: the class's example count on the diagonal, 0
    // elsewhere.
    int cellTotal(int original, int assigned) const {
        return original == assigned ? classes[static_cast<size_t>(original)].examples : 0;
    }
};

ConfusionSummary summarize(const ConfusionMatrix& counts);

// What the two numbers of a cell "n/m" are.
inline constexpr const char* kConfusionCellLegend =
    "A cell n/m in row R, column C: n is the number of examples of class R (on the diagonal only), m how many of "
    "them were assigned to class C alone.";

// Per cent with the given decimals, locale-free ("87.50%").
std::string percentText(double fraction, int decimals = 1);

// The matrix as a text table for a console or a printout: the legend, one row per original class
// with its cells, the cells' shares of the row and the class's accuracy, then the totals and the
// overall accuracy. Lines end with "\n".
std::string confusionReport(const ConfusionMatrix& counts);

}  // namespace tessel::frontend
