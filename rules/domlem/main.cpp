// domlem: sequential-covering decision rules of an information table and its approximations.
#include <cstdio>
#include <string>
#include <vector>

#include "infotable/out_of_memory.h"
#include "rules/domlem/domlem_run.h"

int main(int argc, char** argv) {
    // Out of memory: a failure (1, as its other refusals), never its success code 0.
    int code = tessel::runOrReportOutOfMemory(1, [&] {
        std::vector<std::string> args(argv + 1, argv + argc);
        return tessel::runDomlem(args, stdout, stderr);
    });
    std::fflush(stdout);
    return code;
}
