/*
 * Runs runFilter through runProgram with the filter's out-of-memory exit code.
 */
#include "rules/filter/filter.h"

int main(int argc, char** argv) {
    using namespace tessel::filter;
    return tessel::runProgram(argc, argv, kFilterOutOfMemory, runFilter);
}
