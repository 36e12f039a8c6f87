/*
 * Runs the classifier with the simple scheme, deciding one class from the covering rules' bounds.
 */
#include "classifier/classifier_run.h"

int main(int argc, char** argv) {
    return tessel::classifier::classifierMain(tessel::classifier::Scheme::Simple, argc, argv);
}
