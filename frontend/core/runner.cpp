/*
 * Runs a module call in a private scratch folder and judges whether it wrote its result.
 * runInScratch makes the scratch counterpart of the working folder, links bare-named inputs there,
 * makes relative paths that contain a slash absolute, starts the program through a capturing
 * executor and, unless the module was killed, moves what it wrote back with deliver.
 * ModuleRunner::run wraps that for the GUI: it stamps the expected result before and after the
 * run, passes output and errors to the ui, and turns the run into a RunOutcome.
 */
#include "frontend/core/runner.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "frontend/core/execute.h"
#include "frontend/core/scratch_folder.h"
#include "infotable/format.h"

namespace tessel::frontend {

namespace fs = std::filesystem;

namespace {

class Capturing : public CExecute {
public:
    std::string output;

protected:
    // Appends are made under the mutex, so concurrent OnOutput calls cannot interleave inside the
    // string.
    void OnOutput(const char* text) override {
        std::lock_guard<std::mutex> lock(m_);
        output += text;
    }

private:
    std::mutex m_;
};

}  // namespace

std::string resultName(const std::string& path, const char* ext) { return resultNameDropLastThree(path, ext); }

FileStamp FileStamp::of(const std::string& path) {
    FileStamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    // Nanosecond modification time, so a rewrite within the same second still changes the stamp.
    s.modified = st.st_mtim;
    return s;
}

bool FileStamp::sameAs(const FileStamp& o) const {
    // Two stamps of a missing file are equal, since every field keeps its default.
    return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
           modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
}

std::string noResultMessage(const ModuleCall& call, const std::string& expectedResult, int exitCode) {
    std::string module = std::filesystem::path(call.program).filename().string();
    return "The module " + module + " ended (exit code " + std::to_string(exitCode) + ") without writing " +
           expectedResult + ".\nCommand line: " + call.commandLine;
}

ScratchRun runInScratch(const ModuleCall& call, bool captureOutput) {
    ScratchRun run;
    ScratchFolder scratch;
    // An empty workDir means the current folder.
    const std::string folder = call.workDir.empty() ? "." : call.workDir;
    const std::string runFolder = scratch.ok() ? scratch.folderFor(folder) : std::string();
    if (runFolder.empty()) {
        run.error = scratch.error();
        return run;
    }
    for (const std::string& name : call.inputs)
        if (name.find('/') == std::string::npos && !scratch.linkInput(folder, name)) {
            run.error = scratch.error();
            return run;
        }
    // A file named by a relative path outside the folder is found from the scratch folder too.
    std::vector<std::string> args = call.args;
    for (std::string& a : args)
        if (a.find('/') != std::string::npos && a.front() != '/') {
            std::error_code ec;
            fs::path full = fs::absolute(a, ec);
            if (!ec) a = full.string();
        }
    Capturing exec;
    run.started = exec.Execute(call.program, args, runFolder, true, captureOutput);
    if (!run.started) return run;
    run.exitCode = exec.exitCode();
    run.output = std::move(exec.output);
    // A killed or stopped module delivers nothing; what it left is removed with the scratch folder
    // when scratch goes out of scope.
    if (run.exitCode == -1) return run;
    if (!scratch.deliver(run.delivered)) run.error = scratch.error();
    return run;
}

RunOutcome ModuleRunner::run(const ModuleCall& call, const std::string& expectedResult, bool showCommandLine) {
    if (showCommandLine) ui.appendInfo(call.commandLine + "\r\n");
    // Without an expected result no stamp is taken, and a run that started and had no scratch
    // error is Done.
    FileStamp before = expectedResult.empty() ? FileStamp{} : FileStamp::of(expectedResult);
    ScratchRun r = runInScratch(call);
    // A scratch failure before the start leaves started false but sets error, so it is shown below
    // and gives NoResult instead of NotStarted.
    if (!r.started && r.error.empty()) return RunOutcome::NotStarted;
    if (!r.output.empty()) ui.moduleOutput(r.output);
    if (!r.error.empty()) {
        ui.showMessage(r.error, MessageIcon::Error);
        return RunOutcome::NoResult;
    }
    if (expectedResult.empty()) return RunOutcome::Done;
    FileStamp after = FileStamp::of(expectedResult);
    // A module that exits 0 but leaves the Students.apx of an earlier run, with the same device,
    // inode, size and time, counts as having written nothing.
    if (!after.exists || after.sameAs(before)) {
        ui.showMessage(noResultMessage(call, expectedResult, r.exitCode), MessageIcon::Error);
        return RunOutcome::NoResult;
    }
    return RunOutcome::Done;
}

}  // namespace tessel::frontend
