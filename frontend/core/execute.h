// Starts a module as a child process (no shell: an argument vector), waits for it on a waiter
// thread and, when asked, passes its output to OnOutput from a reader thread.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace tessel::frontend {

class CExecute {
public:
    CExecute() = default;
    CExecute(const CExecute&) = delete;
    CExecute& operator=(const CExecute&) = delete;
    // Stops a child that still runs and waits for it.
    virtual ~CExecute();

    // Starts program with the arguments (program itself is the first word the child sees) in the
    // given folder (empty: the current one). Returns false when the process cannot be created, or
    // while an earlier child still runs. With wait, returns after the child and the threads ended.
    bool Execute(const std::string& program, const std::vector<std::string>& args, const std::string& currentDir,
                 bool wait, bool redirect = false);
    bool IsRunning() const;
    // Asks the child to end (its exit code becomes -1), and waits when asked to.
    void Stop(bool wait);
    void WaitForCompletion();
    // The exit code of the last child: its status, or -1 when it was stopped or killed by a signal.
    int exitCode() const { return exitCode_.load(); }

protected:
    // Called on the reader thread with each piece of the child's standard output and error.
    virtual void OnOutput(const char* text);

private:
    void join();

    pid_t process_ = -1;
    std::thread waiter_;
    std::thread reader_;
    std::atomic<bool> waiterDone_{true};
    std::atomic<bool> readerDone_{true};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> exitCode_{0};
    std::mutex mutex_;
};

}  // namespace tessel::frontend
