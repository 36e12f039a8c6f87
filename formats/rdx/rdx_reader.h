// Reader of reduct files (for the front-end and tessel): the attributes of the first line and the
// reducts that follow.
#pragma once

#include <string>
#include <vector>

namespace tessel::rdx {

struct ReductSet {
    std::vector<std::string> attributes;             // from the first line, upper case
    std::vector<std::vector<std::string>> reducts;   // each a list of names, upper case
};

// Reads the file; false only when it cannot be opened (the content is taken as it comes).
bool readReductFile(const std::string& path, ReductSet& set);

}  // namespace tessel::rdx
