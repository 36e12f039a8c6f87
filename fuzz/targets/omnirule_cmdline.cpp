// omnirule's argument scanner (it reads the arguments back as the lines of a scratch file).
#include "fuzz/fuzz_support.h"
#include "rules/omnirule/omnirule_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::fuzz::enterWorkFolder();
    const std::vector<std::string> args = tessel::fuzz::argumentLines(data, size);
    (void)tessel::scanOmniruleArguments(args);
    return 0;
}
