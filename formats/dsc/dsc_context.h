// What the DSC scanner and grammar share: the words read so far and the entries being built.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "formats/dsc/dsc_reader.h"

namespace tessel::dsc {

struct DscContext {
    std::FILE* unmatched = nullptr;
    std::vector<std::string> words;  // token values refer to these by index
    bool counting = true;
    size_t entryCount = 0;               // entries completed in this pass
    DiscretisationTable* table = nullptr;  // filled in the second pass

    int keepWord(const char* text, size_t length) {
        words.emplace_back(text, length);
        return static_cast<int>(words.size()) - 1;
    }
    void addInterval(int low, int high, int label) {
        if (counting || entryCount >= table->entries.size()) return;
        Interval interval;
        interval.low = words[static_cast<size_t>(low)];
        interval.high = words[static_cast<size_t>(high)];
        if (label >= 0) {
            interval.label = words[static_cast<size_t>(label)];
            interval.hasLabel = true;
        }
        table->entries[entryCount].intervals.push_back(std::move(interval));
    }
    // The name is set when the entry ends, after its intervals.
    void endEntry(int name) {
        if (!counting && entryCount < table->entries.size())
            table->entries[entryCount].name = words[static_cast<size_t>(name)];
        ++entryCount;
    }
};

}  // namespace tessel::dsc
