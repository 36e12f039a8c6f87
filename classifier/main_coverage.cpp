/*
 * Runs the classifier with coverage scores only, leaving examples no rule covers undecided.
 */
#include "classifier/classifier_run.h"

int main(int argc, char** argv) {
    return tessel::classifier::classifierMain(tessel::classifier::Scheme::Coverage, argc, argv);
}
