// The discretisator program.
#pragma once

#include "infotable/program.h"

namespace tessel::discretisator {

enum class DiscretisatorExit : int {
    Done = 1,            // the discretised table is written
    Usage = 0,           // fewer than two arguments: the usage text
    CommandLineError = 0,  // a third argument other than "-o NAME" (0: never the success code 1)
    Failure = -1,        // a file that cannot be opened, read or written, a bad table or DSC file
};

inline constexpr OutOfMemory kDiscretisatorOutOfMemory{static_cast<int>(DiscretisatorExit::Failure)};

DiscretisatorExit runDiscretisator(const Arguments& arguments, Console console);

}  // namespace tessel::discretisator
