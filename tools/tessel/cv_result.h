// What a "tessel cv" run found, and its three written forms (text, CSV, JSON).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/core/confusion_matrix.h"
#include "tools/tessel/cv_options.h"

namespace tessel::cv {

struct FoldResult {
    int fold = 0;                  // 1..folds
    bool counted = false;          // rules induced, testing file classified and read
    std::string failure;           // why not
    int testExamples = 0;          // examples in the testing file
    int ruleCount = -1;            // rules induced from the learning file, -1 when unknown
    double seconds = 0;
    frontend::ConfusionMatrix counts{{}};
};

struct RepetitionResult {
    std::vector<FoldResult> folds;
    frontend::ConfusionMatrix counts{{}};  // the folds added up
    std::vector<int> foldOfExample;        // the testing fold of every example, in the table's order
};

struct SettingResult {
    Setting setting;
    std::vector<RepetitionResult> repetitions;
    frontend::ConfusionMatrix counts{{}};  // every repetition added up
    double seconds = 0;                    // the folds' run times added up
    bool complete() const;                 // every fold counted
    // Accuracy of each repetition, their mean and (with two or more) sample standard deviation.
    std::vector<double> accuracies() const;
    double meanAccuracy() const;
    std::optional<double> standardDeviation() const;
};

struct Result {
    std::string table;  // absolute path
    int examples = 0;
    std::vector<std::string> classes;
    std::vector<int> classSizes;  // examples of each class in the table ("?" in none)
    int folds = 10;
    int repetitions = 1;
    std::optional<std::uint64_t> seed;
    bool firstRepetitionFair = true;  // the front-end's fold assignment in repetition 1
    int jobs = 1;
    double seconds = 0;  // wall time of the whole run
    std::vector<std::string> notes;
    std::vector<SettingResult> settings;
    // Where the kept files are (empty: none kept).
    std::string keptFolder, resultsFile, foldFilesPattern;
};

// Correct answers (an ambiguous one for its share) per example; 0 for an empty sample.
double accuracyOf(const frontend::ConfusionMatrix& m);
// Examples of a class assigned to it alone, per example of the class; nullopt without examples.
std::optional<double> recallOf(const frontend::ConfusionMatrix& m, int cls);

std::string textReport(const Result& result);
std::string csvReport(const Result& result);
std::string jsonReport(const Result& result);

}  // namespace tessel::cv
