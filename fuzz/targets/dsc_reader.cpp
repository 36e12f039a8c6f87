// The discretisation table reader.
#include "formats/dsc/dsc_reader.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader takes a stream, so the input is opened in memory; its echo goes to the sink, and
    // its result is ignored.
    std::FILE* in = tessel::fuzz::openInput(data, size);
    tessel::dsc::DiscretisationTable table;
    (void)tessel::dsc::readDiscretisationTable(in, tessel::fuzz::sink(), table);
    std::fclose(in);
    return 0;
}
