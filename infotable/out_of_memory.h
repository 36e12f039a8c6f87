// How a program ends when memory runs out: "Out of memory!" on standard output and an exit code that
// tells the failure from a success (the front-end and scripts judge a run by its code alone).
#pragma once

#include <cstdio>
#include <new>

namespace tessel {

// Prints the message and returns the code to end with.
inline int reportOutOfMemory(int exitCode) {
    std::fflush(stdout);
    std::fputs("Out of memory!\n", stdout);
    std::fflush(stdout);
    return exitCode;
}

// Runs a program's body; when an allocation fails, everything on the way out is released (a rule
// file half written is removed, files are closed) and the program ends as out of memory.
template <class Body>
int runOrReportOutOfMemory(int exitCode, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return reportOutOfMemory(exitCode);
    }
}

}  // namespace tessel
