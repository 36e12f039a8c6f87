// mincover's APX reader: the class unions and their approximations, found by name.
#pragma once

#include <string>

#include "rules/class_union.h"

namespace tessel {

struct MincoverApxResult {
    int exitCode = 0;  // 0 when the file was read; otherwise the exit code of the program
    std::string out;   // for standard output: unused characters of the file, then any failure message
    std::string err;   // for standard error: the parser's report
};

// Reads the file (text mode); example numbers must lie in 1..exampleCount.
MincoverApxResult readMincoverApproximations(const std::string& fileName, int exampleCount, UnionList& unions);

}  // namespace tessel
