// tessel: one command for people and scripts. "tessel <module> ARGS..." runs a module of the suite
// (the programs installed beside this one) and ends with 0 when the module succeeded;
// "tessel cv" cross-validates rules (the front-end's 10-fold cross-validation and experiments beyond it); "tessel import"
// turns CSV or ARFF data into an ISF table.
#include "tools/tessel/tessel_program.h"

#include <cstdio>
#include <string>

#include "tools/tessel/cv.h"
#include "tools/tessel/import.h"
#include "tools/tessel/module_run.h"

namespace tessel {

namespace {

using cli::Module;

void usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tessel <command> ARGS...     (tessel <command> --help for details)\n"
                 "Commands:\n"
                 "  cv FILE.isf [options]                     cross-validation of decision rules (10 folds by default)\n"
                 "  import DATA.csv|DATA.arff -o TABLE.isf    make an ISF table from CSV or ARFF data\n");
    for (const Module& m : cli::modules())
        std::fprintf(to, "  %-41s run the %s module (exit code 0 on success)\n", (std::string(m.name) + " ARGS...").c_str(),
                     m.name);
    std::fprintf(to,
                 "A module ends with a line saying what it wrote and what it found (--quiet leaves it out).\n"
                 "Modules run in a scratch folder of their own: only their results reach your folders.\n");
}

bool wantsHelp(const Arguments& arguments) {
    for (const std::string& a : arguments)
        if (a == "--help" || a == "-h") return true;
    return false;
}

}  // namespace

TesselExit runTessel(const Arguments& arguments, Console console, const std::filesystem::path& appDir) {
    if (arguments.empty()) {
        usage(console.err);
        return TesselExit::CommandLine;
    }
    const std::string& command = arguments.front();
    const Arguments rest(arguments.begin() + 1, arguments.end());
    if (command == "-h" || command == "--help" || command == "help") {
        usage(console.out);
        return TesselExit::Done;
    }
    if (command == "import") return import::runImport(rest, console);
    if (command == "cv") return cv::command(rest, console, appDir);
    for (const Module& m : cli::modules()) {
        if (command != m.name) continue;
        if (wantsHelp(rest)) {
            std::fprintf(console.out,
                         "Usage: tessel %s\n  --quiet  no closing line about what the module wrote\n"
                         "Exit code 0 when the module succeeded, non-zero otherwise.\n",
                         cli::moduleUsage(m).c_str());
            return TesselExit::Done;
        }
        return cli::runModule(m, (appDir / m.name).string(), rest, console);
    }
    std::fprintf(console.err, "tessel: unknown command '%s'\n", command.c_str());
    usage(console.err);
    return TesselExit::CommandLine;
}

}  // namespace tessel
