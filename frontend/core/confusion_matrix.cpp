#include "frontend/core/confusion_matrix.h"

#include <string>

#include "infotable/numbers.h"

namespace tessel::frontend {

ConfusionMatrix::ConfusionMatrix(std::vector<std::string> classNames)
    : classNames_(std::move(classNames)),
      classTotals_(classNames_.size(), 0),
      matrix_(classNames_.size() * classNames_.size(), 0) {}

int ConfusionMatrix::classIndex(const std::string& name) const {
    for (size_t i = 0; i < classNames_.size(); ++i)
        if (classNames_[i] == name) return static_cast<int>(i);
    return -1;
}

void ConfusionMatrix::accumulate(const std::vector<ClassificationRecord>& records,
                                 const std::vector<int>& originalClasses) {
    const int k = classCount();
    auto valid = [&](int c) { return c >= 0 && c < k; };
    for (int o : originalClasses)
        if (valid(o)) classTotals_[static_cast<size_t>(o)]++;

    for (size_t r = 0; r < records.size(); ++r) {
        const ClassificationRecord& rec = records[r];
        int o = r < originalClasses.size() ? originalClasses[r] : -1;
        // An example without a known class of its own ("?") cannot be right or wrong: it is left
        // out of every count, the sample size included.
        if (!valid(o)) continue;
        ++sampleSize_;
        if (rec.parts == 1) {
            int c = classIndex(rec.firstClass);
            if (!valid(c)) continue;  // a class that matches no value counts nowhere
            matrix_[static_cast<size_t>(o * k + c)]++;
            bool marked = !rec.firstMark.empty();
            if (o != c && (!marked || rec.firstMark == ">" || rec.firstMark == "<")) incorrect_ += 1;
        } else if (rec.parts == 2) {
            int lower = classIndex(rec.firstClass), upper = classIndex(rec.secondClass);
            if (!valid(lower) || !valid(upper)) {
                // An interval we cannot place among the classes is no decision.
                unclassified_++;
                continue;
            }
            bool between = rec.firstMark == "<" && rec.secondMark == ">";
            if (lower == 0 && upper == k - 1) {
                if (between) {
                    unclassified_++;
                } else if (0 < o && o < upper) {
                    incorrect_ += 1;
                } else if (k == 2) {
                    unclassified_++;
                } else {
                    ambiguous_++;
                    incorrect_ += 1;
                }
            } else if (between) {
                if (o < lower || o > upper) {
                    incorrect_ += 1;
                } else {
                    ambiguous_++;
                    incorrect_ += 1.0 - 1.0 / (upper - lower + 1);
                }
            } else {
                if (lower < o && o < upper) {
                    incorrect_ += 1;
                } else {
                    ambiguous_++;
                    incorrect_ += 1.0 - 1.0 / (lower - upper + k + 1);
                }
            }
        } else {
            unclassified_++;
        }
    }
}

std::string ConfusionMatrix::summaryText() const {
    const double n = sampleSize_;
    const double correct = n - incorrect_ - unclassified_;
    // An empty sample has no shares: they are written as 0 rather than as "nan".
    auto share = [&](double x) { return formatFixed(n > 0 ? x / n : 0.0, 2); };
    std::string text =
        "\r\nSample size\tCorrect\tPerc. Correct\tIncorrect\tPerc. Incorrect\tUnclassified\tPerc. "
        "Unclassified\tAmbiguous\tPerc. Ambiguous\r\n";
    text += std::to_string(sampleSize_) + "\t" + formatFixed(correct, 1) + "\t" + share(correct) + "\t" +
            formatFixed(incorrect_, 1) + "\t" + share(incorrect_) + "\t" + std::to_string(unclassified_) + "\t" +
            share(unclassified_) + "\t" + std::to_string(ambiguous_) + "\t" + share(ambiguous_) + "\r\n\r\n";
    text += "Overall classification error: " + formatFixed(n > 0 ? (unclassified_ + incorrect_) / n : 0.0) +
            "\r\n\r\n";
    const int k = classCount();
    for (int o = 0; o < k; ++o) {
        for (int a = 0; a < k; ++a)
            text += " | " + std::to_string(a == o ? classTotals_[static_cast<size_t>(o)] : 0) + "/" +
                    std::to_string(matrix_[static_cast<size_t>(o * k + a)]);
        text += " | \r\n";
    }
    return text;
}

}  // namespace tessel::frontend
