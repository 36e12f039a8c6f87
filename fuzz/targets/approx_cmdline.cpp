// The approx argument scanner (it reads the arguments one a line).
#include "approx/command_line.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* in = tessel::fuzz::openInput(data, size);
    (void)tessel::scanApproxArguments(in, tessel::fuzz::sink());
    std::fclose(in);
    return 0;
}
