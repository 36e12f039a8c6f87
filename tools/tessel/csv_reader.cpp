// CSV: RFC 4180 quoting ("" inside quotes, line breaks inside quoted fields), a separator given or
// guessed from the first line, an optional header.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/tessel/import.h"
#include "tools/tessel/import_text.h"

namespace tessel::import {

// Splits the text into records of fields, then fills the table's columns, rows, quoted flags and
// row lines. It returns false, with the error naming the file, line and 1-based field, in four
// cases: a quote is not closed, text follows a closing quote, every line is blank, or a row's
// field count differs from the first record's.
bool parseCsv(const std::string& text, const std::string& fileName, const ImportOptions& options, RawTable& table,
              ImportError& error) {
    size_t pos = 0;
    // Skipped before the separator is guessed, so these bytes are neither counted nor made part of
    // the first field.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark from a spreadsheet
    char sep = ',';
    if (options.separator) {
        sep = *options.separator;
    } else {
        // The separator is the most frequent of comma, semicolon and tab on the first line, outside quotes.
        int counts[3] = {0, 0, 0};
        bool inQuotes = false;
        // Quotes switch the state, so a line break inside a quoted field does not end the first
        // line; counting stops at the first unquoted line break.
        for (size_t i = pos; i < text.size() && (inQuotes || text[i] != '\n'); ++i) {
            char c = text[i];
            if (c == '"') inQuotes = !inQuotes;
            else if (!inQuotes) counts[c == ',' ? 0 : c == ';' ? 1 : c == '\t' ? 2 : 0] += (c == ',' || c == ';' || c == '\t');
        }
        // Ties go to comma, then semicolon: counts 2,2,0 keep ','; 0,3,3 give ';'; a line with
        // none of the three keeps ','.
        if (counts[1] > counts[0] && counts[1] >= counts[2]) sep = ';';
        else if (counts[2] > counts[0] && counts[2] > counts[1]) sep = '\t';
    }

    // Counts every physical line, including those inside quoted fields, so errors and row lines
    // point at the file's own lines.
    int line = 1;
    std::vector<std::vector<std::string>> records;
    std::vector<std::vector<bool>> quotedFlags;
    std::vector<int> lines;
    while (pos < text.size()) {
        int recordLine = line;
        std::vector<std::string> fields;
        std::vector<bool> quoted;
        bool lineEnded = false;
        while (!lineEnded) {
            // One field.
            size_t start = pos;
            while (pos < text.size() && (text[pos] == ' ' || (text[pos] == '\t' && sep != '\t'))) ++pos;
            std::string value;
            bool wasQuoted = false;
            // Leading spaces, and tabs unless tab separates, are skipped to find a quote; without
            // one, pos is rewound and the field is read unquoted.
            if (pos < text.size() && text[pos] == '"') {
                wasQuoted = true;
                int quoteLine = line;
                ++pos;
                for (;;) {
                    if (pos >= text.size()) {
                        error = {fileName, quoteLine, static_cast<int>(fields.size()) + 1,
                                 "a quoted field is not closed"};
                        return false;
                    }
                    char c = text[pos++];
                    if (c == '"') {
                        if (pos < text.size() && text[pos] == '"') {
                            value += '"';
                            ++pos;
                        } else {
                            break;
                        }
                    } else {
                        if (c == '\n') ++line;
                        // A CR LF inside quotes is kept as one LF: the CR is dropped when an LF
                        // follows it.
                        if (c == '\r' && pos < text.size() && text[pos] == '\n') continue;
                        value += c;
                    }
                }
                // Spaces, a CR and non-separator tabs after the closing quote are allowed, so `"a"
                // \r\n` ends cleanly; anything else before the separator or line break is an
                // error.
                while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\r' || (text[pos] == '\t' && sep != '\t')))
                    ++pos;
                if (pos < text.size() && text[pos] != sep && text[pos] != '\n') {
                    error = {fileName, line, static_cast<int>(fields.size()) + 1,
                             "unexpected text after a quoted field"};
                    return false;
                }
            } else {
                pos = start;
                size_t end = pos;
                while (end < text.size() && text[end] != sep && text[end] != '\n') ++end;
                value = trim(std::string_view(text).substr(pos, end - pos), sep == '\t');
                pos = end;
            }
            fields.push_back(std::move(value));
            quoted.push_back(wasQuoted);
            // End of text ends the record; a separator means another field follows, so a trailing
            // separator yields a last empty field.
            if (pos >= text.size()) {
                lineEnded = true;
            } else if (text[pos] == sep) {
                ++pos;
            } else {  // line break
                ++pos;
                ++line;
                lineEnded = true;
            }
        }
        // An empty line reads as one unquoted empty field and is dropped; a line holding only ""
        // stays as a record with one empty field.
        bool blankLine = fields.size() == 1 && fields[0].empty() && !quoted[0];
        if (blankLine) continue;
        records.push_back(std::move(fields));
        quotedFlags.push_back(std::move(quoted));
        lines.push_back(recordLine);
    }
    if (records.empty()) {
        error = {fileName, 0, 0, "the file holds no data"};
        return false;
    }
    // The first record fixes the width, whether it is a header or data.
    size_t width = records[0].size();
    size_t first = 0;
    table.columns.clear();
    if (options.header) {
        std::set<std::string> seen;
        for (size_t c = 0; c < width; ++c) {
            RawColumn col;
            col.name = records[0][c];
            // An empty header name takes its 1-based position: the third column becomes "C3".
            if (col.name.empty()) col.name = "C" + std::to_string(c + 1);
            table.columns.push_back(col);
        }
        first = 1;
    } else {
        for (size_t c = 0; c < width; ++c) table.columns.push_back(RawColumn{"C" + std::to_string(c + 1), false, {}, {}});
    }
    for (size_t r = first; r < records.size(); ++r) {
        // The error points one past the shorter of the two counts: with a 4-field header and a
        // 3-field row, field 4 is reported.
        if (records[r].size() != width) {
            error = {fileName, lines[r], static_cast<int>(std::min(records[r].size(), width)) + 1,
                     "this row has " + std::to_string(records[r].size()) + " fields, " +
                         (options.header ? "the header has " : "the first row has ") + std::to_string(width)};
            return false;
        }
        table.rows.push_back(std::move(records[r]));
        table.quoted.push_back(std::move(quotedFlags[r]));
        table.rowLines.push_back(lines[r]);
    }
    return true;
}

}  // namespace tessel::import
