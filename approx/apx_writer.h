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
    const DominanceRelation& relation;
    const std::vector<DecisionUnion>& unions;
    const std::vector<UnionApproximation>& approximations;
    double level = 1.0;
    double quality = 0.0;
    std::string date;  // ctime text with its line break
};

// Writes the whole file to an open stream through one large buffer; false when a write failed.
bool writeApx(std::FILE* out, const ApxContent& content, bool report);
// Creates (replaces) the file and writes it; false when it cannot be created or written.
bool writeApxFile(const std::string& fileName, const ApxContent& content, bool report);
// The same text in memory.
std::string renderApx(const ApxContent& content, bool report);

}  // namespace tessel
