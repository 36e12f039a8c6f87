/*
 * Checks startProcess and waitForProcess by running shell commands with their output captured
 * through a pipe.
 */
#include "system/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "testsupport/testsupport.h"

namespace tessel {
namespace {

// Runs the program with its output in a pipe; the exit code and what it wrote.
std::pair<int, std::string> runCaptured(const std::string& program, const std::vector<std::string>& args,
                                        StartOptions options) {
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    options.output = pipeEnds[1];
    int error = -1;
    const pid_t pid = startProcess(program, args, options, error);
    // The parent's write end is closed so that read sees end of file once the child's copies close
    // at its exit; otherwise read would wait forever.
    close(pipeEnds[1]);
    std::string out;
    char buffer[256];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    if (pid < 0) return {-1, out};
    EXPECT_EQ(error, 0);
    const int status = waitForProcess(pid);
    // A child ended by a signal reports -1, as does one that could not start.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(StartProcess, PassesTheArgumentsWordForWord) {
    test::TempDir dir;
    StartOptions options;
    options.workDir = dir.path().string();
    options.searchPath = true;
    // sh -c takes "sh" as $0 and the rest as $@; each word printed in brackets shows blanks,
    // quotes, "$HOME" and the empty word arriving unchanged.
    const auto [code, out] =
        runCaptured("sh", {"-c", "printf '[%s]' \"$@\"; pwd; exit 3", "sh", "a b", "'q'", "$HOME", ""}, options);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(out, "[a b]['q'][$HOME][]" + std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(StartProcess, CompletesARelativeProgramBeforeTheChildChangesFolder) {
    test::TempDir dir;
    test::TempDir other;
    const std::string script = (dir / "tool.sh").string();
    test::writeFile(script, "#!/bin/sh\necho ran in \"$(basename \"$PWD\")\"\n");
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    const std::filesystem::path here = std::filesystem::current_path();
    // With this folder current, "./tool.sh" exists only here, so the run succeeds only if the path
    // is completed before the child moves to other.
    std::filesystem::current_path(dir.path());
    StartOptions options;
    options.workDir = other.path().string();
    const auto [code, out] = runCaptured("./tool.sh", {}, options);
    std::filesystem::current_path(here);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, "ran in " + other.path().filename().string() + "\n");
}

TEST(StartProcess, ReportsAProgramThatCannotStart) {
    test::TempDir dir;
    int error = 0;
    EXPECT_EQ(startProcess((dir / "none").string(), {}, {}, error), -1);
    EXPECT_EQ(error, ENOENT);
    // With searchPath, a name not found anywhere on the path also reports ENOENT.
    StartOptions lookedUp;
    lookedUp.searchPath = true;
    EXPECT_EQ(startProcess("tessel-no-such-program", {}, lookedUp, error), -1);
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
}  // namespace tessel
