// The .brx project file: the problem files of a project and, under each, its result files, as
// 32-bit little-endian integers and length-prefixed strings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::brx {

// Stored in project files: the numbers are fixed.
enum class ResultKind : int32_t {
    Approximations = 2, Reducts = 3, Rules = 4, Classification = 5,
    CrossValidation = 6,  // the results file of a 10-fold cross-validation
};

struct ResultEntry {
    std::string name;  // full path of the result file
    ResultKind kind = ResultKind::Approximations;
    std::string rulesFile;  // classification only: the rules that classified the examples
    std::string testFile;   // classification only: the table whose examples were classified
};

struct ProblemEntry {
    std::string path;  // the information table
    std::vector<ResultEntry> results;
};

// The bytes of the file. A string of 255 bytes or more takes the wider length prefixes.
std::string writeProject(const std::vector<ProblemEntry>& problems);
// Reads the bytes (a string in 16-bit characters comes back as UTF-8). False, leaving problems as they
// were, when the bytes end early or hold more than they announce.
bool readProject(const std::string& bytes, std::vector<ProblemEntry>& problems);

}  // namespace tessel::brx
