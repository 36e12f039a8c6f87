// The rule file grammar alone, then the classifier's rule set resolved against the students table.
#include <string>

#include "formats/rls/rls_grammar.h"
#include "classifier/rule_set.h"
#include "fuzz/fuzz_support.h"

namespace {

// The listener adds each rule's premise size and each info entry's positive support size to seen,
// so the values that the grammar's callbacks deliver are actually read.
struct Everything : tessel::rls::Listener {
    size_t seen = 0;
    void rule(const tessel::rls::WrittenRule& r) override { seen += r.premise.size(); }
    void infoEntry(const tessel::rls::InfoEntry& e) override { seen += e.positiveSupport.size(); }
};

// Reads the students header once per process into a static; a nonzero result from the strict
// header read aborts.
const tessel::TableHeader& students() {
    static tessel::TableHeader header = [] {
        const std::string text = tessel::fuzz::kStudentsTable;
        const std::string file =
            tessel::fuzz::writeInput(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "students.isf");
        tessel::TableHeader h;
        if (tessel::readTableHeader(file, tessel::StreamVariant::Strict, h)) std::abort();
        return h;
    }();
    return header;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Entering the work folder first places students.isf there when students() first runs.
    tessel::fuzz::enterWorkFolder();
    {
        // The same bytes are read from two separate in-memory streams: first by the bare grammar,
        // then by the rule set reader.
        std::FILE* in = tessel::fuzz::openInput(data, size);
        Everything listener;
        (void)tessel::rls::readRules(in, listener, "output.tmp");
        std::fclose(in);
    }
    {
        std::FILE* in = tessel::fuzz::openInput(data, size);
        // This second reader resolves the rules against the students header.
        tessel::classifier::RuleSet rules;
        (void)tessel::classifier::readRuleSet(in, students(), rules, "output.tmp");
        std::fclose(in);
    }
    return 0;
}
