// Saves a large project over and over, as brax's Save does, so that a test can stop it at any moment
// of a save. Usage: project-save-driver FILE PROBLEMS SAVES. Ends with 0 when every save succeeded,
// 1 (with the save's message on standard error) when one failed.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frontend/core/project.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: project-save-driver FILE PROBLEMS SAVES\n", stderr);
        return 2;
    }
    using tessel::frontend::ResultKind;
    tessel::frontend::CProjectDoc project;
    const int problems = std::atoi(argv[2]);
    for (int p = 0; p < problems; ++p) {
        const std::string table = "/home/user/tables/problem " + std::to_string(p) + "/table.isf";
        tessel::frontend::ProblemFile& problem = project.addProblemFile(table);
        problem.attachResult("/home/user/tables/table.apx", ResultKind::Approximations);
        problem.attachResult("/home/user/tables/table.rdx", ResultKind::Reducts);
        problem.attachResult("/home/user/tables/table.rls", ResultKind::Rules);
        problem.attachResult("/home/user/tables/table.cls", ResultKind::Classification, nullptr, table,
                             "/home/user/tables/table.rls");
    }
    for (int s = std::atoi(argv[3]); s > 0; --s) {
        std::string error;
        if (!project.save(argv[1], error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
