#include "infotable/out_of_memory.h"
#include "rules/filter/filter.h"

int main(int argc, char** argv) {
    return tessel::runOrReportOutOfMemory(1, [&] { return tessel::filter::runFilter(argc - 1, argv + 1); });
}
