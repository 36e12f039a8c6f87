// Small text helpers shared by every program: the build date of the banners, the names of result
// files, and the date line of result files. The number formats live in numbers.h.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "infotable/numbers.h"

namespace tessel {

// The date this program was built, as "Jul 23 2000".
std::string buildDate();

// A result name cut after the last "." of the input name, followed by the extension:
// "data/t.isf" + "apx" -> "data/t.apx"; a name without "." gives the extension alone.
std::string resultNameAfterLastDot(std::string_view input, std::string_view extension);

// A result name beside the input: the folders up to the last "/" kept as they are, the file's own
// name cut after its last "." and followed by the extension: "my data.v2/t.isf" + "apx" ->
// "my data.v2/t.apx"; an own name without "." gives the extension alone in that folder.
std::string resultNameBeside(std::string_view input, std::string_view extension);

// The front-end's form: the input name without its last three characters, then the extension.
std::string resultNameDropLastThree(std::string_view input, std::string_view extension);

// The standard ctime text of a time, with its line break: "Fri Dec 11 19:00:00 2026\n".
std::string ctimeText(std::time_t when);
// ctimeText of the current time.
std::string ctimeNow();

}  // namespace tessel
