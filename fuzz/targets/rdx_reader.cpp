// The front-end's reduct file reader.
#include "formats/rdx/rdx_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path, so the input goes to a file first; the set is discarded.
    const std::string file = tessel::fuzz::writeInput(data, size, "input.rdx");
    tessel::rdx::ReductSet set;
    (void)tessel::rdx::readReductFile(file, set);
    return 0;
}
