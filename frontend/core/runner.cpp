#include "frontend/core/runner.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "frontend/core/execute.h"
#include "infotable/format.h"

namespace tessel::frontend {
namespace {

class Capturing : public CExecute {
public:
    std::string output;

protected:
    void OnOutput(const char* text) override {
        std::lock_guard<std::mutex> lock(m_);
        output += text;
    }

private:
    std::mutex m_;
};

struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    static FileStamp of(const std::string& path) {
        FileStamp s;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return s;
        s.exists = true;
        s.device = st.st_dev;
        s.inode = st.st_ino;
        s.size = st.st_size;
        s.modified = st.st_mtim;
        return s;
    }
    bool sameAs(const FileStamp& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

}  // namespace

std::string resultName(const std::string& path, const char* ext) { return resultNameDropLastThree(path, ext); }

std::string noResultMessage(const ModuleCall& call, const std::string& expectedResult, int exitCode) {
    std::string module = std::filesystem::path(call.program).filename().string();
    return "The module " + module + " ended (exit code " + std::to_string(exitCode) + ") without writing " +
           expectedResult + ".\nCommand line: " + call.commandLine;
}

RunOutcome ModuleRunner::run(const ModuleCall& call, const std::string& expectedResult, bool showCommandLine) {
    if (showCommandLine) ui.appendInfo(call.commandLine + "\r\n");
    FileStamp before = expectedResult.empty() ? FileStamp{} : FileStamp::of(expectedResult);
    Capturing exec;
    if (!exec.Execute(call.program, call.args, call.workDir, true, true)) return RunOutcome::NotStarted;
    if (!exec.output.empty()) ui.moduleOutput(exec.output);
    if (expectedResult.empty()) return RunOutcome::Done;
    FileStamp after = FileStamp::of(expectedResult);
    if (!after.exists || after.sameAs(before)) {
        ui.showMessage(noResultMessage(call, expectedResult, exec.exitCode()), MessageIcon::Error);
        return RunOutcome::NoResult;
    }
    return RunOutcome::Done;
}

}  // namespace tessel::frontend
