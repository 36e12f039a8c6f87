// The ISF writer: turns a table held in memory back into ISF text (used for the fold files).
#pragma once

#include <cstdio>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

// Each returns false when the file could not be written (a full disk, a closed stream).
bool writeIsfHeader(std::FILE* out, const std::vector<Attribute>& attributes);
// Writes the examples section of a fold's learning and testing files: an example goes to the
// testing file when its fold number equals key, to the learning file otherwise. folds holds one
// number per example (false, nothing written, when it has fewer).
bool writeIsfFoldExamples(std::FILE* learning, std::FILE* testing, const std::vector<Example>& examples,
                          const std::vector<Attribute>& attributes, const std::vector<int>& folds, int key);
// Also flushes the file, so that a write the disk refused is reported here.
bool writeIsfEnd(std::FILE* out);

}  // namespace tessel
