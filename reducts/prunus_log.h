// The reducts module's message log: every reported message goes to standard output and is appended
// to "Prunus.log" in the current folder. An error with a code ends the run with that code.
#pragma once

#include <cstdio>
#include <string>

namespace tessel::reducts {

enum ReportKind { kInformation = 100, kWarning = 101, kError = 102, kPlain = 103 };

// Thrown to end the run at once; the program's exit code is the code.
struct RunStop {
    int code = 0;
};

class PrunusLog {
public:
    explicit PrunusLog(std::FILE* out = stdout, std::string path = "Prunus.log")
        : out_(out), path_(std::move(path)) {}

    // Prints "<prefix><text>\n\n" and appends it to the log. Kind 102 with a non-zero code throws
    // RunStop; an unknown kind is reported as an error with an empty text and code 1011.
    void report(int kind, const std::string& text, int code = 0);
    void error(const std::string& text, int code) { report(kError, text, code); }

private:
    std::FILE* out_;
    std::string path_;
};

// Progress countdown of the search stages on standard error: a value on every tenth call,
// fifteen values to a line; restarted at each titled stage.
class Progress {
public:
    explicit Progress(std::FILE* err = stderr) : err_(err) {}
    void restart() { calls_ = 0; printed_ = 0; }
    void tick(unsigned long value);

private:
    std::FILE* err_;
    unsigned long calls_ = 0;
    unsigned long printed_ = 0;
};

}  // namespace tessel::reducts
