// domlem: sequential-covering decision rules of an information table and its approximations.
#include <cstdio>
#include <string>
#include <vector>

#include "rules/domlem/domlem_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int code = tessel::runDomlem(args, stdout, stderr);
    std::fflush(stdout);
    return code;
}
