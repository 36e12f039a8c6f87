#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "rules/omnirule/omnirule_run.h"

int main(int argc, char** argv) {
    try {
        return tessel::runOmnirule(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        std::fputs("Out of memory!\n", stdout);
        return 1;
    }
}
