// The reducts program from its command line to its exit code.
#pragma once

namespace tessel::reducts {

enum class BoundarySource {
    ApxFile,   // reducts: input.isf input.apx output decision
    SelfFound  // reducts-selfboundary: input output decision; finds the lower-approximation objects itself
};

int runReducts(int argc, char** argv, BoundarySource source);

}  // namespace tessel::reducts
