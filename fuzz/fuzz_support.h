// Shared pieces of the fuzz targets: a private working folder (the readers write scratch files in the
// current folder), the input as a file or as an in-memory stream, and a small table header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tessel::fuzz {

// Moves into a fresh temporary folder once per process; later calls do nothing.
void enterWorkFolder();

// Writes the input to a file of the work folder and returns its name.
std::string writeInput(const uint8_t* data, size_t size, const char* name = "input.txt");

// The input as a read-only stream (in memory; an empty input reads as an empty stream).
std::FILE* openInput(const uint8_t* data, size_t size);

// The input as an argument list: one argument per line (the last one may be empty).
std::vector<std::string> argumentLines(const uint8_t* data, size_t size);

// A stream that swallows what a reader echoes.
std::FILE* sink();

// The header of the students table (four qualitative attributes, OVERALL the decision) in ISF text.
extern const char* const kStudentsTable;

}  // namespace tessel::fuzz
