// tessel: one command for people and scripts. "tessel <module> ARGS..." runs a module of the suite
// (the programs installed beside this one); "tessel import" turns CSV or ARFF data into an ISF table.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/tessel/import.h"

namespace {

const char* const kModules[] = {"approx",     "reducts",  "reducts-selfboundary", "mincover",
                                "omnirule",   "classifier", "classifier-coverage", "classifier-interval",
                                "discretisator", "foldtest", "foldtest-random",    "filter"};

void usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tessel <command> ARGS...\n"
                 "Commands:\n"
                 "  import DATA.csv|DATA.arff -o TABLE.isf [options]   make an ISF table (tessel import --help)\n");
    for (const char* m : kModules) std::fprintf(to, "  %-52s run the %s module\n", (std::string(m) + " ARGS...").c_str(), m);
}

std::filesystem::path selfDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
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
    for (const char* m : kModules) {
        if (command != m) continue;
        std::string program = (selfDir(argv[0]) / m).string();
        std::vector<char*> args{program.data()};
        for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execv(program.c_str(), args.data());
        std::fprintf(stderr, "tessel: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        return 127;
    }
    std::fprintf(stderr, "tessel: unknown command '%s'\n", command.c_str());
    usage(stderr);
    return 2;
}
