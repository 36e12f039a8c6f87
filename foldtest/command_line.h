// foldtest's command line. The arguments are not taken apart by hand: they are written one per
// line to "wejscie.lex" and a scanner with one mode per expected argument reads them back, so
// that the scanner's patterns decide which arguments are accepted.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tessel::foldtest {

struct FoldCommandLine {
    bool ok = true;  // cleared while an option waits for its value and by a repeated option

    bool isfGiven = false;
    std::string isfPath;
    bool secondGiven = false;
    std::string secondPath;  // accepted and not used

    bool foldsSeen = false;  // "-l"
    bool foldsGiven = false;
    float foldCount = 10.0f;

    bool reportSeen = false;  // "-r": accepted and not used
    std::string reportPath;

    bool decisionSeen = false;  // "-d": accepted and not used
    std::string decisionWord;

    bool outputSeen = false;  // "-o"
    bool outputGiven = false;
    std::string outputBase;
};

// Runs the scanner over a stream holding one argument per line (each followed by "\n"). Every
// unmatched argument, whole with its line break, and the line break of every recognised one
// are written to unmatched (may be null).
void scanCommandLineStream(std::FILE* in, std::FILE* unmatched, FoldCommandLine& result);

// Writes the arguments to "wejscie.lex" in the current folder, scans it, and copies what the
// scanner cannot use to "wyjscie.lex". Returns false (with a message in error) when a scratch file
// cannot be written or read.
bool scanCommandLine(const std::vector<std::string>& args, FoldCommandLine& result, std::string& error);

}  // namespace tessel::foldtest
