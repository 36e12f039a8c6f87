// Replacing a file only once its new content is complete.
#pragma once

#include <string>

namespace tessel {

// Writes text to a temporary file beside target and renames it over target once it is complete,
// so that a failed write never leaves a half-written file. The new file keeps the mode of the one
// it replaces. Returns false when any step fails (the temporary file is then removed and target is
// untouched).
bool replaceFile(const std::string& target, const std::string& text);

}  // namespace tessel
