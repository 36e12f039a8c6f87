// The CSV and ARFF import. The first byte chooses the format and the reading options (bit 0: ARFF;
// bit 1: no header line; bits 2-3: the separator, guessed or given); the rest is the file. Whatever
// the import accepts must be a table that the validating reader accepts, or, when the import notes
// that missing values leave too little, one it refuses for that alone: an example with a missing value
// is inactive (1222), and what remains is fewer than two examples (1228) or a single class (1239).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "tools/tessel/import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    namespace im = tessel::import;
    const uint8_t choice = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool arff = choice & 1;
    im::ImportOptions options;
    options.input = arff ? "input.arff" : "input.csv";
    options.header = !(choice & 2);
    static const char separators[] = {0, ',', ';', '\t'};
    if (const char s = separators[(choice >> 2) & 3]) options.separator = s;

    im::RawTable raw;
    im::ImportError error;
    const bool parsed = arff ? im::parseArff(text, options.input, raw, error)
                             : im::parseCsv(text, options.input, options, raw, error);
    if (!parsed) {
        (void)error.text();
        return 0;
    }
    im::ImportResult result;
    if (!im::buildTable(raw, options, result, error)) {
        (void)error.text();
        return 0;
    }
    const std::string file = tessel::fuzz::writeInput(reinterpret_cast<const uint8_t*>(result.isfText.data()),
                                                      result.isfText.size(), "imported.isf");
    tessel::IsfReader reader;
    const bool accepted = reader.read(file);
    bool onlyWhatMissingValuesCause = true;
    for (const tessel::IsfError& e : reader.errors())
        onlyWhatMissingValuesCause &= e.code == 1222 || e.code == 1228 || e.code == 1239;
    const bool noted = !result.shortOfExamples.empty();
    if (accepted == noted || (!accepted && !onlyWhatMissingValuesCause)) {
        std::fprintf(stderr, "the imported table is %s:\n%s\n%s\n%s", accepted ? "accepted" : "refused",
                     result.summary.c_str(),
                     tessel::formatIsfErrors(reader.errors(), tessel::IsfTextVariant::Plain).c_str(),
                     result.isfText.c_str());
        std::abort();
    }
    return 0;
}
