// The front-end's reduct file reader.
#include "frontend/core/rdx_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = tessel::fuzz::writeInput(data, size, "input.rdx");
    tessel::frontend::ReductSet set;
    (void)tessel::frontend::readReductFile(file, set);
    return 0;
}
