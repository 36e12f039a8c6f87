// tessel: one command for people and scripts (see tessel.cpp).
#include <filesystem>

#include "tools/tessel/tessel_program.h"

namespace {

// The folder of this program, where the modules are installed beside it.
std::filesystem::path selfDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0 ? argv0 : "", ec);
    return p.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path appDir = selfDir(argc > 0 ? argv[0] : nullptr);
    return tessel::runProgram(argc, argv, tessel::kTesselOutOfMemory,
                              [&](const tessel::Arguments& arguments, tessel::Console console) {
                                  return tessel::runTessel(arguments, console, appDir);
                              });
}
