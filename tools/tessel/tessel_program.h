// How the tessel command and each of its commands (a module run, cv, import) start and end: every
// command takes its arguments and its console, and returns a code named here.
#pragma once

#include <filesystem>

#include "infotable/program.h"

namespace tessel {

// A module run through tessel that fails ends with the module's own code, whatever its number: that
// code stands for itself (static_cast from the module's code), the named ones are tessel's own.
enum class TesselExit : int {
    Done = 0,
    Failure = 1,         // a fold not counted, a file that cannot be read or written, no scratch folder, memory run out
    CommandLine = 2,     // a wrong command line, an unknown command
    ModuleFailed = 2,    // a module failed with the code 0, which would read as a success
    CannotStart = 127,   // a module program that cannot be started
    Signal = 128,        // a module ended by a signal: this plus the signal's number
};

inline constexpr OutOfMemory kTesselOutOfMemory{static_cast<int>(TesselExit::Failure)};

// "tessel COMMAND ARGS...": the modules are the programs in appDir.
TesselExit runTessel(const Arguments& arguments, Console console, const std::filesystem::path& appDir);

}  // namespace tessel
