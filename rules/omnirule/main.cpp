#include <cstdio>
#include <string>

#include "rules/omnirule/memory_budget.h"
#include "rules/omnirule/omnirule_run.h"

int main(int argc, char** argv) {
    size_t budget = 0;
    std::string error;
    if (!tessel::omnirule::memoryBudgetFromEnvironment(budget, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return static_cast<int>(tessel::OmniruleExit::Failure);
    }
    tessel::omnirule::setHeapBudget(budget);
    // Out of memory (the budget spent, or the system refusing more, as under an address-space
    // limit): a failure like the others, never 1, which is the success code.
    return tessel::runProgram(argc, argv, tessel::kOmniruleOutOfMemory, tessel::runOmnirule);
}
