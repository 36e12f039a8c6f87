// Files as a whole: replacing one only once its new content is complete, and reading one at once.
#pragma once

#include <cstdio>
#include <string>

namespace tessel {

// A file written beside its target and renamed over it once complete: until commit() the target
// keeps its old content (or stays absent), and a run that dies half way leaves nothing a user sees.
// The unfinished file has no name at all where the file system allows it; elsewhere it is hidden
// (".NAME.XXXXXX" beside the target) and held locked, and the next replacement of the same target
// removes such a file once nobody holds it. The new file keeps the mode of the one it replaces.
class FileReplacement {
public:
    explicit FileReplacement(std::string target);
    // Not committed: the unfinished file is removed and the target is left as it was.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The stream for the new content; null when no file could be made beside the target (errno says
    // why).
    std::FILE* stream() const { return file_; }
    // Flushes the new content to the disk and renames it over the target. False when any step fails,
    // a write through stream() included (errno says why); the unfinished file is then removed and the
    // target is untouched.
    bool commit();

private:
    void discard();

    std::string target_;
    std::FILE* file_ = nullptr;
    std::string hiddenName_;  // the unfinished file's name, when it has one
};

// Writes text to a file beside target and renames it over target once it is complete and synced to
// disk (see FileReplacement). Returns false when any step fails (errno says why; target is untouched).
bool replaceFile(const std::string& target, const std::string& text);

// The whole content of a file, byte for byte. False when it cannot be opened or read (a folder opens
// but cannot be read); errno tells why.
bool readWholeFile(const std::string& fileName, std::string& content);

// Text as the readers take it: a carriage return before a line break is dropped, so that files
// written on Windows read the same.
void dropCarriageReturns(std::string& text);

}  // namespace tessel
