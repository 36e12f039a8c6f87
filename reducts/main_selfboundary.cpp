// The earlier build: no APX file; the lower-approximation objects are found by the program itself.
#include "reducts/reducts_run.h"

int main(int argc, char** argv) {
    return tessel::reducts::runReducts(argc, argv, tessel::reducts::BoundarySource::SelfFound);
}
