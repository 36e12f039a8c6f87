// The domlem program: mincover's command line and console conventions, sequential-covering rules.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessel {

// Runs domlem with the arguments after the program name; console text goes to out and err.
// Returns the exit code.
int runDomlem(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace tessel
