// The rule-set filter: keeps the rules of an RLS file whose strength, confidence and length lie
// within given bounds, renumbers them and writes them as an RLS file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/rls/rls_grammar.h"
#include "infotable/program.h"

namespace tessel::filter {

struct Bounds {
    double minStrength = 0;
    double maxStrength = 0;
    double minConfidence = 0;
    double maxConfidence = 0;
    int minLength = 0;
    int maxLength = 0;
    std::string text;  // the bounds as given, for the remark of the output file
};

struct FilterCommandLine {
    std::string input;
    Bounds bounds;
    std::string output;
};

// Reads "IN min_strength max_strength min_confidence max_confidence min_length max_length -o OUT";
// nullopt when the arguments do not have that form.
std::optional<FilterCommandLine> parseCommandLine(const std::vector<std::string>& args);

// What the filter keeps of an RLS file.
struct RuleFile {
    bool hasFileInfo = false;
    std::string input, time;                                  // texts after "Input:" and "Time:"
    std::vector<std::pair<std::string, std::string>> remarks;  // label and text
    std::vector<rls::WrittenRule> rules;
    std::vector<rls::InfoEntry> entries;
};

// Reads an RLS file; nullopt with a message when it cannot be opened or is not a rule file.
std::optional<RuleFile> readRuleFile(const std::string& name, std::string& error);

// Whether a rule with this info entry lies within the bounds (all inclusive).
bool withinBounds(const rls::InfoEntry& entry, const Bounds& bounds);

// The filtered file as text. Every rule needs its [RULESINFO] entry (checked by the caller).
std::string filteredText(const RuleFile& file, const Bounds& bounds, const std::string& commandText);

enum class FilterExit : int {
    Done = 0,     // the filtered rules are written, or the usage text was asked for (no argument)
    Failure = 1,  // a bad command line, a file that cannot be read or written, no rule within the bounds
};

inline constexpr OutOfMemory kFilterOutOfMemory{static_cast<int>(FilterExit::Failure)};

FilterExit runFilter(const Arguments& arguments, Console console);

}  // namespace tessel::filter
