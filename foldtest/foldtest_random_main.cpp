/*
 * Runs the random fold assignment on the arguments after the program name.
 */
#include "foldtest/foldtest_run.h"

int main(int argc, char** argv) {
    return tessel::foldtest::runFoldtest(argc - 1, argv + 1, tessel::foldtest::Assignment::Random);
}
