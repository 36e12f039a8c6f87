// The approx program: command line, reading the table, the approximations and the result files.
#pragma once

#include "infotable/program.h"

namespace tessel {

enum class ApproxExit : int {
    Done = 0,             // the results are written, or the usage text was asked for (no argument)
    Failure = 1,          // a bad command line, a result that cannot be written, memory run out
    TableRejected = 255,  // the table failed validation; its errors are in the .err file beside it
};

inline constexpr OutOfMemory kApproxOutOfMemory{static_cast<int>(ApproxExit::Failure)};

ApproxExit runApprox(const Arguments& arguments, Console console);

}  // namespace tessel
