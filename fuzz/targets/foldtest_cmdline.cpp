// The foldtest argument scanner, on a stream and on an argument list (split at line ends).
#include "foldtest/command_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::fuzz::enterWorkFolder();
    std::FILE* in = tessel::fuzz::openInput(data, size);
    tessel::foldtest::FoldCommandLine fromStream;
    tessel::foldtest::scanCommandLineStream(in, tessel::fuzz::sink(), fromStream);
    std::fclose(in);

    std::vector<std::string> args;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    tessel::foldtest::FoldCommandLine fromArgs;
    std::string error;
    (void)tessel::foldtest::scanCommandLine(args, fromArgs, error);
    return 0;
}
