// approx's command line: the arguments are written one per line to a scratch file and read back by
// a scanner with start conditions, whose patterns decide which arguments are accepted.
#pragma once

#include <cstdio>
#include <string>

namespace tessel {

struct ApproxCommandLine {
    bool ok = true;  // false while an option waits for its value, and after a repeated option
    bool firstFileGiven = false;
    std::string firstFile;
    bool secondFileGiven = false;  // accepted, not used
    std::string secondFile;
    bool levelGiven = false;
    double level = 1.0;
    bool reportSeen = false, reportGiven = false;
    std::string reportFile;
    bool decisionSeen = false;  // accepted, not used: the table names its decision attribute
    std::string decisionName;
    bool outputSeen = false, outputGiven = false;
    std::string outputFile;
    bool noCones = false;  // "-n": the APX file without the cone sections
};

// Scans `in` (each argument followed by a line break); line breaks and every character that no
// pattern takes are copied to `out`.
ApproxCommandLine scanApproxArguments(std::FILE* in, std::FILE* out);

}  // namespace tessel
