/*
 * Turns the result of a cross-validation run into a plain-text report, a JSON document or a CSV
 * table. SettingResult's methods derive one accuracy per repetition from that repetition's summed
 * confusion matrix, plus the mean and the sample standard deviation of those accuracies, and all
 * three reports read these. The reports also read the per-fold and per-setting matrices directly.
 * The text report gives one setting in detail, with accuracy per fold and a confusion report, but
 * lays several settings side by side in an aligned table. No state is shared between calls, so the
 * reports can be produced in any order.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "infotable/numbers.h"
#include "tools/tessel/cv_result.h"

namespace tessel::cv {

namespace fe = tessel::frontend;

// Builds the whole summary of the matrix and keeps only its accuracy, so every fold, repetition
// and setting row in the reports summarizes its matrix afresh.
double accuracyOf(const fe::ConfusionMatrix& m) { return fe::summarize(m).accuracy; }

std::optional<double> recallOf(const fe::ConfusionMatrix& m, int cls) {
    // cls is a 0-based position in the summary's classes; comparisonTable passes positions in the
    // order of Result::classes.
    const fe::ClassFigures figures = fe::summarize(m).classes[static_cast<size_t>(cls)];
    // A class with no examples has no recall: the text table shows "-", JSON null and CSV an empty
    // field.
    if (figures.examples == 0) return std::nullopt;
    return figures.accuracy;
}

bool SettingResult::complete() const {
    // Stops at the first fold that was not counted; a setting with no repetitions or folds counts
    // as complete.
    for (const RepetitionResult& r : repetitions)
        for (const FoldResult& f : r.folds)
            if (!f.counted) return false;
    return true;
}

std::vector<double> SettingResult::accuracies() const {
    std::vector<double> out;
    // Each accuracy comes from the repetition's added-up counts rather than from averaging its
    // folds' accuracies, so larger folds weigh more.
    for (const RepetitionResult& r : repetitions) out.push_back(accuracyOf(r.counts));
    return out;
}

double SettingResult::meanAccuracy() const {
    const std::vector<double> a = accuracies();
    double sum = 0;
    for (double x : a) sum += x;
    // With no repetitions the mean is 0.0 rather than a division by zero.
    return a.empty() ? 0.0 : sum / static_cast<double>(a.size());
}

std::optional<double> SettingResult::standardDeviation() const {
    const std::vector<double> a = accuracies();
    // One repetition has no spread; callers print "-", null or an empty CSV field instead.
    if (a.size() < 2) return std::nullopt;
    const double mean = meanAccuracy();
    double squares = 0;
    for (double x : a) squares += (x - mean) * (x - mean);
    // Divides by n-1, which gives the sample deviation: accuracies 0.8 and 0.9 have mean 0.85 and
    // squares 0.005, so 0.005/1 gives sqrt 0.0707.
    return std::sqrt(squares / static_cast<double>(a.size() - 1));
}

namespace {

std::string fixed(double value, int decimals) { return formatFixed(value, decimals); }

// A zero or negative whole gives "-" instead of dividing by zero.
std::string percent(double part, double whole) { return whole > 0 ? fe::percentText(part / whole) : "-"; }

// Text longer than width is kept whole, so a wide cell pushes its row out of line instead of being
// cut.
std::string padRight(std::string text, size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

std::string padLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Rows of cells as columns as wide as their widest cell; the first column to the left, the others
// to the right.
std::string columns(const std::vector<std::vector<std::string>>& rows, const std::string& indent = "") {
    // Rows may have different lengths; a column's width is counted only over the rows that reach
    // it.
    std::vector<size_t> width;
    for (const auto& row : rows)
        for (size_t c = 0; c < row.size(); ++c) {
            if (width.size() <= c) width.push_back(0);
            width[c] = std::max(width[c], row[c].size());
        }
    std::string text;
    // Cells after the first are preceded by two spaces, and trailing spaces are trimmed, so a
    // left-aligned last cell leaves no padding at the end of the line.
    for (const auto& row : rows) {
        std::string line = indent;
        for (size_t c = 0; c < row.size(); ++c)
            line += c == 0 ? padRight(row[c], width[c]) : "  " + padLeft(row[c], width[c]);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

std::string settingText(const Setting& s) {
    // Any rule algorithm other than MinimalCover or Domlem is named as omnirule.
    std::string text = s.rules == RuleAlgorithm::MinimalCover ? "minimal cover rules"
                       : s.rules == RuleAlgorithm::Domlem     ? "sequential covering rules (domlem)"
                                                              : "all rules (omnirule)";
    text += ", level " + formatGeneral(s.level) + ", " + ruleTypeText(s.ruleType);
    // Length and strength bounds apply only to the all-rules algorithm, so the other settings
    // leave them out.
    if (s.allRules())
        text += ", rules of length " + std::to_string(s.length) + " at most, strength " + formatGeneral(s.strength) +
                "% at least";
    return text + ", " + schemeText(s.scheme) + " scheme";
}

// One decimal place, e.g. 12.34 seconds gives "12.3 s".
std::string secondsText(double seconds) { return fixed(seconds, 1) + " s"; }

// Builds a header row, then one row per setting. Recall is read from each setting's counts over
// every repetition, with one column per entry of result.classes.
std::string comparisonTable(const Result& result) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> head{"setting", "accuracy", "sd"};
    for (const std::string& c : result.classes) head.push_back("recall " + c);
    head.insert(head.end(), {"unclassified", "ambiguous", "time"});
    rows.push_back(head);
    for (const SettingResult& s : result.settings) {
        std::vector<std::string> row{s.setting.label(), fixed(s.meanAccuracy(), 4)};
        const std::optional<double> sd = s.standardDeviation();
        // A setting with a single repetition shows "-" for sd.
        row.push_back(sd ? fixed(*sd, 4) : "-");
        for (int c = 0; c < static_cast<int>(result.classes.size()); ++c) {
            const std::optional<double> r = recallOf(s.counts, c);
            row.push_back(r ? fixed(*r, 3) : "-");
        }
        // Unclassified and ambiguous examples are shares of the whole sample added up over every
        // repetition.
        row.push_back(percent(s.counts.unclassified(), s.counts.sampleSize()));
        row.push_back(percent(s.counts.ambiguous(), s.counts.sampleSize()));
        // A failed fold is marked in the time cell, since the time and figures then cover only the
        // other folds.
        row.push_back(secondsText(s.seconds) + (s.complete() ? "" : " (folds failed)"));
        rows.push_back(row);
    }
    return columns(rows);
}

std::string foldAccuracies(const RepetitionResult& r) {
    std::string text;
    for (const FoldResult& f : r.folds) {
        // Produces e.g. "1: 0.900  2: failed  3: 0.875", with two spaces between folds.
        text += (text.empty() ? "" : "  ") + std::to_string(f.fold) + ": ";
        text += f.counted ? fixed(accuracyOf(f.counts), 3) : "failed";
    }
    return text;
}

}  // namespace

std::string textReport(const Result& result) {
    std::string text = "Cross-validation of " + result.table + ": " + std::to_string(result.examples) + " examples, ";
    std::string sizes;
    for (size_t c = 0; c < result.classes.size(); ++c)
        sizes += (c ? ", " : "") + result.classes[c] + " " + std::to_string(result.classSizes[c]);
    text += "classes " + sizes + "\n";
    text += std::to_string(result.folds) + " stratified folds, " + std::to_string(result.repetitions) +
            (result.repetitions == 1 ? " repetition" : " repetitions");
    // The else branch dereferences seed, so it requires a seed to be set whenever the first
    // repetition is not the front-end's.
    if (result.firstRepetitionFair)
        text += result.repetitions == 1 ? " (the front-end's fold assignment)"
                                        : " (the first with the front-end's fold assignment, the others random from "
                                          "seed 1)";
    else
        text += " (random folds from seed " + std::to_string(*result.seed) + ")";
    text += "; " + std::to_string(result.jobs) + (result.jobs == 1 ? " job; " : " jobs; ") + secondsText(result.seconds) +
            "\n";
    for (const std::string& note : result.notes) text += "Note: " + note + "\n";

    // A single setting is reported in detail; two or more get the comparison table.
    if (result.settings.size() == 1) {
        const SettingResult& s = result.settings.front();
        text += "Setting: " + settingText(s.setting) + "\n";
        for (size_t r = 0; r < s.repetitions.size(); ++r) {
            // The label depends on result.repetitions, while the loop runs over the setting's own
            // repetitions vector.
            text += result.repetitions == 1 ? "Accuracy per fold: "
                                            : "Repetition " + std::to_string(r + 1) + ", accuracy " +
                                                  fixed(accuracyOf(s.repetitions[r].counts), 4) + "; per fold: ";
            text += foldAccuracies(s.repetitions[r]) + "\n";
        }
        // The confusion report covers the counts added up over every repetition.
        text += fe::confusionReport(s.counts);
        // The mean-and-deviation line appears only with two or more repetitions, when
        // standardDeviation has a value.
        if (const std::optional<double> sd = s.standardDeviation())
            text += "Mean accuracy over " + std::to_string(result.repetitions) + " repetitions: " +
                    fixed(s.meanAccuracy(), 4) + ", standard deviation " + fixed(*sd, 4) + "\n";
    } else {
        text += "Settings compared on the same folds (accuracy: mean over the repetitions; sd: its standard\n"
                "deviation; recall: the share of a class's examples assigned to it alone; time: the folds' run\n"
                "times added up):\n";
        text += comparisonTable(result);
    }
    // Runs after both branches, so each incomplete setting is named once, whichever layout was
    // used.
    for (const SettingResult& s : result.settings)
        if (!s.complete()) text += "Some folds of " + s.setting.label() + " failed: the figures count the others only.\n";
    // An empty keptFolder means no files were kept.
    if (!result.keptFolder.empty())
        text += "Files: " + result.foldFilesPattern + " in " + result.keptFolder + "; the results file " +
                result.resultsFile + "\n";
    else
        text += "The folds ran in scratch folders, since removed; --format json -o FILE keeps every fold's counts.\n";
    return text;
}

namespace {

nlohmann::json countsJson(const fe::ConfusionMatrix& m) {
    nlohmann::json matrix = nlohmann::json::array();
    // Row index first, column index second in m.cell, so matrix[i][j] is cell(i, j).
    for (int o = 0; o < m.classCount(); ++o) {
        nlohmann::json row = nlohmann::json::array();
        for (int a = 0; a < m.classCount(); ++a) row.push_back(m.cell(o, a));
        matrix.push_back(row);
    }
    nlohmann::json recall = nlohmann::json::array();
    for (int c = 0; c < m.classCount(); ++c) {
        const std::optional<double> r = recallOf(m, c);
        recall.push_back(r ? nlohmann::json(*r) : nlohmann::json(nullptr));
    }
    // correct is derived rather than read: 100 examples with 8 incorrect and 2 unclassified give
    // 90.
    return {{"sample_size", m.sampleSize()},
            {"correct", m.sampleSize() - m.incorrect() - m.unclassified()},
            {"incorrect", m.incorrect()},
            {"unclassified", m.unclassified()},
            {"ambiguous", m.ambiguous()},
            {"class_totals", m.classTotals()},
            {"matrix", matrix},
            {"accuracy", accuracyOf(m)},
            {"recall", recall}};
}

}  // namespace

// Nests settings, then repetitions, then folds, and each level carries its own counts object from
// countsJson.
std::string jsonReport(const Result& result) {
    nlohmann::json settings = nlohmann::json::array();
    for (const SettingResult& s : result.settings) {
        nlohmann::json repetitions = nlohmann::json::array();
        for (size_t r = 0; r < s.repetitions.size(); ++r) {
            nlohmann::json folds = nlohmann::json::array();
            for (const FoldResult& f : s.repetitions[r].folds)
                folds.push_back({{"fold", f.fold},
                                 {"counted", f.counted},
                                 {"error", f.failure},
                                 {"test_examples", f.testExamples},
                                 {"rules", f.ruleCount},
                                 {"seconds", f.seconds},
                                 {"counts", countsJson(f.counts)}});
            // Repetitions are numbered from 1, as in the text and CSV reports.
            repetitions.push_back({{"repetition", r + 1},
                                   {"fold_of_example", s.repetitions[r].foldOfExample},
                                   {"folds", folds},
                                   {"counts", countsJson(s.repetitions[r].counts)}});
        }
        const std::optional<double> sd = s.standardDeviation();
        // length and strength are null unless the setting uses all rules, matching the text
        // report.
        settings.push_back({{"rules", rulesModuleText(s.setting.rules)},
                            {"level", s.setting.level},
                            {"rule_type", ruleTypeText(s.setting.ruleType)},
                            {"length", s.setting.allRules() ? nlohmann::json(s.setting.length) : nullptr},
                            {"strength", s.setting.allRules() ? nlohmann::json(s.setting.strength) : nullptr},
                            {"scheme", schemeText(s.setting.scheme)},
                            {"label", s.setting.label()},
                            {"complete", s.complete()},
                            {"mean_accuracy", s.meanAccuracy()},
                            {"sd_accuracy", sd ? nlohmann::json(*sd) : nullptr},
                            {"accuracies", s.accuracies()},
                            {"seconds", s.seconds},
                            {"counts", countsJson(s.counts)},
                            {"repetitions", repetitions}});
    }
    // seed is null when absent; first_repetition records whether repetition 1 used the front-end's
    // folds.
    nlohmann::json out = {{"format", "tessel-cv"},
                          {"version", 1},
                          {"table", result.table},
                          {"examples", result.examples},
                          {"classes", result.classes},
                          {"class_sizes", result.classSizes},
                          {"folds", result.folds},
                          {"repetitions", result.repetitions},
                          {"seed", result.seed ? nlohmann::json(*result.seed) : nullptr},
                          {"first_repetition", result.firstRepetitionFair ? "front-end" : "random"},
                          {"jobs", result.jobs},
                          {"seconds", result.seconds},
                          {"notes", result.notes},
                          {"settings", settings}};
    // Indented by two spaces, with a final newline.
    return out.dump(2) + "\n";
}

namespace {

// A CSV field: quoted when it holds a separator, a quote or a line break.
std::string field(const std::string& text) {
    // Text without a comma, quote or line break is written bare; otherwise it is quoted with inner
    // quotes doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Every real in the CSV goes through this one formatting, so the rows stay consistent.
std::string number(double value) { return formatGeneral(value, 10); }

}  // namespace

std::string csvReport(const Result& result) {
    // One row per fold, per repetition (fold "all") and per setting (repetition and fold "all"; its
    // accuracy is the mean over the repetitions, sd their standard deviation).
    std::string text = "rules,level,rule_type,length,strength,scheme,repetition,fold,sample_size,correct,incorrect,"
                       "unclassified,ambiguous,accuracy,sd,seconds";
    // The recall columns come first, then the matrix columns row by row ("X as Y" for every
    // ordered pair), both in the order of result.classes.
    for (const std::string& c : result.classes) text += "," + field("recall " + c);
    for (const std::string& o : result.classes)
        for (const std::string& a : result.classes) text += "," + field(o + " as " + a);
    text += "\n";
    for (const SettingResult& s : result.settings) {
        const Setting& setting = s.setting;
        // The setting's columns, shared by all its rows; length and strength are empty unless all
        // rules are used.
        const std::string lead = std::string(rulesModuleText(setting.rules)) + "," + number(setting.level) + "," +
                                 ruleTypeText(setting.ruleType) + "," +
                                 (setting.allRules() ? std::to_string(setting.length) : "") + "," +
                                 (setting.allRules() ? number(setting.strength) : "") + "," +
                                 schemeText(setting.scheme) + ",";
        // Writes one CSV row; its class columns follow m.classCount(), which must equal the number
        // of classes for the row to match the header.
        auto row = [&](const std::string& rep, const std::string& fold, const fe::ConfusionMatrix& m, double accuracy,
                       const std::string& sd, double seconds) {
            std::string line = lead + rep + "," + fold + "," + std::to_string(m.sampleSize()) + "," +
                               number(m.sampleSize() - m.incorrect() - m.unclassified()) + "," + number(m.incorrect()) +
                               "," + std::to_string(m.unclassified()) + "," + std::to_string(m.ambiguous()) + "," +
                               number(accuracy) + "," + sd + "," + number(seconds);
            for (int c = 0; c < m.classCount(); ++c) {
                const std::optional<double> r = recallOf(m, c);
                line += "," + (r ? number(*r) : std::string());
            }
            for (int o = 0; o < m.classCount(); ++o)
                for (int a = 0; a < m.classCount(); ++a) line += "," + std::to_string(m.cell(o, a));
            text += line + "\n";
        };
        // A repetition's seconds are its folds' seconds added up; the setting row uses s.seconds
        // instead.
        for (size_t r = 0; r < s.repetitions.size(); ++r) {
            double seconds = 0;
            for (const FoldResult& f : s.repetitions[r].folds) {
                // Fold rows have an empty sd, since a single fold has no spread.
                row(std::to_string(r + 1), std::to_string(f.fold), f.counts, accuracyOf(f.counts), "", f.seconds);
                seconds += f.seconds;
            }
            row(std::to_string(r + 1), "all", s.repetitions[r].counts, accuracyOf(s.repetitions[r].counts), "", seconds);
        }
        const std::optional<double> sd = s.standardDeviation();
        // The setting row's accuracy is the mean over the repetitions, not the accuracy of
        // s.counts.
        row("all", "all", s.counts, s.meanAccuracy(), sd ? number(*sd) : "", s.seconds);
    }
    return text;
}

}  // namespace tessel::cv
