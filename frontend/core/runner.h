// Runs one module call for the front-end: shows the command line in the information bar, starts
// the module in the problem file's folder, waits for it, and tells whether it wrote its result.
#pragma once

#include <string>

#include "frontend/core/module_commands.h"
#include "frontend/core/ui.h"

namespace tessel::frontend {

enum class RunOutcome {
    NotStarted,   // the program could not be started (the caller shows its own message)
    NoResult,     // it ran but left no new result file (already reported)
    Done,
};

class ModuleRunner {
public:
    ModuleRunner(FrontEndUi& ui, const PathnameSettings& paths) : ui(ui), paths(paths) {}

    // Runs the call and waits. With an expected result file, a run that leaves that file missing or
    // untouched is reported ("... ended without writing ...") and gives NoResult, so that no
    // missing or stale file is read afterwards. The command line goes to the information bar
    // unless the caller shows it itself.
    RunOutcome run(const ModuleCall& call, const std::string& expectedResult = {}, bool showCommandLine = true);

    FrontEndUi& ui;
    const PathnameSettings& paths;
    // Tables with more examples get their approximations without the dominance cones.
    long conesThreshold = kConesThreshold;

    // The approx call for a table: with "-n" when the table is larger than the threshold.
    ModuleCall approximations(const std::string& isf, double level) const {
        return approximationsCall(paths.approximations, isf, level, countExampleLines(isf) > conesThreshold);
    }
};

// The message for a module that ran but left no new result file.
std::string noResultMessage(const ModuleCall& call, const std::string& expectedResult, int exitCode);

// path with its last three characters replaced by ext ("apx", "rls", ...).
std::string resultName(const std::string& path, const char* ext);

}  // namespace tessel::frontend
