// The classifier program: command line, console texts, the CLS and debug files. The programs
// (score, coverage-only, interval and simple schemes) differ only in the scheme they pass.
#pragma once

#include "classifier/classification.h"
#include "infotable/program.h"

namespace tessel::classifier {

enum class ClassifierExit : int {
    Classified = 1,  // the examples are classified and the CLS file is written
    Failure = -1,    // a bad command line, a file that cannot be read or written, a rejected rule file
};

inline constexpr OutOfMemory kClassifierOutOfMemory{static_cast<int>(ClassifierExit::Failure)};

ClassifierExit runClassifier(Scheme scheme, const Arguments& arguments, Console console);

// The whole main function of the program with the scheme.
int classifierMain(Scheme scheme, int argc, char** argv);

}  // namespace tessel::classifier
