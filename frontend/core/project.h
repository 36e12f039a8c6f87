// The project: problem files (information tables) and, under each, the result files that the
// modules produced for it. Stored in a .brx project file (formats/brx).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/brx/brx_file.h"

namespace tessel::frontend {

using brx::ResultKind;

class ResultDocument;

// A window that shows a result; the GUI implements it. Destroying it closes the window (and the
// document it owns).
class ResultWindow {
public:
    virtual ~ResultWindow() = default;
    // Brings the window to the front (Show Window on a result whose window is open).
    virtual void activate() {}
};

struct ResultFile {
    std::string testFile;   // classification only: the table whose examples were classified
    std::string rulesFile;  // classification only: the rules that classified them
    ResultKind kind = ResultKind::Approximations;
    std::string name;       // full path of the result file; also its text in the tree
    std::string settings;   // cross-validation: what it ran with (kept while the project is open)
    std::unique_ptr<ResultWindow> window;
    ResultDocument* document = nullptr;  // the document the window shows (owned by the window)
};

class ProblemFile {
public:
    explicit ProblemFile(std::string path) : path(std::move(path)) {}
    virtual ~ProblemFile() = default;

    std::string path;
    std::vector<std::unique_ptr<ResultFile>> results;

    ResultFile* findResult(const std::string& name) const;
    // Removes the result (keeping the order of the others) and closes its window.
    void removeResult(const ResultFile* result);
    ResultFile& attachResult(const std::string& name, ResultKind kind, std::unique_ptr<ResultWindow> window = nullptr,
                             const std::string& testFile = {}, const std::string& rulesFile = {});
    // The result shown in that window forgets it (the window was closed by the user).
    void forgetWindow(const ResultWindow* window);
};

// Told about every change of the tree, so that a view can follow the project.
class ProjectObserver {
public:
    virtual ~ProjectObserver() = default;
    virtual void resultRemoved(const std::string& problemPath, const std::string& resultName) = 0;
};

class CProjectDoc {
public:
    std::vector<std::unique_ptr<ProblemFile>> problems;  // in the order they were added
    ProjectObserver* observer = nullptr;

    ProblemFile& addProblemFile(const std::string& path);
    ProblemFile* findProblemFile(const std::string& path) const;
    bool isNewProblemFile(const std::string& path) const { return findProblemFile(path) == nullptr; }
    void removeProblemFile(const std::string& path);
    // Removes a result; removing a rules result first removes the classifications made with it.
    void removeResult(const std::string& problemPath, const std::string& resultName);
    bool isRulesFileUsed(const std::string& rulesName) const;
    void removeClassificationsOf(const std::string& rulesName);
    // Removes the first result of that name in the whole project.
    void removeResultEverywhere(const std::string& name);
    void renameRulesReferences(const std::string& oldName, const std::string& newName);
    void close() { problems.clear(); }

    // The project file. Reading appends to this project; a file that ends early or holds more
    // than announced is refused with "Unexpected file format." and changes nothing.
    std::string serialize() const;
    bool deserialize(const std::string& bytes, std::string& error);
    // Saving goes through a temporary file renamed over the old one.
    bool save(const std::string& fileName, std::string& error) const;
    bool load(const std::string& fileName, std::string& error);
};

}  // namespace tessel::frontend
