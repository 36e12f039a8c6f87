// ARFF: the attribute declarations (nominal, numeric, integer, string) and dense data.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tessel/import.h"
#include "tools/tessel/import_text.h"

namespace tessel::import {

namespace {

// Splits an ARFF line into items at commas (or at blanks for the attribute line), honouring quotes.
// Returns false on an unclosed quote.
bool splitArffValues(std::string_view s, std::vector<std::string>& items, std::vector<bool>& quoted) {
    // Each pass reads one item. A quoted item is taken verbatim with backslash escapes, and an
    // unquoted item runs to the next comma and is trimmed. For example, "a, 'b,c' ,d" gives a, b,c
    // and d, quoted false, true, false. A trailing comma adds an empty last item, and an empty
    // string gives one empty item.
    size_t i = 0;
    for (;;) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::string item;
        bool q = false;
        if (i < s.size() && (s[i] == '\'' || s[i] == '"')) {
            char quote = s[i++];
            q = true;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                // A backslash takes the next character literally, so \' keeps a quote inside a
                // quoted item.
                if (c == '\\' && i < s.size()) {
                    item += s[i++];
                } else if (c == quote) {
                    closed = true;
                    break;
                } else {
                    item += c;
                }
            }
            // After a closing quote only blanks may come before the comma. Text such as 'a'b fails
            // at the comma check below.
            if (!closed) return false;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        } else {
            size_t start = i;
            while (i < s.size() && s[i] != ',') ++i;
            item = trim(s.substr(start, i - start));
        }
        items.push_back(item);
        quoted.push_back(q);
        if (i >= s.size()) break;
        if (s[i] != ',') return false;
        ++i;
    }
    return true;
}

// Reads one possibly quoted word from s at i.
bool readArffWord(std::string_view s, size_t& i, std::string& word) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // An unquoted word stops at a blank, a tab or '{', so "color{r,g}" yields color and leaves i
    // on the brace. A quoted word may be empty ('' returns true). An empty or unclosed word
    // returns false.
    word.clear();
    if (i >= s.size()) return false;
    if (s[i] == '\'' || s[i] == '"') {
        char quote = s[i++];
        while (i < s.size() && s[i] != quote) {
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            word += s[i++];
        }
        if (i >= s.size()) return false;
        ++i;
        return true;
    }
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '{') word += s[i++];
    return !word.empty();
}

}  // namespace

// Reads line by line: header lines until @data, then one row per line. Keywords are matched
// without regard to case, blank lines and % comments are skipped anywhere, and line counts every
// physical line, so errors and rowLines point at lines in the file.
bool parseArff(const std::string& text, const std::string& fileName, RawTable& table, ImportError& error) {
    std::istringstream in(text);
    std::string rawLine;
    int line = 0;
    bool inData = false;
    while (std::getline(in, rawLine)) {
        ++line;
        std::string l = trim(rawLine);
        if (l.empty() || l[0] == '%') continue;
        if (!inData) {
            std::string lower = l;
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (lower.rfind("@relation", 0) == 0) continue;
            if (lower.rfind("@data", 0) == 0) {
                // @data must follow at least one @attribute.
                if (table.columns.empty()) {
                    error = {fileName, line, 0, "@data comes before any @attribute"};
                    return false;
                }
                inData = true;
                continue;
            }
            if (lower.rfind("@attribute", 0) == 0) {
                // lower was lowered one character at a time, so it has the same length as l and
                // the offset after the keyword also holds in l, whose original case is kept.
                size_t i = std::strlen("@attribute");
                RawColumn col;
                if (!readArffWord(l, i, col.name)) {
                    error = {fileName, line, 0, "an @attribute line without a name"};
                    return false;
                }
                while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
                std::string type = l.substr(i);
                // The last '}' closes the list and any text after it is ignored. substr(1, close -
                // 1) is exactly the text between the braces.
                if (!type.empty() && type[0] == '{') {
                    size_t close = type.rfind('}');
                    if (close == std::string::npos) {
                        error = {fileName, line, 0, "the value list of attribute '" + col.name + "' is not closed"};
                        return false;
                    }
                    std::vector<std::string> items;
                    std::vector<bool> q;
                    if (!splitArffValues(std::string_view(type).substr(1, close - 1), items, q)) {
                        error = {fileName, line, 0, "the value list of attribute '" + col.name + "' does not parse"};
                        return false;
                    }
                    // Declared values keep their declared order. planColumns later uses them as
                    // the column's value order.
                    col.hasDeclaredValues = true;
                    col.declaredValues = items;
                    col.declaredKind = ColumnKind::Qualitative;
                } else {
                    // Only the first word of the type is checked, so type names are case-blind and
                    // anything after the first word is ignored.
                    std::string t = upper(trim(type));
                    std::string word = t.substr(0, t.find_first_of(" \t"));
                    if (word == "INTEGER") col.declaredKind = ColumnKind::Integer;
                    else if (word == "REAL") col.declaredKind = ColumnKind::Continuous;
                    else if (word == "NUMERIC") col.declaredKind = std::nullopt;  // guessed from the values
                    else if (word == "STRING") col.declaredKind = ColumnKind::Qualitative;
                    else if (word == "DATE") {
                        error = {fileName, line, 0,
                                 "attribute '" + col.name + "' is a date; dates are not supported, convert it to a "
                                 "number or a text first"};
                        return false;
                    } else {
                        error = {fileName, line, 0, "attribute '" + col.name + "' has an unknown type '" + trim(type) + "'"};
                        return false;
                    }
                }
                table.columns.push_back(col);
                continue;
            }
            // Any other header line is an error, quoting at most its first 60 characters.
            error = {fileName, line, 0, "unexpected line before @data: " + l.substr(0, 60)};
            return false;
        }
        // Sparse rows are the ones that start with a brace.
        if (l[0] == '{') {
            error = {fileName, line, 0, "sparse data lines are not supported"};
            return false;
        }
        std::vector<std::string> items;
        std::vector<bool> q;
        if (!splitArffValues(l, items, q)) {
            // The reported column is the number of items read before splitting stopped, plus one.
            error = {fileName, line, static_cast<int>(items.size()) + 1, "a value does not parse (unclosed quote?)"};
            return false;
        }
        // Every row must have exactly one value per attribute. The reported column is one past the
        // shorter of the two counts.
        if (items.size() != table.columns.size()) {
            error = {fileName, line, static_cast<int>(std::min(items.size(), table.columns.size())) + 1,
                     "this row has " + std::to_string(items.size()) + " values, " +
                         std::to_string(table.columns.size()) + " attributes are declared"};
            return false;
        }
        // rows, quoted and rowLines are parallel and share the row index.
        table.rows.push_back(std::move(items));
        table.quoted.push_back(std::move(q));
        table.rowLines.push_back(line);
    }
    // A file with attributes but no @data line is rejected, while @data followed by no rows is
    // accepted.
    if (!inData) {
        error = {fileName, 0, 0, "there is no @data section"};
        return false;
    }
    table.quotedIsValue = true;  // in ARFF only an unquoted "?" is missing
    return true;
}

}  // namespace tessel::import
