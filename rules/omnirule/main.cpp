#include <cstdio>
#include <string>
#include <vector>

#include "infotable/out_of_memory.h"
#include "rules/omnirule/memory_budget.h"
#include "rules/omnirule/omnirule_run.h"

int main(int argc, char** argv) {
    size_t budget = 0;
    std::string error;
    if (!tessel::omnirule::memoryBudgetFromEnvironment(budget, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return -1;
    }
    tessel::omnirule::setHeapBudget(budget);
    // Out of memory (the budget spent, or the system refusing more, as under an address-space
    // limit): -1 like the other failures, never 1, which is the success code.
    return tessel::runOrReportOutOfMemory(-1, [&] {
        return tessel::runOmnirule(std::vector<std::string>(argv + 1, argv + argc));
    });
}
