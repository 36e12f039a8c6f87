/*
 * Implements the scratch-folder mirror: a folder made with mkdtemp under $TMPDIR or /tmp, inside
 * which each real folder's absolute path is recreated and each input appears as a symbolic link.
 * After a run every regular file found in the tree, other than the known scratch names, is moved
 * to the same path with the scratch root stripped. A move is a rename, or across file systems a
 * copy into a temporary file beside the target that is then renamed over it. The destructor
 * removes the whole tree, so anything not delivered is discarded.
 */
#include "frontend/core/scratch_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tessel::frontend {

namespace fs = std::filesystem;

namespace {

// Compared exactly with a file's last path component, so a file of one of these names is never
// delivered, whichever counterpart folder it lies in.
const char* const kScratchFiles[] = {"wejscie.lex", "wyjscie.lex", "output.tmp", "cmd_in.tmp",
                                     "cmd_out.tmp", "$ersie.tmp",  "Prunus.log"};

std::string describe(const std::string& what, const std::string& file, int err) {
    return what + " " + file + ": " + std::strerror(err);
}

// Loops over partial writes and retries on EINTR; any other failed or zero-length write returns
// false.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies from to a new temporary file in to's folder, then renames it over to.
bool copyReplacing(const std::string& from, const std::string& to, std::string& error) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        error = describe("Cannot read", from, errno);
        return false;
    }
    struct stat st {};
    ::fstat(in, &st);
    const fs::path target(to);
    // For to "/data/Students.rls" the template is "/data/.Students.rls.XXXXXX"; mkostemp fills in
    // the Xs, and being beside the target keeps the final rename on one file system.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        error = describe("Cannot write", to, errno);
        ::close(in);
        return false;
    }
    ::fchmod(out, st.st_mode & 07777);
    bool ok = true;
    int err = 0;
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read error records errno and ends the loop; a read of 0 is the end of the file.
        if (n < 0) err = errno, ok = false;
        if (n <= 0) break;
        if (!writeAll(out, buffer, static_cast<size_t>(n))) {
            err = errno, ok = false;
            break;
        }
    }
    ::close(in);
    // The data reaches the disk before the rename makes the new file visible under the target's
    // name.
    if (ok && ::fsync(out) != 0) err = errno, ok = false;
    if (::close(out) != 0 && ok) err = errno, ok = false;
    if (ok && ::rename(temp.c_str(), to.c_str()) != 0) err = errno, ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        error = describe("Cannot write", to, err);
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

}  // namespace

bool isModuleScratchFile(const std::string& name) {
    for (const char* s : kScratchFiles)
        if (name == s) return true;
    return false;
}

bool moveReplacing(const std::string& from, const std::string& to, std::string& error) {
    // A rename within one file system replaces the target in one step; only EXDEV (different file
    // systems) falls back to copying.
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EXDEV) {
        error = describe("Cannot write", to, errno);
        return false;
    }
    return copyReplacing(from, to, error);
}

ScratchFolder::ScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = (fs::path(base && *base ? base : "/tmp") / "tessel-run-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error_ = describe("Cannot create a scratch folder", pattern, errno);
        return;
    }
    // path_ is set only on success, so ok() is false otherwise and the destructor has nothing to
    // remove.
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

ReaderScratch::ReaderScratch()
    : file_(folder_.ok() ? (fs::path(folder_.path()) / "output.tmp").string() : std::string("/dev/null")) {}

namespace {

fs::path realFolder(const std::string& folder) {
    std::error_code ec;
    // Made absolute against the current folder, then normalised without touching the disk:
    // "a/../b" from /home/x gives /home/x/b; symbolic links are not followed.
    fs::path full = fs::absolute(folder.empty() ? "." : folder, ec);
    return full.lexically_normal();
}

}  // namespace

std::string ScratchFolder::folderFor(const std::string& folder) {
    // relative_path drops the leading "/", so /home/ann/data maps to SCRATCH/home/ann/data.
    const fs::path counterpart = fs::path(path_) / realFolder(folder).relative_path();
    std::error_code ec;
    fs::create_directories(counterpart, ec);
    if (ec) {
        error_ = "Cannot create " + counterpart.string() + ": " + ec.message();
        return {};
    }
    std::string text = counterpart.string();
    while (text.size() > path_.size() + 1 && text.back() == '/') text.pop_back();
    return text;
}

bool ScratchFolder::linkInput(const std::string& folder, const std::string& name) {
    const fs::path real = (realFolder(folder) / name).lexically_normal();
    // The link goes into the counterpart of the file's own folder, so a name with subfolders lands
    // at its matching depth.
    const std::string counterpart = folderFor(real.parent_path().string());
    if (counterpart.empty()) return false;
    const std::string link = (fs::path(counterpart) / real.filename()).string();
    // A file given twice (a table classified by its own rules) is linked once.
    struct stat st {};
    // lstat looks at the link itself, so an existing link counts as done even if its target has
    // gone.
    if (::lstat(link.c_str(), &st) == 0) return true;
    if (::symlink(real.c_str(), link.c_str()) != 0) {
        error_ = describe("Cannot link", real.string(), errno);
        return false;
    }
    return true;
}

bool ScratchFolder::deliver(std::vector<std::string>& delivered) {
    std::vector<std::pair<std::string, std::string>> written;  // counterpart, real path
    std::error_code ec;
    const fs::path root(path_);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, so a linked input would pass it; the separate is_symlink
        // test keeps inputs from being moved.
        if (isModuleScratchFile(name) || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        // The real path is the scratch path with the root stripped:
        // SCRATCH/home/ann/data/Students.apx goes to /home/ann/data/Students.apx.
        written.emplace_back(it->path().string(), ("/" / it->path().lexically_relative(root)).string());
    }
    if (ec) {
        error_ = "Cannot read " + path_ + ": " + ec.message();
        return false;
    }
    // Sorting fixes the order of the moves by scratch path, independent of directory listing
    // order.
    std::sort(written.begin(), written.end());
    bool ok = true;
    for (const auto& [from, to] : written) {
        std::string error;
        if (moveReplacing(from, to, error)) {
            delivered.push_back(to);
        } else if (ok) {
            error_ = error;
            ok = false;
        }
    }
    return ok;
}

}  // namespace tessel::frontend
