// `tessel <module> ARGS...`: runs a module on its own command line in a scratch folder of its own,
// moves what it wrote to where it would have written it, and ends with a line that says what it
// wrote and what it found.
#pragma once

#include <string>
#include <vector>

#include "tools/tessel/tessel_program.h"

namespace tessel::cli {

// What a module's main result is, for the closing line.
enum class ResultKind { Approximations, Reducts, Rules, Classification, Folds, Table, RulesFiltered };

struct Module {
    const char* name;
    int success;  // the module's own code after a successful run
    ResultKind result;
    const char* usage;
};

const std::vector<Module>& modules();
// The module's usage text, with the cones threshold in force written in.
std::string moduleUsage(const Module& m);
// Above this many examples approx is asked for a file without cones: TESSEL_CONES_THRESHOLD, or the
// front-end's default when it is unset or not a whole number.
long conesThreshold();

// Runs the module program (its path) with args (the module's own command line, tessel's own
// options --quiet and, for approx, --cones taken out here). Done when the module succeeded, else
// the module's own code or one of tessel's. What tessel says goes to the console; the module's own
// output goes to this process's standard output and error, which the module inherits.
TesselExit runModule(const Module& m, const std::string& program, const Arguments& args, Console console);

// The closing line for a module's result file (empty when there is nothing to say).
// testTable is the classified table, for a classification.
std::string headline(ResultKind kind, const std::string& resultFile, const std::string& testTable = {},
                     const std::string& rulesFile = {});

}  // namespace tessel::cli
