// The foldtest argument scanner, on a stream and on an argument list (split at line ends).
#include "foldtest/command_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::fuzz::enterWorkFolder();
    std::FILE* in = tessel::fuzz::openInput(data, size);
    tessel::foldtest::FoldCommandLine fromStream;
    tessel::foldtest::scanCommandLineStream(in, tessel::fuzz::sink(), fromStream);
    std::fclose(in);

    const std::vector<std::string> args = tessel::fuzz::argumentLines(data, size);
    tessel::foldtest::FoldCommandLine fromArgs;
    std::string error;
    (void)tessel::foldtest::scanCommandLine(args, fromArgs, error);
    return 0;
}
