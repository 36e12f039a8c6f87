// Reader of approximation files for the front-end's approximation windows, through the same
// grammar as omnirule's reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "infotable/domain.h"

namespace tessel::frontend {

// Member lists hold their example numbers last-first: the reverse of the file's order.
struct ApproximationClass {
    std::string name;
    std::vector<int> members;
};

struct ApproximationUnion {
    UnionDirection direction = UnionDirection::Downward;
    std::string className;
    std::vector<int> members;
};

struct ApproximationRecord {
    UnionDirection direction = UnionDirection::Downward;
    std::string className;
    std::vector<int> lower, upper, boundary;
    double accuracy = 0;  // lower count / upper count, 0 for an empty upper approximation
};

struct ApproximationData {
    int exampleCount = 0;  // rows of the P-dominating sets, or the remark of a file without cones
    bool conesWritten = true;  // false: the file left out both cone sections ("approx -n")
    int classCount = 0;
    int unionCount = 0;
    // dominance[r * exampleCount + v - 1] is 1 when example v is in the P-dominated set of example r + 1;
    // empty when the file has no cones.
    std::vector<uint8_t> dominance;
    std::vector<ApproximationClass> classes;
    std::vector<ApproximationUnion> unions;
    std::vector<ApproximationRecord> approximations;
    std::string format;            // rest of the "Format:" line, its leading blank kept
    std::string consistencyLevel;  // rest of the "Consistency level:" line
    std::vector<std::string> comments;
    float qualityOfSorting = 0;

    bool dominated(int r, int v) const {  // example v+1 in the P-dominated set of example r+1 (0-based)
        if (dominance.empty()) return false;
        return dominance[static_cast<size_t>(r) * static_cast<size_t>(exampleCount) + static_cast<size_t>(v)] != 0;
    }
    // The example numbers (1-based, increasing) of the P-dominated and P-dominating sets of example k (1-based).
    std::vector<int> dominatedSet(int k) const;
    std::vector<int> dominatingSet(int k) const;
};

// Returns 1, or -1 when the file cannot be opened or is rejected (a syntax error, more
// approximation blocks than unions, or example numbers outside the table). Characters that form no
// token, and the "syntax error" line, go to the scratch file.
int readApproximationFile(const std::string& path, ApproximationData& data, const char* scratchPath = "output.tmp");

}  // namespace tessel::frontend
