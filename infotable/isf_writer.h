// The ISF writer: turns a table held in memory back into ISF text (the fold files, the discretised
// table, imported tables).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

// The **ATTRIBUTES and **PREFERENCES sections, each attribute with its kind, values and preference,
// the decision (the last active decision attribute, else the first attribute), and the blank line
// that ends them.
std::string isfHeaderText(const std::vector<Attribute>& attributes);
// The **EXAMPLES section from cells already in their written form ("?" for a missing one): an
// example per line, its cells separated by blanks; then **END.
std::string isfExampleRowsText(const std::vector<std::vector<std::string>>& rows);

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
