// The command line of every module call the front-end makes: the text shown in the information
// bar and the argument vector it stands for. Modules get the names of files in the problem file's
// folder without the folder; they run in a scratch folder where those files are linked, and what
// they write is moved to the problem file's folder.
#pragma once

#include <string>
#include <vector>

#include "infotable/domain.h"

namespace tessel::frontend {

struct ModuleCall {
    std::string program;            // what is started
    std::vector<std::string> args;  // the arguments after the program
    std::string workDir;            // the problem file's folder, where the results go
    std::vector<std::string> inputs;  // the arguments that name files the module reads
    std::string commandLine;        // the text in the front-end's format, as run
};

// Tables with more examples than this get their APX file without the dominance cones ("approx -n"):
// the cones grow as the square of the table (1.3 GB at 100,000 examples of some tables), and the
// approximation window would hold them whole.
// The default of the setting below; brax keeps the setting with the others, and tessel reads it from
// the environment variable named here.
inline constexpr long kConesThreshold = 10000;
inline constexpr const char* kConesThresholdVariable = "TESSEL_CONES_THRESHOLD";
// The threshold a text gives: a whole number from 0 up; fallback for anything else.
long conesThresholdFrom(const char* text, long fallback);


// The pathname settings with their value names, in the order they are stored: the nine of the
// original front-end, then the sequential-covering rules module and the simple-scheme classifier;
// and how the classifier is run.
struct PathnameSettings {
    std::string reducts, approximations, minimalCover, allRules, discretisator, classifier, crossValidation, filter,
        editor, domlem, simpleClassifier;
    static constexpr int kCount = 11;
    static const char* const kValueNames[kCount];
    // The classifier's trace of every example (its debug file, beside the classification) is
    // written only when asked for: it runs to gigabytes on large tables. Otherwise the classifier
    // is given the null device as its debug file.
    bool keepTraces = false;
    // Tables with more examples than this get their approximations without the dominance cones.
    long conesThreshold = kConesThreshold;
    std::string* byIndex(int i);
    // An empty module setting means the module installed beside the front-end (appDir); an empty
    // editor setting means the desktop's opener.
    static PathnameSettings defaults(const std::string& appDir);
};

// The name of a file relative to the folder the module runs in: the name alone when the file
// lies in that folder, the whole path otherwise.
std::string nameInFolder(const std::string& path, const std::string& folder);
// The folder of a path ("." for a bare name).
std::string folderOf(const std::string& path);

// The example lines of an ISF file: the lines between "**EXAMPLES" and "**END" that hold more than
// blanks and comments; -1 when the file cannot be read. Quick, for the threshold above.
long countExampleLines(const std::string& isf);

// withoutCones adds "-n".
ModuleCall approximationsCall(const std::string& program, const std::string& isf, double level,
                              bool withoutCones = false);
ModuleCall reductsCall(const std::string& program, const std::string& isf, const std::string& decisive);
// Certain rules are followed by the level. domlem takes the same command line.
ModuleCall minimalCoverCall(const std::string& program, const std::string& isf, RuleType ruleType,
                            double level);
// Level 1: the DRSA form; below 1: the VCDRSA form with the level option.
ModuleCall allRulesCall(const std::string& program, const std::string& isf, double level,
                        RuleType ruleType, int maxLength, double strength);
// Where output nobody asked for goes.
inline constexpr const char* kNullDevice = "/dev/null";

// Without keepTraces the classifier gets the null device as its debug file (a fourth argument).
ModuleCall classificationCall(const std::string& program, const std::string& baseIsf, const std::string& rules,
                              const std::string& testIsf, bool keepTraces);
ModuleCall discretisationCall(const std::string& program, const std::string& isf, const std::string& dsc,
                              const std::string& outputIsf);
ModuleCall filterCall(const std::string& program, const std::string& rules, int minStrength, double minConfidence,
                      int minLength, int maxLength, const std::string& outputRules);
ModuleCall foldsCall(const std::string& program, const std::string& isf);
ModuleCall editorCall(const std::string& editor, const std::string& isf);

}  // namespace tessel::frontend
