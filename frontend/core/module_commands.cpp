/*
 * Builds the ModuleCall of each module the front-end runs: the problem file's folder to run in,
 * the argument vector and the command text shown for it. Each call function takes the folder from
 * folderOf, shortens file arguments with nameInFolder and hands its words to make, which also
 * records the leading arguments that are input files. The pathname settings table, the cones
 * threshold parser and the example line counter live beside them.
 */
#include "frontend/core/module_commands.h"

#include <filesystem>
#include <fstream>

#include "infotable/numbers.h"

namespace tessel::frontend {

namespace fs = std::filesystem;

// The order must match the field list in byIndex, so that value name i and field i belong to the
// same setting.
const char* const PathnameSettings::kValueNames[kCount] = {
    "Reducts", "Approximations", "MinimalCover", "AllRules", "Discretisator", "Classifier", "10CrossValidation",
    "Filter",  "Editor",         "DomLem",       "SimpleClassifier"};

// The array is built on each call from this object's fields; any index outside 0..kCount-1 gives
// nullptr.
std::string* PathnameSettings::byIndex(int i) {
    std::string* fields[kCount] = {&reducts,    &approximations,  &minimalCover, &allRules, &discretisator,
                                   &classifier, &crossValidation, &filter,       &editor,   &domlem,
                                   &simpleClassifier};
    return i >= 0 && i < kCount ? fields[i] : nullptr;
}

PathnameSettings PathnameSettings::defaults(const std::string& appDir) {
    // Each module path is appDir joined with the module's name; the editor is "xdg-open" whatever
    // appDir is.
    auto in = [&](const char* name) { return (fs::path(appDir) / name).string(); };
    return {in("reducts"),    in("approx"),   in("mincover"), in("omnirule"), in("discretisator"),
            in("classifier"), in("foldtest"), in("filter"),   "xdg-open", in("domlem"), in("classifier-simple")};
}

std::string folderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // For example, "data.isf" gives "." and "/a/b/data.isf" gives "/a/b".
    return parent.empty() ? "." : parent.string();
}

std::string nameInFolder(const std::string& path, const std::string& folder) {
    fs::path p(path);
    // A bare name has an empty parent rather than ".", so it is matched here. Otherwise
    // "/a/b/x.apx" in folder "/a/b" becomes "x.apx", and a file in another folder keeps its whole
    // path.
    if (p.parent_path().empty() && folder == ".") return path;
    return p.parent_path() == fs::path(folder) ? p.filename().string() : path;
}

namespace {

std::string withExtension(const std::string& path, const char* ext) {
    // Replaces the last three characters: "data.isf" with "apx" gives "data.apx". A path shorter
    // than three characters gives the extension alone.
    return path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + ext;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The text of a call: each word quoted or not as the front-end's formats have it.
std::string line(const std::vector<std::pair<std::string, bool>>& words) {
    std::string text;
    for (const auto& [w, q] : words) {
        if (!text.empty()) text += ' ';
        // Quoting shapes only the displayed text; the argument vector holds each word bare.
        text += q ? quoted(w) : w;
    }
    return text;
}

// inputs: how many of the first arguments name files the module reads.
ModuleCall make(const std::string& program, const std::string& folder,
                const std::vector<std::pair<std::string, bool>>& argWords, size_t inputs,
                bool quoteProgram = true) {
    ModuleCall call;
    call.program = program;
    call.workDir = folder;
    std::vector<std::pair<std::string, bool>> words{{program, quoteProgram}};
    for (const auto& w : argWords) {
        // Inputs are counted from the first argument. With inputs 2 in reductsCall, the ISF and
        // APX names are inputs, while the RDX name and the decisive attribute are not.
        if (call.args.size() < inputs) call.inputs.push_back(w.first);
        call.args.push_back(w.first);
        words.push_back(w);
    }
    // The program is the first word of the text, quoted unless quoteProgram is false (minimal
    // cover, editor).
    call.commandLine = line(words);
    return call;
}

}  // namespace

long conesThresholdFrom(const char* text, long fallback) {
    // A null or empty text gives the fallback.
    if (!text || !*text) return fallback;
    long value = 0;
    for (const char* c = text; *c; ++c) {
        // Any non-digit, including a sign or a blank, gives the fallback. The bound is checked
        // before each multiply, so the value never exceeds 10^12+9. "12" gives 12; "-5" and "1e3"
        // give the fallback.
        if (*c < '0' || *c > '9' || value > 100000000000L) return fallback;
        value = value * 10 + (*c - '0');
    }
    return value;
}

long countExampleLines(const std::string& isf) {
    std::ifstream in(isf);
    if (!in) return -1;
    std::string line;
    bool examples = false;
    long count = 0;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        // Any "**" header switches sections: only a "**EXAMPLES" header turns counting on, and any
        // other, such as "**END", turns it off.
        if (line.compare(first, 2, "**") == 0) {
            examples = line.compare(first, 10, "**EXAMPLES") == 0;
            continue;
        }
        // Lines starting with '!', '#' or '|' after the leading blanks are not counted; blank
        // lines were skipped above.
        if (examples && line[first] != '!' && line[first] != '#' && line[first] != '|') ++count;
    }
    return count;
}

ModuleCall approximationsCall(const std::string& program, const std::string& isf, double level, bool withoutCones) {
    std::string dir = folderOf(isf);
    // The ISF name is quoted; the option and the level, written by formatFixed, are not.
    std::vector<std::pair<std::string, bool>> words{{nameInFolder(isf, dir), true}, {"-l", false}, {formatFixed(level), false}};
    if (withoutCones) words.push_back({"-n", false});
    return make(program, dir, words, 1);
}

ModuleCall reductsCall(const std::string& program, const std::string& isf, const std::string& decisive) {
    std::string dir = folderOf(isf);
    // Reads the ISF and APX files and names the RDX file to write; the decisive attribute goes in
    // quoted as the fourth word.
    return make(program, dir,
                {{nameInFolder(isf, dir), true},
                 {nameInFolder(withExtension(isf, "apx"), dir), true},
                 {nameInFolder(withExtension(isf, "rdx"), dir), true},
                 {decisive, true}},
                2);
}

ModuleCall minimalCoverCall(const std::string& program, const std::string& isf, RuleType ruleType,
                            double level) {
    std::string dir = folderOf(isf);
    // Every word is unquoted here, including the program (quoteProgram false below).
    std::vector<std::pair<std::string, bool>> words{{nameInFolder(isf, dir), false},
                                                    {nameInFolder(withExtension(isf, "apx"), dir), false},
                                                    {ruleTypeText(ruleType), false}};
    // Only Certain rules take the level; other rule types end with the rule type word.
    if (ruleType == RuleType::Certain) words.push_back({formatGeneral(level), false});
    return make(program, dir, words, 2, false);
}

ModuleCall allRulesCall(const std::string& program, const std::string& isf, double level,
                        RuleType ruleType, int maxLength, double strength) {
    std::string dir = folderOf(isf);
    std::vector<std::pair<std::string, bool>> words{{nameInFolder(isf, dir), true},
                                                    {nameInFolder(withExtension(isf, "apx"), dir), true}};
    // The comparison is exact: only a level of exactly 1 gives "DRSA" with the rule type, and any
    // other level gives "VCDRSA -l level" without it. Both forms end with the maximum length and
    // the strength.
    if (level == 1.0) {
        words.push_back({"DRSA", true});
        words.push_back({ruleTypeText(ruleType), true});
    } else {
        words.push_back({"VCDRSA", true});
        words.push_back({"-l", false});
        words.push_back({formatGeneral(level), false});
    }
    words.push_back({std::to_string(maxLength), false});
    words.push_back({formatGeneral(strength), false});
    return make(program, dir, words, 2);
}

ModuleCall classificationCall(const std::string& program, const std::string& baseIsf, const std::string& rules,
                              const std::string& testIsf, bool keepTraces) {
    // The base table is the problem file: the classifier runs in its folder; a test table
    // elsewhere keeps its whole path, and its classification file lands beside it.
    std::string dir = folderOf(baseIsf);
    std::vector<std::pair<std::string, bool>> words{
        {nameInFolder(baseIsf, dir), true}, {nameInFolder(rules, dir), true}, {nameInFolder(testIsf, dir), true}};
    // The null device comes after the three inputs (inputs is 3), so it is never recorded as an
    // input.
    if (!keepTraces) words.push_back({kNullDevice, true});
    return make(program, dir, words, 3);
}

ModuleCall discretisationCall(const std::string& program, const std::string& isf, const std::string& dsc,
                              const std::string& outputIsf) {
    std::string dir = folderOf(isf);
    // The ISF and DSC files are the inputs; the output ISF follows "-o".
    return make(program, dir,
                {{nameInFolder(isf, dir), true}, {nameInFolder(dsc, dir), true}, {"-o", false},
                 {nameInFolder(outputIsf, dir), true}},
                2);
}

ModuleCall filterCall(const std::string& program, const std::string& rules, int minStrength, double minConfidence,
                      int minLength, int maxLength, const std::string& outputRules) {
    std::string dir = folderOf(rules);
    // Only the rules file is an input; the two fixed words "10000" and 1.0 sit between the
    // strength and confidence values and the length bounds.
    return make(program, dir,
                {{nameInFolder(rules, dir), true},
                 {std::to_string(minStrength), false},
                 {"10000", false},
                 {formatGeneral(minConfidence), false},
                 {formatGeneral(1.0), false},
                 {std::to_string(minLength), false},
                 {std::to_string(maxLength), false},
                 {"-o", false},
                 {nameInFolder(outputRules, dir), true}},
                1);
}

ModuleCall foldsCall(const std::string& program, const std::string& isf) {
    std::string dir = folderOf(isf);
    // The literal "10" is passed quoted after the ISF name, which is the only input.
    return make(program, dir, {{nameInFolder(isf, dir), true}, {"10", true}}, 1);
}

ModuleCall editorCall(const std::string& editor, const std::string& isf) {
    // The editor gets the whole path (it runs wherever the front-end runs), unquoted in the text.
    return make(editor, folderOf(isf), {{isf, false}}, 0, false);
}

}  // namespace tessel::frontend
