// The front-end's classification file reader.
#include "formats/cls/cls_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a path, so the input goes to a file first; any refusal is ignored.
    const std::string file = tessel::fuzz::writeInput(data, size, "input.cls");
    std::vector<tessel::cls::ClassificationRecord> records;
    (void)tessel::cls::readClassificationFile(file, records);
    return 0;
}
