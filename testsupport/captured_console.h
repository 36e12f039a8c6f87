// A console for a program's run function called in the test's own process: both streams are
// scratch files, read back as text.
#pragma once

#include <cstdio>
#include <string>

#include "infotable/program.h"

namespace tessel::test {

class CapturedConsole {
public:
    CapturedConsole() : out_(std::tmpfile()), err_(std::tmpfile()) {}
    ~CapturedConsole() {
        if (out_) std::fclose(out_);
        if (err_) std::fclose(err_);
    }
    CapturedConsole(const CapturedConsole&) = delete;
    CapturedConsole& operator=(const CapturedConsole&) = delete;

    Console console() const { return {out_, err_}; }
    // What was written to each stream so far.
    std::string out() const { return contents(out_); }
    std::string err() const { return contents(err_); }

private:
    static std::string contents(std::FILE* f) {
        std::string text;
        if (!f) return text;
        std::fflush(f);
        const long end = std::ftell(f);
        std::rewind(f);
        char buffer[4096];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
        std::fseek(f, end, SEEK_SET);
        return text;
    }

    std::FILE* out_;
    std::FILE* err_;
};

}  // namespace tessel::test
