// State shared by the APX scanner and grammar during one pass (internal to the grammar library).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "formats/apx/apx_grammar.h"

namespace tessel::apx::detail {

// The scanner cannot go on (its input cannot be read, or it has no memory left).
struct ScannerFailure {
    const char* message;
};

struct ParseContext {
    GrammarHandler* handler = nullptr;
    std::FILE* scratch = nullptr;
    bool stopped = false;                 // a handler callback asked to stop
    std::vector<std::string> strings;     // texts and words of this pass; tokens carry their index
    std::vector<long long> numbers;       // numbers of the lists being read, in file order
    std::vector<size_t> marks;            // ends of the finished lists of the current record

    int keep(const char* text, size_t length) {
        strings.emplace_back(text, length);
        return static_cast<int>(strings.size() - 1);
    }
    Numbers list(size_t index) const {
        size_t begin = index == 0 ? 0 : marks[index - 1];
        return Numbers(numbers.data() + begin, marks[index] - begin);
    }
    void clearLists() {
        numbers.clear();
        marks.clear();
    }
};

}  // namespace tessel::apx::detail
