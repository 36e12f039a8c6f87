// How every console program of the suite starts and ends: its run function takes the arguments after
// the program name and the console, and returns an exit code named in the program's own enum; one
// main wrapper turns that into the process's code and ends every program the same way when memory
// runs out or something unexpected is thrown.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace tessel {

// The arguments after the program name.
using Arguments = std::vector<std::string>;

// Where a program writes its console text.
struct Console {
    std::FILE* out = stdout;
    std::FILE* err = stderr;
};

// How a program ends when memory runs out: "Out of memory!" on its standard output and an exit code
// that tells the failure from a success (the front-end and scripts judge a run by its code alone).
// The same code ends a run that something unexpected stopped. A program with a message of its own
// gives report, called once everything the run held is released; it returns the code to end with.
struct OutOfMemory {
    int exitCode = 1;
    int (*report)(Console) = nullptr;
};

// Prints the message and returns the code to end with. No allocation: the heap is what failed.
inline int reportOutOfMemory(int exitCode, Console console = {}) {
    std::fflush(console.out);
    std::fputs("Out of memory!\n", console.out);
    std::fflush(console.out);
    return exitCode;
}

// Runs a program's body; when an allocation fails, everything on the way out is released (a result
// file half written is removed, files are closed) and the program ends as out of memory. Anything
// else thrown ends it with the out-of-memory exit code too (a failure), its text on standard error.
template <class Body>
int runOrReportOutOfMemory(const OutOfMemory& outOfMemory, Body&& body, Console console = {}) {
    try {
        return static_cast<int>(body());
    } catch (const std::bad_alloc&) {
        return outOfMemory.report ? outOfMemory.report(console) : reportOutOfMemory(outOfMemory.exitCode, console);
    } catch (const std::exception& unexpected) {
        std::fflush(console.out);
        std::fprintf(console.err, "Unexpected error: %s\n", unexpected.what());
        return outOfMemory.exitCode;
    }
}

// The whole main function of a program: run(arguments, console) with the process's arguments and
// standard streams, both streams flushed at the end.
template <class Run>
int runProgram(int argc, char** argv, const OutOfMemory& outOfMemory, Run&& run) {
    const Console console;
    const int code = runOrReportOutOfMemory(
        outOfMemory, [&] { return run(Arguments(argv + (argc > 0 ? 1 : 0), argv + argc), console); }, console);
    std::fflush(console.out);
    std::fflush(console.err);
    return code;
}

}  // namespace tessel
