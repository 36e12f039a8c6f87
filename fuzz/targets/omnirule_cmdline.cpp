// omnirule's argument scanner (it reads the arguments back as the lines of a scratch file).
#include "fuzz/fuzz_support.h"
#include "rules/omnirule/omnirule_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::fuzz::enterWorkFolder();
    std::vector<std::string> args;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    (void)tessel::scanOmniruleArguments(args);
    return 0;
}
