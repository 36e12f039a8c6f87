// Reader of classification files (the classifier's result), for the front-end's views,
// cross-validation and reclassification, and the record of one entry.
#pragma once

#include <string>
#include <vector>

namespace tessel::cls {

// One entry of a classification file: an assignment of one part (a class, maybe with a mark
// before it) or two parts (mark, class, class, mark), and the rules that were used.
struct ClassificationRecord {
    int parts = 1;
    std::string firstMark;
    std::string firstClass;
    std::string secondClass;
    std::string secondMark;
    std::vector<int> usedRules;
};

// Reads the entries of a classification file into records (one per entry, in file order).
// Returns 1, or -1 when the file cannot be opened or the grammar rejects it. Characters that form
// no token, and the "syntax error" line, go to the scratch file (by default "output.tmp" in the
// current folder).
int readClassificationFile(const std::string& path, std::vector<ClassificationRecord>& records,
                           const char* scratchPath = "output.tmp");

}  // namespace tessel::cls
