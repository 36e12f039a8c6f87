// reducts' reading of APX files: the boundary examples of every "Boundary" block, nothing else.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tessel::apx {

enum class BoundaryStatus { Ok, CannotOpen, UnexpectedEnd };

// Appends every number of every boundary list, minus 1, in file order and with repetitions.
// Numbers are read by stream extraction, so a list may run across line breaks; the text that
// stops a list is the start of the next line read. A list that runs to the end of the file
// gives UnexpectedEnd.
BoundaryStatus readBoundary(std::istream& in, std::vector<long long>& boundary);
BoundaryStatus readBoundary(const std::string& path, std::vector<long long>& boundary);

}  // namespace tessel::apx
