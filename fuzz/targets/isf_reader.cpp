// The validating table reader, in both message variants; a table it accepts is written back by the
// writer of the fold files and must read again as the same table, cell for cell.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/isf_writer.h"

namespace {

bool sameAttributes(const tessel::Attribute& a, const tessel::Attribute& b) {
    return a.active == b.active && a.decision == b.decision && a.kind == b.kind && a.name == b.name &&
           a.position == b.position && a.values == b.values && a.preference == b.preference;
}

bool sameExamples(const tessel::Example& a, const tessel::Example& b) {
    if (a.active != b.active || a.values.size() != b.values.size()) return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].number != b.values[i].number || a.values[i].code != b.values[i].code) return false;
    return true;
}

// Writes the table as one fold's testing file (every example in it) and reads that file again.
void checkWrittenBack(const tessel::InformationTable& table) {
    std::FILE* learning = std::fopen("/dev/null", "w");
    std::FILE* testing = std::fopen("back.isf", "w");
    if (!learning || !testing) std::abort();
    const std::vector<int> folds(table.examples.size(), 1);
    const bool written = tessel::writeIsfHeader(learning, table.attributes) &&
                         tessel::writeIsfHeader(testing, table.attributes) &&
                         tessel::writeIsfFoldExamples(learning, testing, table.examples, table.attributes, folds, 1) &&
                         tessel::writeIsfEnd(learning) && tessel::writeIsfEnd(testing);
    std::fclose(learning);
    std::fclose(testing);
    if (!written) std::abort();
    tessel::IsfReader again(tessel::IsfTextVariant::Plain);
    if (!again.read("back.isf")) {
        std::fputs(tessel::formatIsfErrors(again.errors(), tessel::IsfTextVariant::Plain).c_str(), stderr);
        std::abort();  // the writer wrote a table the reader refuses
    }
    const tessel::InformationTable& back = again.table();
    if (back.attributes.size() != table.attributes.size() || back.examples.size() != table.examples.size())
        std::abort();
    for (size_t i = 0; i < table.attributes.size(); ++i)
        if (!sameAttributes(table.attributes[i], back.attributes[i])) std::abort();
    for (size_t i = 0; i < table.examples.size(); ++i)
        if (!sameExamples(table.examples[i], back.examples[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string file = tessel::fuzz::writeInput(data, size, "input.isf");
    for (auto variant : {tessel::IsfTextVariant::Plain, tessel::IsfTextVariant::Wrapped}) {
        tessel::IsfReader reader(variant);
        if (!reader.read(file)) (void)tessel::formatIsfErrors(reader.errors(), variant);
        else if (variant == tessel::IsfTextVariant::Plain) checkWrittenBack(reader.table());
    }
    return 0;
}
