/*
 * Starts a program through posix_spawn, or posix_spawnp when the search path is wanted, with the
 * child's output, input and folder set by file actions, and waits for it through waitpid.
 */
#include "system/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>

extern char** environ;

namespace tessel {

pid_t startProcess(const std::string& program, const std::vector<std::string>& args, const StartOptions& options,
                   int& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (options.output >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.output, 1);
        posix_spawn_file_actions_adddup2(&actions, options.output, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    }
    if (!options.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, options.workDir.c_str());

    // argv[0] is the program as given, even when the path actually started is completed below.
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    // The child changes its folder before it starts the program, so a relative path is completed
    // here; a bare name to be looked up on the search path stays as it is.
    std::string path = program;
    const bool lookedUp = options.searchPath && program.find('/') == std::string::npos;
    if (!options.workDir.empty() && !program.empty() && program.front() != '/' && !lookedUp) {
        std::error_code ec;
        // Resolved against this process's current folder, as "./tool.sh" would be; if that fails
        // the path stays as given.
        const std::filesystem::path full = std::filesystem::absolute(program, ec);
        if (!ec) path = full.string();
    }
    pid_t pid = -1;
    const int rc = options.searchPath ? posix_spawnp(&pid, path.c_str(), &actions, nullptr, argv.data(), environ)
                                      : posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) {
        error = rc;
        return -1;
    }
    error = 0;
    return pid;
}

int waitForProcess(pid_t pid) {
    int status = 0;
    // Only EINTR restarts the wait; any other failure returns the status as it stands, 0 at first.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return status;
}

}  // namespace tessel
