// The classifier program: command line, console texts, the CLS and debug files. The three
// programs (score, coverage-only and interval schemes) differ only in the scheme they pass.
#pragma once

#include "classifier/classification.h"

namespace tessel::classifier {

// Runs the whole program; returns its exit code.
int runClassifier(int argc, char** argv, Scheme scheme);

}  // namespace tessel::classifier
