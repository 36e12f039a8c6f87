// The mincover program: command-line checks, reading, induction and the rule file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessel {

// Runs mincover with the arguments after the program name; console text goes to out and err.
// Returns the exit code.
int runMincover(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

// The consistency level argument: a decimal number with nothing after it (digits, an optional
// point and digits). False when the text is not one.
bool parseConsistencyLevel(const std::string& text, double& level);

}  // namespace tessel
