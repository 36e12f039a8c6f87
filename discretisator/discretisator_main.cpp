#include "discretisator/discretisator_run.h"
#include "infotable/out_of_memory.h"

int main(int argc, char** argv) {
    return tessel::runOrReportOutOfMemory(-1, [&] { return tessel::discretisator::runDiscretisator(argc - 1, argv + 1); });
}
