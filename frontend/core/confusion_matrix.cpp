#include "frontend/core/confusion_matrix.h"

#include <algorithm>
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

ConfusionSummary summarize(const ConfusionMatrix& m) {
    ConfusionSummary s;
    s.sampleSize = m.sampleSize();
    s.incorrect = m.incorrect();
    s.unclassified = m.unclassified();
    s.ambiguous = m.ambiguous();
    s.correct = s.sampleSize - s.incorrect - s.unclassified;
    s.overallError = s.share(s.unclassified + s.incorrect);
    s.accuracy = s.share(s.correct);
    const int k = m.classCount();
    for (int o = 0; o < k; ++o) {
        ClassFigures c;
        c.name = m.classNames()[static_cast<size_t>(o)];
        c.examples = m.classTotals()[static_cast<size_t>(o)];
        for (int a = 0; a < k; ++a) {
            c.assigned.push_back(m.cell(o, a));
            c.rowShares.push_back(c.examples > 0 ? double(m.cell(o, a)) / c.examples : 0.0);
        }
        c.accuracy = c.rowShares.empty() ? 0.0 : c.rowShares[static_cast<size_t>(o)];
        s.classes.push_back(std::move(c));
    }
    return s;
}

std::string percentText(double fraction, int decimals) { return formatFixed(fraction * 100.0, decimals) + "%"; }

std::string ConfusionMatrix::summaryText() const {
    const ConfusionSummary s = summarize(*this);
    // An empty sample has no shares: they are written as 0 rather than as "nan".
    auto share = [&](double x) { return formatFixed(s.share(x), 2); };
    std::string text =
        "\r\nSample size\tCorrect\tPerc. Correct\tIncorrect\tPerc. Incorrect\tUnclassified\tPerc. "
        "Unclassified\tAmbiguous\tPerc. Ambiguous\r\n";
    text += std::to_string(s.sampleSize) + "\t" + formatFixed(s.correct, 1) + "\t" + share(s.correct) + "\t" +
            formatFixed(s.incorrect, 1) + "\t" + share(s.incorrect) + "\t" + std::to_string(s.unclassified) + "\t" +
            share(s.unclassified) + "\t" + std::to_string(s.ambiguous) + "\t" + share(s.ambiguous) + "\r\n\r\n";
    text += "Overall classification error: " + formatFixed(s.overallError) + "\r\n\r\n";
    const int k = classCount();
    for (int o = 0; o < k; ++o) {
        for (int a = 0; a < k; ++a)
            text += " | " + std::to_string(s.cellTotal(o, a)) + "/" + std::to_string(s.classes[size_t(o)].assigned[size_t(a)]);
        text += " | \r\n";
    }
    return text;
}

std::string confusionReport(const ConfusionMatrix& m) {
    const ConfusionSummary s = summarize(m);
    const size_t k = s.classes.size();
    // Cells: "n/m" with the row share below it; columns as wide as their widest entry.
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> heading{"", };
    for (const ClassFigures& c : s.classes) heading.push_back(c.name);
    heading.push_back("accuracy");
    rows.push_back(heading);
    for (size_t o = 0; o < k; ++o) {
        const ClassFigures& c = s.classes[o];
        std::vector<std::string> counts{c.name}, shares{""};
        for (size_t a = 0; a < k; ++a) {
            counts.push_back(std::to_string(s.cellTotal(int(o), int(a))) + "/" + std::to_string(c.assigned[a]));
            shares.push_back(percentText(c.rowShares[a]));
        }
        counts.push_back(percentText(c.accuracy));
        shares.push_back("");
        rows.push_back(counts);
        rows.push_back(shares);
    }
    std::vector<size_t> width(k + 2, 0);
    for (const auto& r : rows)
        for (size_t i = 0; i < r.size(); ++i) width[i] = std::max(width[i], r[i].size());
    std::string text = "Confusion matrix (rows: original class, columns: assigned class)\n";
    text += std::string(kConfusionCellLegend) + " Below each cell: its share of the row.\n";
    for (const auto& r : rows) {
        std::string line;
        for (size_t i = 0; i < r.size(); ++i) {
            if (i > 0) line += "  ";
            // Names to the left, figures to the right.
            const std::string pad(width[i] - r[i].size(), ' ');
            line += i == 0 ? r[i] + pad : pad + r[i];
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    text += "Examples: " + std::to_string(s.sampleSize) + ", correct: " + formatFixed(s.correct, 1) +
            ", incorrect: " + formatFixed(s.incorrect, 1) + ", unclassified: " + std::to_string(s.unclassified) +
            ", ambiguous: " + std::to_string(s.ambiguous) + "\n";
    text += "Overall accuracy: " + percentText(s.accuracy, 2) + " (classification error " +
            formatFixed(s.overallError) + ")\n";
    return text;
}

}  // namespace tessel::frontend
