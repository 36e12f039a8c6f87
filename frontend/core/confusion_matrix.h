// Adds up classification results: per original class, how its examples were assigned, and the
// error, unclassified and ambiguous counts of cross-validation and reclassification.
#pragma once

#include <string>
#include <vector>

namespace tessel::frontend {

// One entry of a classification file: an assignment of one part (a class, maybe with a mark
// before it) or two parts (mark, class, class, mark), and the rules that were used.
struct ClassificationRecord {
    int parts = 1;
    std::string firstMark;
    std::string firstClass;
    std::string secondClass;
    std::string secondMark;
    std::vector<int> usedRules;
};

class ConfusionMatrix {
public:
    // classNames: the values of the decision attribute, worst first.
    explicit ConfusionMatrix(std::vector<std::string> classNames);
    virtual ~ConfusionMatrix() = default;

    // Adds one classified example set: records[r] is the assignment of the example whose original
    // class index is originalClasses[r]; a record without one (-1: the example's decision is "?")
    // counts nowhere.
    void accumulate(const std::vector<ClassificationRecord>& records, const std::vector<int>& originalClasses);
    std::string summaryText() const;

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

}  // namespace tessel::frontend
