// Shared between the classification file scanner, its grammar and the reader.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "formats/cls/cls_reader.h"

namespace tessel::cls {

struct ScanState {
    std::FILE* output = nullptr;  // where unmatched characters and the syntax error line go
    bool filling = false;         // counting pass or filling pass
    int entries = 0;
    std::vector<ClassificationRecord>* records = nullptr;
    ClassificationRecord current;
    std::deque<std::string> texts;  // keeps token texts alive for the grammar's actions

    const char* keep(const char* text, size_t length) {
        texts.emplace_back(text, length);
        if (texts.size() > 64) texts.pop_front();
        return texts.back().c_str();
    }
    void syntaxError() {
        if (output) std::fputs("syntax error\n", output);
    }
    void beginEntry() { current = ClassificationRecord{}; }
    void rule(int n) { current.usedRules.push_back(n); }
    void assign(int parts, const char* m1, const char* c1, const char* c2, const char* m2) {
        current.parts = parts;
        current.firstMark = m1;
        current.firstClass = c1;
        current.secondClass = c2;
        current.secondMark = m2;
    }
    void endEntry() {
        if (filling && records && entries < static_cast<int>(records->size()))
            (*records)[static_cast<size_t>(entries)] = current;
        ++entries;
    }
};

}  // namespace tessel::cls
