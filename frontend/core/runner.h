// Runs one module call for the front-end: shows the command line in the information bar, starts
// the module in a scratch folder of its own, waits for it, moves what it wrote to the problem
// file's folder, and tells whether it wrote its result.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <vector>

#include "frontend/core/module_commands.h"
#include "frontend/core/ui.h"

namespace tessel::frontend {

// What tells a rewritten file from the one that was there: a module that wrote nothing leaves the
// stamp as it was.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileStamp of(const std::string& path);
    bool sameAs(const FileStamp& other) const;
};

// One module call run in a private scratch folder (see ScratchFolder): the call's inputs are linked
// there, the module runs there, and once it has ended every file it wrote (not its scratch files)
// is moved to call.workDir (or wherever else it would have landed). A module ended by a signal delivers nothing: what it left may be cut
// short. Safe to use from several threads at once.
struct ScratchRun {
    bool started = false;          // false: the program could not be started
    int exitCode = 0;              // the module's exit code, -1 when it was killed or stopped
    std::string output;            // what it printed (standard output and error), when captured
    std::vector<std::string> delivered;  // the paths of the files moved
    std::string error;             // a failure of the scratch folder or of a move
};
ScratchRun runInScratch(const ModuleCall& call, bool captureOutput = true);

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

    // The approx call for a table: with "-n" when the table is larger than the threshold.
    ModuleCall approximations(const std::string& isf, double level) const {
        return approximationsCall(paths.approximations, isf, level, countExampleLines(isf) > paths.conesThreshold);
    }
};

// The message for a module that ran but left no new result file.
std::string noResultMessage(const ModuleCall& call, const std::string& expectedResult, int exitCode);

// path with its last three characters replaced by ext ("apx", "rls", ...).
std::string resultName(const std::string& path, const char* ext);

}  // namespace tessel::frontend
