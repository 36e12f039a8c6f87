/*
 * Starts the fair stratified split through the shared program runner, with Failure as the
 * out-of-memory exit code.
 */
#include "foldtest/foldtest_run.h"

int main(int argc, char** argv) {
    using namespace tessel::foldtest;
    return tessel::runProgram(argc, argv, kFoldtestOutOfMemory, [](const tessel::Arguments& arguments, tessel::Console console) {
        return runFoldtest(Assignment::Fair, arguments, console);
    });
}
