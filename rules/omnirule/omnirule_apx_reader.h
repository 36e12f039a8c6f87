// omnirule's reader of approximation files: the strict grammar, two passes, blocks paired with the
// cumulated unions by position.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "infotable/stream_reader.h"
#include "rules/class_union.h"

namespace tessel {

struct DecisionClassRecord {
    std::string name;
    std::vector<int> members;  // example positions, file order
};

// Reads the open file (its caller opened it). Example numbers become positions in examples.
// Returns 1 on success, -1 when the file is rejected (the reason is on standard error).
int readOmniruleApproximations(std::FILE* in, const ExampleList& examples, UnionList& unions,
                               std::vector<DecisionClassRecord>& classes, const char* scratchName = "output.tmp");

}  // namespace tessel
