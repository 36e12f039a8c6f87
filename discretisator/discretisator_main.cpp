/*
 * Hands runDiscretisator to runProgram, with Failure's exit code for running out of memory.
 */
#include "discretisator/discretisator_run.h"

int main(int argc, char** argv) {
    using namespace tessel::discretisator;
    return tessel::runProgram(argc, argv, kDiscretisatorOutOfMemory, runDiscretisator);
}
