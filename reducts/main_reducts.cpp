/*
 * Entry point: runs the reducts search with boundary objects read from an APX file, passing
 * kReductsOutOfMemory to runProgram.
 */
#include "reducts/reducts_run.h"

int main(int argc, char** argv) {
    using namespace tessel::reducts;
    return tessel::runProgram(argc, argv, kReductsOutOfMemory, [](const tessel::Arguments& arguments, tessel::Console console) {
        return runReducts(BoundarySource::ApxFile, arguments, console);
    });
}
