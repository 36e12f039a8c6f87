// The foldtest programs: the fair stratified split and the older random one share everything but
// the fold assignment and the banner.
#pragma once

#include "infotable/program.h"

namespace tessel::foldtest {

enum class Assignment { Fair, Random };

enum class FoldtestExit : int {
    Done = 0,            // the fold files are written, or the usage text was asked for (no argument)
    Failure = 1,         // a bad command line or fold count, a fold file that cannot be written
    TableRejected = -1,  // the table failed validation; its errors are in the .err file beside it
};

inline constexpr OutOfMemory kFoldtestOutOfMemory{static_cast<int>(FoldtestExit::Failure)};

FoldtestExit runFoldtest(Assignment assignment, const Arguments& arguments, Console console);

}  // namespace tessel::foldtest
