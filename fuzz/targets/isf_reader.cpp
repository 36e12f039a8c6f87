// The validating table reader, in both message variants.
#include "fuzz/fuzz_support.h"
#include "infotable/cmdline_parser/isf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = tessel::fuzz::writeInput(data, size, "input.isf");
    for (auto variant : {tessel::IsfTextVariant::Plain, tessel::IsfTextVariant::Wrapped}) {
        tessel::IsfReader reader(variant);
        if (!reader.read(file)) (void)tessel::formatIsfErrors(reader.errors(), variant);
    }
    return 0;
}
