/*
 * Starts a module with startProcess and follows it from two threads: a waiter thread that reaps
 * the child and records its exit code, and, with redirect, a reader thread that drains the child's
 * output pipe into OnOutput. IsRunning stays true until both threads have set their done flags.
 * Execute refuses to start while it does, and joins the ended threads before new ones are
 * assigned. Stop signals under the same mutex the waiter holds while it clears process_ and reaps,
 * so a kill and a reap never overlap.
 */
#include "frontend/core/execute.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "system/process.h"

namespace tessel::frontend {

CExecute::~CExecute() { Stop(true); join(); }

void CExecute::OnOutput(const char*) {}

bool CExecute::IsRunning() const { return !waiterDone_.load() || !readerDone_.load(); }

void CExecute::join() {
    if (waiter_.joinable()) waiter_.join();
    if (reader_.joinable()) reader_.join();
}

bool CExecute::Execute(const std::string& program, const std::vector<std::string>& args,
                       const std::string& currentDir, bool wait, bool redirect) {
    if (IsRunning()) return false;
    // The previous child's threads have ended but are still joinable; assigning a new std::thread
    // to a joinable one would terminate the program.
    join();

    int out[2] = {-1, -1};
    if (redirect && pipe2(out, O_CLOEXEC) != 0) return false;

    StartOptions options;
    options.workDir = currentDir;
    if (redirect) options.output = out[1];
    int error = 0;
    const pid_t pid = startProcess(program, args, options, error);
    // The parent drops its copy of the write end, otherwise read would never see end of file after
    // the child exits.
    if (redirect) close(out[1]);
    if (pid < 0) {
        if (redirect) close(out[0]);
        return false;
    }

    process_ = pid;
    stopRequested_ = false;
    exitCode_ = 0;
    waiterDone_ = false;
    waiter_ = std::thread([this, pid] {
        // Wait without reaping first, so that Stop can never signal a process id that was reused.
        siginfo_t info{};
        // WNOWAIT leaves the child a zombie, so its pid cannot be reused while Stop may still
        // signal it.
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {}
        int status = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            process_ = -1;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }
        int code = -1;
        // For example, exit(3) gives 3; a stop request or death by a signal gives -1.
        if (!stopRequested_.load() && WIFEXITED(status)) code = WEXITSTATUS(status);
        exitCode_ = code;
        waiterDone_ = true;
    });
    if (redirect) {
        readerDone_ = false;
        int fd = out[0];
        reader_ = std::thread([this, fd] {
            char buffer[2049];
            for (;;) {
                ssize_t n = read(fd, buffer, 2048);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                buffer[n] = '\0';
                OnOutput(buffer);
            }
            close(fd);
            readerDone_ = true;
        });
    }
    if (wait) WaitForCompletion();
    return true;
}

void CExecute::Stop(bool wait) {
    if (!IsRunning()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopRequested_ = true;
        if (process_ > 0) kill(process_, SIGKILL);
    }
    if (wait) WaitForCompletion();
}

void CExecute::WaitForCompletion() { join(); }

}  // namespace tessel::frontend
