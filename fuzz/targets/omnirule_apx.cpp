// omnirule's approximation file reader (the two-pass callback grammar), against the students table.
#include "fuzz/fuzz_support.h"
#include "rules/omnirule/omnirule_apx_reader.h"

namespace {

// Reads the students table once per process: the header and list are statics built on the first
// call, and a nonzero result from either read aborts, since every input is read against that list.
const tessel::ExampleList& students() {
    static tessel::TableHeader header;
    static tessel::ExampleList list = [] {
        const std::string text = tessel::fuzz::kStudentsTable;
        const std::string file =
            tessel::fuzz::writeInput(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "students.isf");
        tessel::ExampleList l;
        // The examples are parsed with the header that the first read has just filled, so the two
        // reads must stay in this order.
        if (tessel::readTableHeader(file, tessel::StreamVariant::Strict, header) ||
            tessel::readExampleList(file, tessel::StreamVariant::Strict, header, l))
            std::abort();
        return l;
    }();
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tessel::ExampleList& examples = students();
    // Each input gets a fresh stream, union list and class list; "output.tmp" is the scratch file
    // name handed to the reader.
    std::FILE* in = tessel::fuzz::openInput(data, size);
    tessel::UnionList unions;
    std::vector<tessel::DecisionClassRecord> classes;
    (void)tessel::readOmniruleApproximations(in, examples, unions, classes, "output.tmp");
    std::fclose(in);
    return 0;
}
