// The discretisator program.
#pragma once

namespace tessel::discretisator {

// Runs the program with its command-line arguments (argv[0] excluded) and returns the exit code.
int runDiscretisator(int argc, const char* const* argv);

}  // namespace tessel::discretisator
