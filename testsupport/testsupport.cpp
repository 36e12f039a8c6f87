/*
 * Implements the shared test helpers. TempDir makes a uniquely named scratch folder and removes it
 * with its contents, and readFile and writeFile move whole files. run forks a child that takes
 * pipes for stdin, stdout and stderr, optionally caps its address space and file size, and execs
 * the program. The parent, meanwhile, feeds the input and drains both outputs through one poll
 * loop, then waits for the exit status. program, sharedData and examplesDir resolve folders fixed
 * at build time, and maskLines blanks out lines whose content changes from run to run.
 */
#include "testsupport/testsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace tessel::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    // The process id together with this counter, shared by every TempDir in the process, keeps
    // names apart across parallel test processes. create_directory returns false when the path
    // already exists, so the next number is tried, and after 1000 tries the constructor throws.
    static std::atomic<int> counter{0};
    for (int attempt = 0; attempt < 1000; ++attempt) {
        fs::path p = fs::temp_directory_path() /
                     ("tessel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Write permission is restored first so that folders a test made read-only can still be
    // emptied. Errors land in ec, so the destructor never throws.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path TempDir::write(const std::string& name, const std::string& content) const {
    fs::path p = path_ / name;
    writeFile(p, content);
    return p;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as the empty string, the same as an empty file.
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& file, const std::string& content) {
    // Truncates any existing file. Open or write failures are not reported.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

RunResult run(const fs::path& program, const std::vector<std::string>& args, const fs::path& workDir,
              const std::string& input, size_t addressSpaceLimit, size_t fileSizeLimit) {
    RunResult result;
    int outPipe[2], errPipe[2], inPipe[2];
    // The pipes carry, in order, the child's standard output, standard error and standard input.
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0 || pipe(inPipe) != 0) throw std::runtime_error("pipe failed");

    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(inPipe[0]); close(inPipe[1]);
        close(outPipe[0]); close(outPipe[1]);
        close(errPipe[0]); close(errPipe[1]);
        // In the child, exit code 126 means setup failed (working folder or limits) and 127 means
        // execv failed. The caller sees both as ordinary exit codes.
        if (chdir(workDir.c_str()) != 0) _exit(126);
        if (addressSpaceLimit != 0) {
            const rlimit limit{addressSpaceLimit, addressSpaceLimit};
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        }
        if (fileSizeLimit != 0) {
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
            signal(SIGXFSZ, SIG_IGN);  // kept across exec: a write past the limit fails with EFBIG
        }
        // The strings in argv stay alive until execv, so the char pointers in raw remain valid.
        // argv[0] is the program's full path.
        std::vector<std::string> argv{program.string()};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(program.c_str(), raw.data());
        _exit(127);
    }
    // The parent closes the child's ends so that its reads see end of file once the child closes
    // its outputs, and so that the child sees end of input once the parent closes inFd.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // Feed the input, then read both outputs without letting either pipe fill up.
    size_t written = 0;
    int inFd = inPipe[1];
    // Empty input is closed at once so the child reads end of file. Otherwise the write end is
    // non-blocking, so a child that stops reading cannot stall the loop while its outputs fill.
    if (input.empty()) { close(inFd); inFd = -1; }
    else fcntl(inFd, F_SETFL, O_NONBLOCK);
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen || inFd >= 0) {
        pollfd fds[3];
        int n = 0;
        int outIdx = -1, errIdx = -1, inIdx = -1;
        if (outOpen) { outIdx = n; fds[n++] = {outPipe[0], POLLIN, 0}; }
        if (errOpen) { errIdx = n; fds[n++] = {errPipe[0], POLLIN, 0}; }
        if (inFd >= 0) { inIdx = n; fds[n++] = {inFd, POLLOUT, 0}; }
        // There is no timeout, so the loop runs until both outputs are closed and the input is
        // fully written or has failed. A poll error other than EINTR ends the loop early.
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto drain = [&](int idx, int fd, std::string& into, bool& open) {
            // POLLHUP and POLLERR also trigger a read. A read of 0 (end of file) or an error then
            // marks that stream closed.
            if (idx < 0 || !(fds[idx].revents & (POLLIN | POLLHUP | POLLERR))) return;
            ssize_t r = read(fd, buf, sizeof buf);
            if (r > 0) into.append(buf, static_cast<size_t>(r));
            else open = false;
        };
        drain(outIdx, outPipe[0], result.out, outOpen);
        drain(errIdx, errPipe[0], result.err, errOpen);
        if (inIdx >= 0 && (fds[inIdx].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // A partial write advances written, and the rest goes on the next POLLOUT. A failed
            // write stops feeding the input.
            ssize_t w = write(inFd, input.data() + written, input.size() - written);
            if (w > 0) written += static_cast<size_t>(w);
            if (w < 0 || written == input.size()) { close(inFd); inFd = -1; }
        }
    }
    close(outPipe[0]);
    close(errPipe[0]);
    int status = 0;
    // waitpid is retried on EINTR. A child ended by a signal gives exitCode -1.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

fs::path program(const std::string& name) { return fs::path(TESSEL_BIN_DIR) / name; }

fs::path sharedData() {
    fs::path p(TESSEL_SHARED_DATA);
    std::error_code ec;
    // Also returns the empty path when the existence check itself fails.
    return fs::is_directory(p, ec) ? p : fs::path();
}

fs::path examplesDir() { return fs::path(TESSEL_SOURCE_DIR) / "data" / "examples"; }

// Example: with prefix "Date:", the text "Date: Fri\nX\n" becomes "Date:\nX\n". A last line
// without a newline stays without one.
std::string maskLines(const std::string& text, const std::string& prefix) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + pos, (end == std::string::npos ? text.size() : end) - pos);
        if (line.substr(0, prefix.size()) == prefix) {
            out += prefix;
            if (end != std::string::npos) out += '\n';
        } else {
            out.append(text, pos, next - pos);
        }
        pos = next;
    }
    return out;
}

}  // namespace tessel::test
