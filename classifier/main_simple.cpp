#include "classifier/classifier_run.h"

int main(int argc, char** argv) { return tessel::classifier::runClassifier(argc, argv, tessel::classifier::Scheme::Simple); }
