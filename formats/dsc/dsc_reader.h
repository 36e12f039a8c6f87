// DSC files: per attribute, the intervals whose values are replaced by a label or by the middle.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessel::dsc {

struct Interval {
    std::string low;
    std::string high;
    std::string label;
    bool hasLabel = false;
};

struct DiscretisationEntry {
    std::string name;
    std::vector<Interval> intervals;  // file order
};

struct DiscretisationTable {
    std::vector<DiscretisationEntry> entries;  // file order
};

// Reads an open DSC file in two passes (count the entries, then fill them). Characters that fit no
// item are copied to unmatched (may be null), in both passes. On a grammar violation the parser
// prints "syntax error" on standard error and false is returned.
bool readDiscretisationTable(std::FILE* dsc, std::FILE* unmatched, DiscretisationTable& table);

}  // namespace tessel::dsc
