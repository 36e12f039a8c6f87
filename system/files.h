// Files as a whole: replacing one only once its new content is complete, and reading one at once.
#pragma once

#include <string>

namespace tessel {

// Writes text to a temporary file beside target and renames it over target once it is complete and
// synced to disk, so that a failed write never leaves a half-written file. The new file keeps the
// mode of the one it replaces (a new file gets the mode a plain create gives). Returns false when
// any step fails: the temporary file is then removed, target is untouched and errno tells why.
bool replaceFile(const std::string& target, const std::string& text);

// The whole content of a file, byte for byte. False when it cannot be opened or read (a folder opens
// but cannot be read); errno tells why.
bool readWholeFile(const std::string& fileName, std::string& content);

// Text as the readers take it: a carriage return before a line break is dropped, so that files
// written on Windows read the same.
void dropCarriageReturns(std::string& text);

}  // namespace tessel
