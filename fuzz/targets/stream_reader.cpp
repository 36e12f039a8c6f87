// The stream reader: header, then examples, in both variants.
#include "fuzz/fuzz_support.h"
#include "infotable/stream_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = tessel::fuzz::writeInput(data, size, "input.isf");
    // Each variant rereads the same file from the start, with a fresh header and a fresh list.
    for (auto variant : {tessel::StreamVariant::Strict, tessel::StreamVariant::Lenient}) {
        tessel::TableHeader header;
        // A nonzero header result means refusal; the examples are read only after a header is
        // accepted, because they are parsed against it.
        if (tessel::readTableHeader(file, variant, header)) continue;
        tessel::ExampleList list;
        (void)tessel::readExampleList(file, variant, header, list);
    }
    return 0;
}
