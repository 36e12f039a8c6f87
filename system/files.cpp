/*
 * Replaces a file only once its new content is complete, and reads or normalises whole files. The
 * FileReplacement constructor removes unlocked leftovers of earlier replacements of the same
 * target. It then opens an unnamed file beside the target, or else a hidden locked one, with the
 * target's mode. commit() syncs the file, names an unnamed one, and renames it over the target;
 * discard() closes file_ and unlinks hiddenName_, so any failing step leaves the target as it was.
 */
#include "system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace tessel {

namespace {

std::string folderOf(const std::string& target) {
    const std::filesystem::path path(target);
    return path.has_parent_path() ? path.parent_path().string() : std::string(".");
}

// ".NAME." of the hidden unfinished files of a target (six letters or digits follow).
std::string hiddenPrefix(const std::string& target) {
    return "." + std::filesystem::path(target).filename().string() + ".";
}

bool isHiddenName(const std::string& name, const std::string& prefix) {
    // Exactly the prefix plus six ASCII letters or digits: ".t.isf.Ab12Cd" matches, while
    // ".t.isf.backup1" (seven after the prefix) and ".t.isf.Ab-2Cd" do not.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return true;
}

// Removes the hidden unfinished files of an earlier replacement of the same target whose writer is
// gone: a writer holds its file locked until it is renamed, and the lock ends with the process.
void removeAbandoned(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    // The scan's own failed opens and refused locks would otherwise change the errno the caller
    // sees next.
    const int savedErrno = errno;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isHiddenName(name, prefix)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held, named;
        // Removed only if it is a regular file, the lock is granted at once (no living writer
        // holds it), and the name still leads to the locked file, so a name reused in between is
        // spared.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino && named.st_dev == held.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
    closedir(dir);
    errno = savedErrno;
}

// The mode of the file being replaced, or the mode a plain create would give.
mode_t modeFor(const std::string& target) {
    struct stat existing;
    if (stat(target.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is put back at once; with 022 the result is
    // 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string randomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Kept across calls and mixed with the clock and process id on each call, so retries within
    // one commit draw new names.
    static uint64_t state = 0;
    state ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<uint64_t>(getpid()) << 32);
    std::string out(6, 'a');
    for (char& c : out) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        c = kLetters[(state >> 33) % 62];
    }
    return out;
}

}  // namespace

FileReplacement::FileReplacement(std::string target) : target_(std::move(target)) {
    const std::string folder = folderOf(target_);
    const std::string prefix = hiddenPrefix(target_);
    removeAbandoned(folder, prefix);
    const mode_t mode = modeFor(target_);

    // A file without a name, given one only when complete (it needs /proc to be linked later).
    int fd = -1;
    // Tried only when /proc/self/fd is reachable, since commit() names the file through that path;
    // mode 0600 stands until the fchmod below.
    if (::access("/proc/self/fd", X_OK) == 0) fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string pattern = folder + "/" + prefix + "XXXXXX";
        fd = mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) return;
        hiddenName_ = pattern;
        flock(fd, LOCK_EX);  // held until the file is renamed or removed
    }
    // On failure the descriptor is closed and any hidden file removed, keeping the failing call's
    // errno; stream() then reports null.
    if (fchmod(fd, mode) != 0 || (file_ = fdopen(fd, "w")) == nullptr) {
        const int savedErrno = errno;
        ::close(fd);
        if (!hiddenName_.empty()) ::unlink(hiddenName_.c_str());
        hiddenName_.clear();
        errno = savedErrno;
    }
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
    const int savedErrno = errno;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!hiddenName_.empty()) ::unlink(hiddenName_.c_str());
    hiddenName_.clear();
    errno = savedErrno;
}

bool FileReplacement::commit() {
    if (!file_) {
        if (errno == 0) errno = EBADF;
        return false;
    }
    const int fd = fileno(file_);
    // ferror catches a write through stream() that failed earlier; fsync puts the content on disk
    // before the rename can expose it.
    bool ok = std::fflush(file_) == 0 && !std::ferror(file_) && fsync(fd) == 0;
    if (ok && hiddenName_.empty()) {
        // Locked before it has a name, so that no other writer takes it for abandoned.
        flock(fd, LOCK_EX);
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const std::string stem = folderOf(target_) + "/" + hiddenPrefix(target_);
        ok = false;
        // Only a name clash retries, at most 100 times; any other error ends with ok false and
        // errno set.
        for (int attempt = 0; attempt < 100 && !ok; ++attempt) {
            const std::string name = stem + randomLetters();
            if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                hiddenName_ = name;
                ok = true;
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    // rename swaps the target in one step; clearing hiddenName_ keeps the destructor's discard()
    // from unlinking what is now the target.
    if (ok && std::rename(hiddenName_.c_str(), target_.c_str()) == 0) {
        hiddenName_.clear();
        std::fclose(file_);  // its content is on the disk already
        file_ = nullptr;
        return true;
    }
    discard();
    return false;
}

bool replaceFile(const std::string& target, const std::string& text) {
    FileReplacement file(target);
    if (!file.stream()) return false;
    // An empty text skips fwrite; a short write returns at once and the destructor discards the
    // file.
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.stream()) != text.size()) return false;
    return file.commit();
}

bool readWholeFile(const std::string& fileName, std::string& content) {
    std::FILE* f = std::fopen(fileName.c_str(), "rb");
    if (!f) return false;
    // Cleared only after the open succeeds, so a missing file leaves content as it was.
    content.clear();
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) content.append(buffer, n);
    const bool ok = !std::ferror(f);
    const int reason = errno;
    std::fclose(f);
    errno = reason;
    return ok;
}

void dropCarriageReturns(std::string& text) {
    if (text.find('\r') == std::string::npos) return;
    size_t out = 0;
    // Compacts in place, since out never passes i; "\r\r\n" becomes "\r\n" and a trailing "\r"
    // stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) text[out++] = text[i];
    text.resize(out);
}

}  // namespace tessel
