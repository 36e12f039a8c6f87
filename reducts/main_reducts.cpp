#include "reducts/reducts_run.h"

int main(int argc, char** argv) {
    return tessel::reducts::runReducts(argc, argv, tessel::reducts::BoundarySource::ApxFile);
}
