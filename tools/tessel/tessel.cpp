// tessel: one command for people and scripts. "tessel <module> ARGS..." runs a module of the suite
// (the programs installed beside this one) and ends with 0 when the module succeeded;
// "tessel cv" cross-validates rules (the front-end's 10-fold cross-validation and experiments beyond it); "tessel import"
// turns CSV or ARFF data into an ISF table.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/core/commands.h"
#include "frontend/core/module_commands.h"
#include "infotable/numbers.h"
#include "infotable/program.h"
#include "tools/tessel/cv.h"
#include "tools/tessel/import.h"
#include "tools/tessel/module_run.h"

namespace {

namespace fe = tessel::frontend;

using tessel::cli::Module;

void usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tessel <command> ARGS...     (tessel <command> --help for details)\n"
                 "Commands:\n"
                 "  cv FILE.isf [options]                     cross-validation of decision rules (10 folds by default)\n"
                 "  import DATA.csv|DATA.arff -o TABLE.isf    make an ISF table from CSV or ARFF data\n");
    for (const Module& m : tessel::cli::modules())
        std::fprintf(to, "  %-41s run the %s module (exit code 0 on success)\n", (std::string(m.name) + " ARGS...").c_str(),
                     m.name);
    std::fprintf(to,
                 "A module ends with a line saying what it wrote and what it found (--quiet leaves it out).\n"
                 "Modules run in a scratch folder of their own: only their results reach your folders.\n");
}

std::filesystem::path selfDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path();
}

bool wantsHelp(int argc, char** argv) {
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
    return false;
}

int runCommand(int argc, char** argv) {
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        usage(stdout);
        return 0;
    }
    if (command == "import") {
        std::vector<std::string> args(argv + 2, argv + argc);
        std::string out, err;
        int code = tessel::import::runImport(args, out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return code;
    }
    if (command == "cv") {
        return tessel::cv::command(std::vector<std::string>(argv + 2, argv + argc), selfDir(argv[0]));
    }
    for (const Module& m : tessel::cli::modules()) {
        if (command != m.name) continue;
        if (wantsHelp(argc, argv)) {
            std::printf("Usage: tessel %s\n  --quiet  no closing line about what the module wrote\n"
                        "Exit code 0 when the module succeeded, non-zero otherwise.\n",
                        tessel::cli::moduleUsage(m).c_str());
            return 0;
        }
        return tessel::cli::runModule(m, (selfDir(argv[0]) / m.name).string(),
                                      std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "tessel: unknown command '%s'\n", command.c_str());
    usage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Out of memory in the command itself: a failure like any other.
    return tessel::runOrReportOutOfMemory(tessel::OutOfMemory{1}, [&] { return runCommand(argc, argv); });
}
