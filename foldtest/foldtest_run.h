// The foldtest programs: the fair stratified split and the older random one share everything but
// the fold assignment and the banner.
#pragma once

namespace tessel::foldtest {

enum class Assignment { Fair, Random };

// Runs the program with its command-line arguments (argv[0] excluded) and returns the exit code.
int runFoldtest(int argc, const char* const* argv, Assignment assignment);

}  // namespace tessel::foldtest
