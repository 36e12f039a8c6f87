// mincover's approximation file reader, against a table of twelve examples.
#include "fuzz/fuzz_support.h"
#include "formats/apx/mincover_apx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = tessel::fuzz::writeInput(data, size, "input.apx");
    tessel::UnionList unions;
    (void)tessel::readMincoverApproximations(file, 12, unions);
    return 0;
}
