// The options of "tessel cv": what to cross-validate, how often, with which settings, and where the
// result goes. Parsing is separate from running so that the option parser can be tested (and fuzzed)
// on its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "infotable/domain.h"

namespace tessel::cv {

// The rules of every fold by the module that induces them: "mincover" (minimal cover), "omnirule"
// (all rules up to a length) or "domlem" (sequential covering), as the options and results name them.
const char* rulesModuleText(RuleAlgorithm algorithm);
std::optional<RuleAlgorithm> rulesModuleNamed(std::string_view word);

// The classifier's decision scheme, one classifier program each.
enum class DecisionScheme { Score, Coverage, Interval, Simple };
// "score", "coverage", "interval" or "simple".
const char* schemeText(DecisionScheme scheme);
std::optional<DecisionScheme> schemeNamed(std::string_view word);

// How the result is written.
enum class ReportFormat { Text, Csv, Json };
// "text", "csv" or "json".
const char* reportFormatText(ReportFormat format);
std::optional<ReportFormat> reportFormatNamed(std::string_view word);

// One combination of the listed values: the rules of every fold and how they classify.
struct Setting {
    RuleAlgorithm rules = RuleAlgorithm::MinimalCover;
    double level = 1;                        // consistency level
    RuleType ruleType = RuleType::Certain;   // possible only at level 1
    int length = 3;                          // omnirule: the longest rule
    double strength = 0;                     // omnirule: the least relative strength, per cent
    DecisionScheme scheme = DecisionScheme::Score;

    // Length and strength bound omnirule's rules only.
    bool allRules() const { return rules == RuleAlgorithm::AllRules; }
    // "mincover level 1 certain score", with omnirule's length and strength.
    std::string label() const;
    bool operator==(const Setting&) const = default;
};

struct Options {
    std::string table;
    int folds = 10;
    int repeat = 1;
    std::optional<std::uint64_t> seed;
    std::vector<RuleAlgorithm> rules{RuleAlgorithm::MinimalCover};
    std::vector<double> levels{1};
    std::vector<RuleType> ruleTypes{RuleType::Certain};
    std::vector<int> lengths{3};
    std::vector<double> strengths{0};
    std::vector<DecisionScheme> schemes{DecisionScheme::Score};
    int jobs = 0;  // 0: one per core
    ReportFormat format = ReportFormat::Text;
    std::string output;   // -o: the result goes there instead of standard output
    std::string project;  // also save a project with the folds and their results
    bool keepTraces = false;
    bool verbose = false;

    // Every combination of the lists, in the order rules, level, rule type, length, strength,
    // scheme. A rule type applies at level 1 only (certain below it), length and strength to
    // omnirule only: combinations that would differ only in what does not apply are made once.
    std::vector<Setting> settings() const;
    // One setting and one repetition: the fold files and their results are kept beside the table,
    // as the front-end keeps them.
    bool keepsFoldFiles() const { return repeat == 1 && settings().size() == 1; }
};

enum class Parsed { Run, Help, Error };

// args: the words after "cv". On Error, message says what is wrong (without a "tessel cv: " prefix).
Parsed parseOptions(const std::vector<std::string>& args, Options& options, std::string& message);

// The help text of "tessel cv --help".
const char* usageText();

}  // namespace tessel::cv
