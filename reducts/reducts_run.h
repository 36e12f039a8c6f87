// The reducts program from its command line to its exit code.
#pragma once

#include "infotable/program.h"

namespace tessel::reducts {

enum class BoundarySource {
    ApxFile,   // reducts: input.isf input.apx output decision
    SelfFound  // reducts-selfboundary: input output decision; finds the lower-approximation objects itself
};

// The codes an error of the log ends the run with are the log's codes (RunStop): the ones below and
// any other the log reports.
enum class ReductsExit : int {
    Done = 0,
    Failure = 1,               // a bad command line, a rejected table, an unknown decision attribute
    VectorTooLong = -1,        // an attribute with more values than the search can hold
    CannotOpenApx = 99,
    UnexpectedEndOfApx = 1323,
    CannotWriteOutput = 1004,  // the RDX file
    LowMemory = 1010,
    LogFailure = 1011,         // no objects, a scratch or log file that cannot be written
};

// Out of memory: "Low Memory" through the log, which ends the run with its code.
int reportLowMemory(Console console);
inline constexpr OutOfMemory kReductsOutOfMemory{static_cast<int>(ReductsExit::Failure), reportLowMemory};

ReductsExit runReducts(BoundarySource source, const Arguments& arguments, Console console);

}  // namespace tessel::reducts
