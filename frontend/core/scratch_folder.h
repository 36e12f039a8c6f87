// A private folder for one module run. A module writes its scratch and log files (wejscie.lex,
// output.tmp, Prunus.log, ...) and its results in its current folder; run in a folder of its own,
// it leaves the user's data folder with nothing but the results, which are moved there once the
// module has ended, and runs side by side never share a scratch file.
//
// Inside the scratch folder every real folder has a counterpart at the same path below it (the
// counterpart of /home/ann/data is SCRATCH/home/ann/data). A module started in the counterpart of
// its real current folder, with the files it reads linked at their counterparts, finds every file
// under the very names it is given, and whatever it writes lands at the counterpart of where it
// would have landed; deliver() moves it there.
#pragma once

#include <string>
#include <vector>

namespace tessel::frontend {

// The files the modules and the front-end's readers write for themselves in their current folder.
bool isModuleScratchFile(const std::string& name);

class ScratchFolder {
public:
    // Creates a new folder, readable by its owner only, in the system's folder for temporary files
    // ($TMPDIR, else /tmp). ok() tells whether that worked; error() says why not.
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Removes the folder with whatever is left in it.
    ~ScratchFolder();

    bool ok() const { return !path_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

    // The counterpart of a real folder (relative to the current folder), created when missing;
    // empty on failure.
    std::string folderFor(const std::string& folder);
    // Makes the real file folder/name readable at its counterpart (a symbolic link to it).
    bool linkInput(const std::string& folder, const std::string& name);

    // Moves every file the module wrote (the regular files, not the scratch files and not the
    // links of linkInput) from its counterpart to the real folder. Each replaces an older file of
    // its name in one step: a reader of the data folder sees the old file or the new one, never a
    // part. delivered receives the real paths. On failure, error() names the file; what was not
    // moved stays unmoved.
    bool deliver(std::vector<std::string>& delivered);

private:
    std::string path_;
    std::string error_;
};

// Where the front-end's own readers copy what they cannot read (their "output.tmp"): a file in a
// scratch folder of its own, removed with it; the null device when none can be made.
class ReaderScratch {
public:
    const char* path() const { return file_.c_str(); }
    ReaderScratch();

private:
    ScratchFolder folder_;
    std::string file_;
};

// Moves a file to target, replacing target in one step; across file systems the file is copied to
// a temporary file beside target first. error names what failed.
bool moveReplacing(const std::string& from, const std::string& to, std::string& error);

}  // namespace tessel::frontend
