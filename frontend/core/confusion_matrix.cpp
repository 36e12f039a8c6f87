/*
 * Tallies classified examples into a row-major k×k matrix (row: original class, column: assigned
 * class), with per-class example totals, a fractional incorrect count and unclassified, ambiguous
 * and sample-size counts. accumulate fills it from classification records, add sums matrices of
 * equal size, and summaryText writes it as one tab-separated figures line plus " | n/m" rows,
 * which fromSummaryText parses back. summarize derives the correct count, the shares and the
 * per-class rows that both summaryText and confusionReport print.
 */
#include "frontend/core/confusion_matrix.h"

#include <algorithm>
#include <string>

#include "infotable/numbers.h"

namespace tessel::frontend {

// Cell (o, a) lives at o * k + a, so both count vectors are sized from the names before anything
// is counted.
ConfusionMatrix::ConfusionMatrix(std::vector<std::string> classNames)
    : classNames_(std::move(classNames)),
      classTotals_(classNames_.size(), 0),
      matrix_(classNames_.size() * classNames_.size(), 0) {}

// Linear search where the first equal name wins; -1 means the name matches no class.
int ConfusionMatrix::classIndex(const std::string& name) const {
    for (size_t i = 0; i < classNames_.size(); ++i)
        if (classNames_[i] == name) return static_cast<int>(i);
    return -1;
}

void ConfusionMatrix::accumulate(const std::vector<ClassificationRecord>& records,
                                 const std::vector<int>& originalClasses) {
    const int k = classCount();
    auto valid = [&](int c) { return c >= 0 && c < k; };
    // Totals come from every entry of originalClasses, including any beyond the last record, so a
    // class total can exceed the row's assigned counts.
    for (int o : originalClasses)
        if (valid(o)) classTotals_[static_cast<size_t>(o)]++;

    for (size_t r = 0; r < records.size(); ++r) {
        const ClassificationRecord& rec = records[r];
        // A record past the end of originalClasses gets -1 and is skipped like a "?" decision.
        int o = r < originalClasses.size() ? originalClasses[r] : -1;
        // An example without a known class of its own ("?") cannot be right or wrong: it is left
        // out of every count, the sample size included.
        if (!valid(o)) continue;
        ++sampleSize_;
        // One class: the cell is counted, and a wrong class adds a whole error only when it is
        // unmarked or marked "<" or ">".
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
            // An interval spanning every class: with k = 4, lower 0, upper 3 and no "<…>" marks, o
            // = 1 or 2 adds 1 incorrect, while o = 0 or 3 is ambiguous and also adds 1.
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
            // Records with neither one nor two parts still count in the sample size, as
            // unclassified.
            unclassified_++;
        }
    }
}

std::optional<ConfusionMatrix> ConfusionMatrix::fromSummaryText(std::string_view text,
                                                               std::vector<std::string> classNames) {
    const size_t heading = text.find("Sample size\t");
    if (heading == std::string_view::npos) return std::nullopt;
    // Lines without their "\r".
    std::vector<std::string_view> lines;
    // Starts at the newline ending the heading, so lines[0] is the figures line below it.
    for (size_t at = text.find('\n', heading); at != std::string_view::npos && at + 1 < text.size();) {
        const size_t end = std::min(text.find('\n', at + 1), text.size());
        std::string_view line = text.substr(at + 1, end - at - 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end == text.size() ? std::string_view::npos : end;
    }
    if (lines.empty()) return std::nullopt;
    std::vector<double> figures;
    // Every tab-separated field must parse as a number, otherwise the whole text is rejected.
    for (size_t start = 0; start <= lines[0].size();) {
        const size_t tab = std::min(lines[0].find('\t', start), lines[0].size());
        double v = 0;
        if (!readDecimal(lines[0].substr(start, tab - start), v)) return std::nullopt;
        figures.push_back(v);
        start = tab + 1;
    }
    // Nine figures in summaryText's order: only 0 (sample size), 3 (incorrect), 5 (unclassified)
    // and 7 (ambiguous) are kept; correct and the shares are recomputed by summarize.
    if (figures.size() != 9) return std::nullopt;
    // The matrix: the lines that begin with " | ", each " | n/m" a cell.
    std::vector<std::vector<std::pair<int, int>>> cells;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        // Lines before the first matrix row (the overall error, blank lines) are skipped; the
        // first non-row line after it ends the matrix.
        if (line.substr(0, 3) != " | ") {
            if (!cells.empty()) break;
            continue;
        }
        std::vector<std::pair<int, int>> row;
        for (size_t at = 3; at < line.size();) {
            const size_t bar = line.find(" | ", at);
            if (bar == std::string_view::npos) break;
            const std::string_view cell = line.substr(at, bar - at);
            const size_t slash = cell.find('/');
            double n = 0, m = 0;
            if (slash == std::string_view::npos || !readDecimal(cell.substr(0, slash), n) ||
                !readDecimal(cell.substr(slash + 1), m))
                return std::nullopt;
            // Fractional cell figures are truncated toward zero.
            row.emplace_back(static_cast<int>(n), static_cast<int>(m));
            at = bar + 3;
        }
        cells.push_back(std::move(row));
    }
    const size_t k = cells.size();
    if (k == 0 || classNames.size() != k) return std::nullopt;
    ConfusionMatrix out(std::move(classNames));
    for (size_t o = 0; o < k; ++o) {
        if (cells[o].size() != k) return std::nullopt;
        // Only the diagonal n carries the class total, since summaryText writes 0 for every other
        // n.
        out.classTotals_[o] = cells[o][o].first;
        for (size_t a = 0; a < k; ++a) out.matrix_[o * k + a] = cells[o][a].second;
    }
    out.sampleSize_ = static_cast<int>(figures[0]);
    out.incorrect_ = figures[3];
    out.unclassified_ = static_cast<int>(figures[5]);
    out.ambiguous_ = static_cast<int>(figures[7]);
    return out;
}

void ConfusionMatrix::add(const ConfusionMatrix& other) {
    // A different class count leaves this matrix unchanged; class names are not compared.
    if (other.classCount() != classCount()) return;
    for (size_t i = 0; i < classTotals_.size(); ++i) classTotals_[i] += other.classTotals_[i];
    for (size_t i = 0; i < matrix_.size(); ++i) matrix_[i] += other.matrix_[i];
    incorrect_ += other.incorrect_;
    unclassified_ += other.unclassified_;
    ambiguous_ += other.ambiguous_;
    sampleSize_ += other.sampleSize_;
}

ConfusionSummary summarize(const ConfusionMatrix& m) {
    ConfusionSummary s;
    s.sampleSize = m.sampleSize();
    s.incorrect = m.incorrect();
    s.unclassified = m.unclassified();
    s.ambiguous = m.ambiguous();
    // Ambiguous answers count for their fractional share: sample 10, incorrect 2.5, unclassified 1
    // gives correct 6.5, accuracy 0.65 and overall error 0.35.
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
            // Shares are taken against the class total, not the row sum, so a row need not add up
            // to 1.
            c.rowShares.push_back(c.examples > 0 ? double(m.cell(o, a)) / c.examples : 0.0);
        }
        // The accuracy is the diagonal share; the empty check covers a matrix with no classes.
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
    // Field order must match the indices fromSummaryText reads; correct and incorrect get one
    // decimal because they can be fractional.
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
    // Column 0 holds the class names, so the heading leaves it blank.
    std::vector<std::string> heading{"", };
    for (const ClassFigures& c : s.classes) heading.push_back(c.name);
    heading.push_back("accuracy");
    rows.push_back(heading);
    for (size_t o = 0; o < k; ++o) {
        const ClassFigures& c = s.classes[o];
        // Each class adds two lines: its counts with its accuracy, then the row shares with an
        // empty accuracy column.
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
    // k + 2 columns: names, k cells and accuracy, each as wide as its widest entry.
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
    // The accuracy gets two decimals here, while the cells' shares keep percentText's default of
    // one.
    text += "Overall accuracy: " + percentText(s.accuracy, 2) + " (classification error " +
            formatFixed(s.overallError) + ")\n";
    return text;
}

}  // namespace tessel::frontend
