// State shared by the RLS scanner and grammar during one parse (not part of the public interface).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "formats/rls/rls_grammar.h"

namespace tessel::rls::detail {

struct ParseContext {
    Listener* listener = nullptr;  // null in the checking pass
    std::FILE* scratch = nullptr;  // skipped characters and the failure message go here
    Counts counts;
    // Texts of WORD and LINE tokens, referred to by index from the token values. Cleared when a
    // rule starts: no token that refers to it can still be pending then.
    std::vector<std::string> texts;
    WrittenRule rule;    // the rule being read
    InfoEntry entry;     // the entry being read
    std::vector<int> list;  // the support list being read
    // Where reading is: the line of the next character, the line the last token began on, and
    // whether the end of the file was reached (all 1-based lines).
    int line = 1;
    int tokenLine = 1;
    bool atEnd = false;
    std::string syntaxError;  // the parser's report, when it stopped

    void token(const char* text, size_t length) {
        tokenLine = line;
        for (size_t i = 0; i < length; ++i)
            if (text[i] == '\n') ++line;
    }

    void skip(const char* text, size_t length) {
        if (scratch) std::fwrite(text, 1, length, scratch);
    }
    int addText(const char* text, size_t length) {
        texts.emplace_back(text, length);
        return static_cast<int>(texts.size()) - 1;
    }
    std::string takeText(int index) {
        if (index < 0 || static_cast<size_t>(index) >= texts.size()) return {};
        return std::move(texts[static_cast<size_t>(index)]);
    }
};

}  // namespace tessel::rls::detail
