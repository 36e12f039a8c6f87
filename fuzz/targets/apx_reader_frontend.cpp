// The front-end's approximation file reader.
#include "frontend/core/apx_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a file name, so the input is first written to a scratch file; the result is
    // ignored.
    const std::string file = tessel::fuzz::writeInput(data, size, "input.apx");
    tessel::frontend::ApproximationData apx;
    (void)tessel::frontend::readApproximationFile(file, apx, "output.tmp");
    return 0;
}
