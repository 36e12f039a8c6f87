// Reader of classification files (the classifier's result), for the front-end's views,
// cross-validation and reclassification.
#pragma once

#include <string>
#include <vector>

#include "frontend/core/confusion_matrix.h"

namespace tessel::frontend {

// Reads the entries of a classification file into records (one per entry, in file order).
// Returns 1, or -1 when the file cannot be opened or the grammar rejects it. Characters that form
// no token, and the "syntax error" line, go to the scratch file (by default "output.tmp" in the
// current folder).
int readClassificationFile(const std::string& path, std::vector<ClassificationRecord>& records,
                           const char* scratchPath = "output.tmp");

}  // namespace tessel::frontend
