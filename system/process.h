// Starting a program without a shell: the argument vector goes to the program word for word, so a
// path with blanks, quotes or dots stays one argument.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tessel {

struct StartOptions {
    std::string workDir;      // the child's current folder; empty: this process's
    bool searchPath = false;  // a program named without "/" is looked up on the search path
    int output = -1;          // when set: the child's standard output and error go to this descriptor
                              // and its standard input reads the null device
};

// Starts program with the argument vector {program, args...}. A program given relative to this
// process's folder is completed before the child changes its folder. Returns the process id, or -1
// with the reason (an errno value) in error.
pid_t startProcess(const std::string& program, const std::vector<std::string>& args, const StartOptions& options,
                   int& error);

// Waits for the process to end, retrying when a signal interrupts the wait; its wait status.
int waitForProcess(pid_t pid);

}  // namespace tessel
