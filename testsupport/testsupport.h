// Helpers shared by the tests: scratch folders, whole files, and running a program
// the way a user or the front-end would (argument vector, working folder, captured output).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace tessel::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end of scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file in the folder and returns its full path.
    std::filesystem::path write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& content);

struct RunResult {
    int exitCode = -1;   // as the system reports it (0..255), or -1 when the program did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
};

// Runs a program with the given arguments (not through a shell) in the given working folder; a
// non-zero addressSpaceLimit caps the program's address space (in bytes), as "prlimit --as" does, and
// a non-zero fileSizeLimit caps the size of every file it writes (in bytes, as a full disk would stop
// it: a write past the limit fails with EFBIG, the signal it would raise is ignored).
RunResult run(const std::filesystem::path& program, const std::vector<std::string>& args,
              const std::filesystem::path& workDir, const std::string& input = {}, size_t addressSpaceLimit = 0,
              size_t fileSizeLimit = 0);

// Full path of a program of the suite in the build's bin folder.
std::filesystem::path program(const std::string& name);

// Folder of the real tables (empty path when they are not there).
std::filesystem::path sharedData();
// Folder of the example tables that ship with the suite.
std::filesystem::path examplesDir();

// Replaces every line that starts with the prefix by the prefix alone (for dates and times).
std::string maskLines(const std::string& text, const std::string& prefix);

}  // namespace tessel::test
