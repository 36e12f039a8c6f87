// The approx program: command line, reading the table, the approximations and the result files.
#pragma once

namespace tessel {

// Runs approx with the program's arguments and returns its exit code.
int runApprox(int argc, char** argv);

}  // namespace tessel
