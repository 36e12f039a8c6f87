/*
 * Runs runApprox through runProgram with the out-of-memory code kApproxOutOfMemory.
 */
#include "approx/approx_run.h"

int main(int argc, char** argv) { return tessel::runProgram(argc, argv, tessel::kApproxOutOfMemory, tessel::runApprox); }
