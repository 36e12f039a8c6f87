// The APX file: cones, classes, unions, approximations, accuracies and the quality of sorting,
// in its plain form or in the report form with the example information section.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "approx/approximations.h"
#include "approx/dominance.h"
#include "infotable/information_table.h"

namespace tessel {

inline constexpr const char* kApproxVersion = "Jul 11 2000";

struct ApxContent {
    const InformationTable& table;
    const Dominance& dominance;
    const std::vector<DecisionUnion>& unions;
    const std::vector<UnionApproximation>& approximations;
    double level = 1.0;
    double quality = 0.0;
    std::string date;  // ctime text with its line break
    // false: the file leaves out both cone sections and says so in a "Rem2:" line that also gives
    // the number of examples (the extension of the format that "approx -n" writes).
    bool cones = true;
};

// The "Rem2:" text of a file without cones (after "Rem2:"), for an example count.
std::string conesLeftOutRemark(int exampleCount);

// Writes the whole file to an open stream through one large buffer, the cone sections a chunk of
// rows at a time; false when a write failed.
bool writeApx(std::FILE* out, const ApxContent& content, bool report);
// Creates (replaces) the file and writes it; false when it cannot be created or written.
bool writeApxFile(const std::string& fileName, const ApxContent& content, bool report);
// The same text in memory.
std::string renderApx(const ApxContent& content, bool report);

}  // namespace tessel
