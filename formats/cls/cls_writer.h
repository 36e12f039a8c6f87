// The classifier's CLS file: the information section, then one entry per classified example.
#pragma once

#include <string>
#include <vector>

namespace tessel::cls {

// The text before the first entry: "[FILEINFO]", the program's version line, "Date: " with the ctime
// text (its own line break kept), "Input: " with every argument followed by a blank, then the
// "[CLASSIFICATION]" heading.
std::string headerText(const std::vector<std::string>& arguments, const std::string& date);

}  // namespace tessel::cls
