/*
 * Holds the project tree: a CProjectDoc owns its ProblemFile entries through unique_ptr, and each
 * of those owns its ResultFile entries, which may own a result window. Removing a rules result
 * first removes every result whose rulesFile names it and tells the observer of each one.
 * serialize and deserialize convert the tree to and from brx entries, and save and load move those
 * bytes to and from the disk.
 */
#include "frontend/core/project.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "formats/brx/brx_file.h"
#include "system/files.h"

namespace tessel::frontend {

ResultFile* ProblemFile::findResult(const std::string& name) const {
    // Linear search; the first entry with that name wins, and nullptr means there is none.
    for (const auto& r : results)
        if (r->name == name) return r.get();
    return nullptr;
}

void ProblemFile::removeResult(const ResultFile* result) {
    // Matched by address; a pointer not in this list is ignored.
    auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.get() == result; });
    if (it != results.end()) results.erase(it);
}

ResultFile& ProblemFile::attachResult(const std::string& name, ResultKind kind, std::unique_ptr<ResultWindow> window,
                                      const std::string& testFile, const std::string& rulesFile) {
    auto r = std::make_unique<ResultFile>();
    r->name = name;
    r->kind = kind;
    r->window = std::move(window);
    // Only classification results record their test and rules files; every other kind keeps both
    // empty.
    if (kind == ResultKind::Classification) {
        r->testFile = testFile;
        r->rulesFile = rulesFile;
    }
    results.push_back(std::move(r));
    // Each entry lives in its own heap object, so this reference stays valid when the vector
    // grows, until the entry is erased.
    return *results.back();
}

void ProblemFile::forgetWindow(const ResultWindow* window) {
    for (auto& r : results)
        if (r->window.get() == window) {
            // The window is being destroyed by its owner: let go without destroying it again.
            (void)r->window.release();
            // The entry stays in the project, with neither a window nor a document.
            r->document = nullptr;
            return;
        }
}

ProblemFile& CProjectDoc::addProblemFile(const std::string& path) {
    // Paths are not checked for duplicates: a second add gives a second entry, and findProblemFile
    // returns the first one.
    problems.push_back(std::make_unique<ProblemFile>(path));
    return *problems.back();
}

ProblemFile* CProjectDoc::findProblemFile(const std::string& path) const {
    for (const auto& p : problems)
        if (p->path == path) return p.get();
    return nullptr;
}

void CProjectDoc::removeProblemFile(const std::string& path) {
    auto it = std::find_if(problems.begin(), problems.end(), [&](const auto& p) { return p->path == path; });
    if (it != problems.end()) problems.erase(it);
}

bool CProjectDoc::isRulesFileUsed(const std::string& rulesName) const {
    for (const auto& p : problems)
        for (const auto& r : p->results)
            if (r->kind == ResultKind::Classification && r->rulesFile == rulesName) return true;
    return false;
}

void CProjectDoc::removeClassificationsOf(const std::string& rulesName) {
    for (auto& p : problems) {
        // i advances only when nothing was erased, because erase moves the next entry into slot i.
        // Results match on rulesFile alone, whatever their kind.
        for (size_t i = 0; i < p->results.size();) {
            ResultFile& r = *p->results[i];
            if (r.rulesFile == rulesName) {
                // The name is copied first because erase destroys the entry r refers to.
                std::string name = r.name;
                p->results.erase(p->results.begin() + static_cast<long>(i));
                if (observer) observer->resultRemoved(p->path, name);
            } else {
                ++i;
            }
        }
    }
}

void CProjectDoc::removeResult(const std::string& problemPath, const std::string& resultName) {
    ProblemFile* p = findProblemFile(problemPath);
    if (!p) return;
    ResultFile* r = p->findResult(resultName);
    if (!r) return;
    if (r->kind == ResultKind::Rules && isRulesFileUsed(r->name)) {
        removeClassificationsOf(resultName);
        // The removal may have erased the very entry r pointed to, so it is looked up again.
        r = p->findResult(resultName);
        if (!r) return;
    }
    p->removeResult(r);
}

void CProjectDoc::removeResultEverywhere(const std::string& name) {
    // Returns after the first problem file holding a result of that name; any later problem files
    // are not searched.
    for (auto& p : problems) {
        ResultFile* r = p->findResult(name);
        if (!r) continue;
        if (r->kind == ResultKind::Rules && isRulesFileUsed(name)) {
            removeClassificationsOf(name);
            r = p->findResult(name);
        }
        if (r) p->removeResult(r);
        return;
    }
}

void CProjectDoc::renameRulesReferences(const std::string& oldName, const std::string& newName) {
    // Every result whose rulesFile matches is renamed, whatever its kind.
    for (auto& p : problems)
        for (auto& r : p->results)
            if (r->rulesFile == oldName) r->rulesFile = newName;
}

namespace {

const char* const kFormatError = "Unexpected file format.";

}  // namespace

std::string CProjectDoc::serialize() const {
    std::vector<brx::ProblemEntry> entries;
    entries.reserve(problems.size());
    for (const auto& p : problems) {
        brx::ProblemEntry& entry = entries.emplace_back();
        entry.path = p->path;
        // Problems and results are written in their current order, without windows or documents.
        for (const auto& r : p->results) entry.results.push_back({r->name, r->kind, r->rulesFile, r->testFile});
    }
    return brx::writeProject(entries);
}

bool CProjectDoc::deserialize(const std::string& bytes, std::string& error) {
    std::vector<brx::ProblemEntry> entries;
    if (!brx::readProject(bytes, entries)) {
        error = kFormatError;
        return false;
    }
    // Entries are appended to any problems already held; on a format error, nothing is added.
    // Loaded results have no window.
    for (brx::ProblemEntry& entry : entries) {
        auto p = std::make_unique<ProblemFile>(std::move(entry.path));
        for (brx::ResultEntry& written : entry.results) {
            auto r = std::make_unique<ResultFile>();
            r->name = std::move(written.name);
            r->kind = written.kind;
            r->rulesFile = std::move(written.rulesFile);
            r->testFile = std::move(written.testFile);
            p->results.push_back(std::move(r));
        }
        problems.push_back(std::move(p));
    }
    return true;
}

bool CProjectDoc::save(const std::string& fileName, std::string& error) const {
    // Written beside and renamed once complete: the project file on the disk is always a whole one.
    if (replaceFile(fileName, serialize())) return true;
    // The message has the form "Cannot save <name>: <system error text>".
    error = "Cannot save " + fileName + ": " + std::strerror(errno);
    return false;
}

bool CProjectDoc::load(const std::string& fileName, std::string& error) {
    std::string bytes;
    if (!readWholeFile(fileName, bytes)) {
        error = "Cannot open " + fileName + ": " + std::strerror(errno);
        return false;
    }
    // Bytes that do not parse give "Unexpected file format.".
    return deserialize(bytes, error);
}

}  // namespace tessel::frontend
