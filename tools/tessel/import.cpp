#include "tools/tessel/import.h"


#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "infotable/numbers.h"
#include "system/files.h"

namespace tessel::import {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::string trim(std::string_view s, bool keepTabs = false) {
    size_t b = 0, e = s.size();
    auto blank = [&](char c) { return c == ' ' || (!keepTabs && c == '\t') || c == '\r'; };
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

std::vector<std::string> splitList(const std::string& text, char sep = ',') {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == sep) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(trim(cur));
    return out;
}

// Characters that end or split a word in an ISF file, or start a comment.
bool isNameChar(unsigned char c) {
    if (c < 0x21 || c > 0x7e) return false;
    return !std::strchr("|#!\\:()[]<>?,+-", c);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool parseInt32(const std::string& s, long long& value) {
    if (s.empty()) return false;
    size_t i = (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t k = i; k < s.size(); ++k)
        if (!isDigit(s[k])) return false;
    if (s.size() - i > 10) return false;
    value = std::strtoll(s.c_str(), nullptr, 10);
    return value >= INT32_MIN && value <= INT32_MAX;
}

// A decimal number: sign, digits, optional fraction, optional exponent; nothing else (no blank
// before it either).
bool parseDecimal(const std::string& s, double& value) { return readDecimalArgument(s, value) && std::isfinite(value); }

const char* const kReservedNames[] = {"INTEGER", "REAL", "FLOAT", "CONTINUOUS", "DECISION", "COST", "GAIN",
                                      "NONE", "**ATTRIBUTES", "**PREFERENCES", "**EXAMPLES", "**END"};
const char* const kReservedValues[] = {"INTEGER", "REAL", "FLOAT", "CONTINUOUS", "DECISION",
                                       "**ATTRIBUTES", "**PREFERENCES", "**EXAMPLES", "**END"};

const char* kindName(ColumnKind k) {
    switch (k) {
        case ColumnKind::Integer: return "integer";
        case ColumnKind::Continuous: return "continuous";
        case ColumnKind::Qualitative: return "qualitative";
        default: return "guess";
    }
}

}  // namespace

std::string ImportError::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
    if (!s.empty()) s += ": ";
    return s + message;
}

std::string isfName(const std::string& text, bool isValue) {
    std::string s = upper(text);
    for (char& c : s)
        if (!isNameChar(static_cast<unsigned char>(c))) c = '_';
    if (s.empty()) s = "_";
    if (s.size() > 200) s.resize(200);
    if (isDigit(s[0])) {
        // A word that starts with a digit is read as a number: keep short whole numbers
        // (they read back as the same value), prefix anything else so it stays a word.
        bool plainInteger = isValue && s.size() <= 9 &&
                            std::all_of(s.begin(), s.end(), [](char c) { return isDigit(c); });
        if (!plainInteger) s = "_" + s;
    }
    const auto& reserved = isValue ? std::vector<std::string>(std::begin(kReservedValues), std::end(kReservedValues))
                                   : std::vector<std::string>(std::begin(kReservedNames), std::end(kReservedNames));
    if (std::find(reserved.begin(), reserved.end(), s) != reserved.end()) s += "_";
    return s;
}

// ---------------------------------------------------------------------------------------------
// CSV

bool parseCsv(const std::string& text, const std::string& fileName, const ImportOptions& options, RawTable& table,
              ImportError& error) {
    size_t pos = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) pos = 3;  // a byte-order mark from a spreadsheet
    char sep = ',';
    if (options.separator) {
        sep = *options.separator;
    } else {
        // The separator is the most frequent of comma, semicolon and tab on the first line, outside quotes.
        int counts[3] = {0, 0, 0};
        bool inQuotes = false;
        for (size_t i = pos; i < text.size() && (inQuotes || text[i] != '\n'); ++i) {
            char c = text[i];
            if (c == '"') inQuotes = !inQuotes;
            else if (!inQuotes) counts[c == ',' ? 0 : c == ';' ? 1 : c == '\t' ? 2 : 0] += (c == ',' || c == ';' || c == '\t');
        }
        if (counts[1] > counts[0] && counts[1] >= counts[2]) sep = ';';
        else if (counts[2] > counts[0] && counts[2] > counts[1]) sep = '\t';
    }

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
                        if (c == '\r' && pos < text.size() && text[pos] == '\n') continue;
                        value += c;
                    }
                }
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
    size_t width = records[0].size();
    size_t first = 0;
    table.columns.clear();
    if (options.header) {
        std::set<std::string> seen;
        for (size_t c = 0; c < width; ++c) {
            RawColumn col;
            col.name = records[0][c];
            if (col.name.empty()) col.name = "C" + std::to_string(c + 1);
            table.columns.push_back(col);
        }
        first = 1;
    } else {
        for (size_t c = 0; c < width; ++c) table.columns.push_back(RawColumn{"C" + std::to_string(c + 1), false, {}, {}});
    }
    for (size_t r = first; r < records.size(); ++r) {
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

// ---------------------------------------------------------------------------------------------
// ARFF

namespace {

// Splits an ARFF line into items at commas (or at blanks for the attribute line), honouring quotes.
// Returns false on an unclosed quote.
bool splitArffValues(std::string_view s, std::vector<std::string>& items, std::vector<bool>& quoted) {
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
                if (c == '\\' && i < s.size()) {
                    item += s[i++];
                } else if (c == quote) {
                    closed = true;
                    break;
                } else {
                    item += c;
                }
            }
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
                if (table.columns.empty()) {
                    error = {fileName, line, 0, "@data comes before any @attribute"};
                    return false;
                }
                inData = true;
                continue;
            }
            if (lower.rfind("@attribute", 0) == 0) {
                size_t i = std::strlen("@attribute");
                RawColumn col;
                if (!readArffWord(l, i, col.name)) {
                    error = {fileName, line, 0, "an @attribute line without a name"};
                    return false;
                }
                while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
                std::string type = l.substr(i);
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
                    col.hasDeclaredValues = true;
                    col.declaredValues = items;
                    col.declaredKind = ColumnKind::Qualitative;
                } else {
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
            error = {fileName, line, 0, "unexpected line before @data: " + l.substr(0, 60)};
            return false;
        }
        if (l[0] == '{') {
            error = {fileName, line, 0, "sparse data lines are not supported"};
            return false;
        }
        std::vector<std::string> items;
        std::vector<bool> q;
        if (!splitArffValues(l, items, q)) {
            error = {fileName, line, static_cast<int>(items.size()) + 1, "a value does not parse (unclosed quote?)"};
            return false;
        }
        if (items.size() != table.columns.size()) {
            error = {fileName, line, static_cast<int>(std::min(items.size(), table.columns.size())) + 1,
                     "this row has " + std::to_string(items.size()) + " values, " +
                         std::to_string(table.columns.size()) + " attributes are declared"};
            return false;
        }
        table.rows.push_back(std::move(items));
        table.quoted.push_back(std::move(q));
        table.rowLines.push_back(line);
    }
    if (!inData) {
        error = {fileName, 0, 0, "there is no @data section"};
        return false;
    }
    table.quotedIsValue = true;  // in ARFF only an unquoted "?" is missing
    return true;
}

// ---------------------------------------------------------------------------------------------
// From raw data to an ISF table

namespace {

struct Column {
    ColumnRole role = ColumnRole::Default;
    ColumnKind kind = ColumnKind::Guess;
    std::vector<std::string> values;   // qualitative: raw values in order
    std::vector<std::string> names;    // their ISF names
    std::string isfName;
    bool orderGiven = false;
};

// Finds a column by number or name; -1 when there is none.
int findColumn(const RawTable& raw, const std::string& ref) {
    if (!ref.empty() && std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long n = std::strtol(ref.c_str(), nullptr, 10);
        if (ref.size() <= 6 && n >= 1 && n <= static_cast<long>(raw.columns.size())) return static_cast<int>(n - 1);
    }
    for (size_t i = 0; i < raw.columns.size(); ++i)
        if (raw.columns[i].name == ref) return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < raw.columns.size(); ++i)
        if (upper(raw.columns[i].name) == upper(ref)) {
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    return found;
}

// The position of a cell's text among a column's values: the exact text, else the one value that
// differs from it only in letter case (names are upper-cased in the table anyway); -1 when none.
int valueIndex(const std::vector<std::string>& values, const std::string& v) {
    auto exact = std::find(values.begin(), values.end(), v);
    if (exact != values.end()) return static_cast<int>(exact - values.begin());
    int found = -1;
    for (size_t k = 0; k < values.size(); ++k)
        if (upper(values[k]) == upper(v)) {
            if (found >= 0) return -1;
            found = static_cast<int>(k);
        }
    return found;
}

bool allNumbers(const std::vector<std::string>& values) {
    double v;
    return std::all_of(values.begin(), values.end(), [&](const std::string& s) { return parseDecimal(s, v); });
}

}  // namespace

bool buildTable(const RawTable& raw, const ImportOptions& options, ImportResult& result, ImportError& error) {
    const size_t n = raw.columns.size();
    const std::string& file = options.input;
    std::vector<Column> cols(n);
    auto resolve = [&](const std::string& ref, const std::string& option, int& index) {
        index = findColumn(raw, ref);
        if (index < 0) error = {file, 0, 0, "unknown column '" + ref + "' in option " + option};
        return index >= 0;
    };

    int decision = static_cast<int>(n) - 1;
    if (options.decision && !resolve(*options.decision, "--decision", decision)) return false;
    if (n < 2) {
        error = {file, 0, 0, "at least two columns are needed, one of them the decision"};
        return false;
    }
    cols[static_cast<size_t>(decision)].role = ColumnRole::Decision;
    // A role names one column, or a comma-separated list of them (a whole name with commas wins).
    std::vector<std::pair<std::string, ColumnRole>> roles;
    for (const auto& [list, role] : options.roles) {
        if (findColumn(raw, list) >= 0) roles.emplace_back(list, role);
        else
            for (const std::string& ref : splitList(list)) roles.emplace_back(ref, role);
    }
    for (const auto& [ref, role] : roles) {
        int c;
        const char* option = role == ColumnRole::Gain ? "--gain" : role == ColumnRole::Cost ? "--cost"
                             : role == ColumnRole::Plain ? "--plain" : "--inactive";
        if (!resolve(ref, option, c)) return false;
        if (cols[static_cast<size_t>(c)].role != ColumnRole::Default) {
            error = {file, 0, 0, "column '" + raw.columns[static_cast<size_t>(c)].name + "' is given two roles"};
            return false;
        }
        cols[static_cast<size_t>(c)].role = role;
    }
    for (const auto& [ref, kind] : options.kinds) {
        int c;
        if (!resolve(ref, "--kind", c)) return false;
        cols[static_cast<size_t>(c)].kind = kind;
    }
    for (const auto& [ref, order] : options.orders) {
        int c;
        if (!resolve(ref, "--order", c)) return false;
        cols[static_cast<size_t>(c)].values = order;
        cols[static_cast<size_t>(c)].orderGiven = true;
    }
    Column& dec = cols[static_cast<size_t>(decision)];
    if (dec.kind != ColumnKind::Guess && dec.kind != ColumnKind::Qualitative) {
        error = {file, 0, 0, "the decision column must be qualitative"};
        return false;
    }
    dec.kind = ColumnKind::Qualitative;
    if (options.classes) {
        dec.values = *options.classes;
        dec.orderGiven = true;
    }

    // Classes nobody ordered: by value when every class is a number, else as they first appear.
    const bool classesOrdered = dec.orderGiven || raw.columns[static_cast<size_t>(decision)].hasDeclaredValues;

    auto isMissing = [&](size_t r, size_t c) {
        if (raw.quotedIsValue && raw.quoted[r][c]) return false;
        const std::string& v = raw.rows[r][c];
        return std::find(options.missing.begin(), options.missing.end(), v) != options.missing.end();
    };

    // Kinds.
    for (size_t c = 0; c < n; ++c) {
        Column& col = cols[c];
        const RawColumn& rc = raw.columns[c];
        if (col.kind == ColumnKind::Guess && rc.declaredKind) col.kind = *rc.declaredKind;
        if (rc.hasDeclaredValues && !col.orderGiven) {
            col.values = rc.declaredValues;
            col.orderGiven = true;
        }
        if (col.kind == ColumnKind::Guess) {
            bool allInt = true, allNum = true;
            for (size_t r = 0; r < raw.rows.size(); ++r) {
                if (isMissing(r, c)) continue;
                long long iv;
                double dv;
                if (!parseInt32(raw.rows[r][c], iv)) allInt = false;
                if (!parseDecimal(raw.rows[r][c], dv)) allNum = false;
                if (!allNum) break;
            }
            col.kind = col.orderGiven ? ColumnKind::Qualitative
                       : allInt       ? ColumnKind::Integer
                       : allNum       ? ColumnKind::Continuous
                                      : ColumnKind::Qualitative;
        }
        if (col.kind == ColumnKind::Qualitative && !col.orderGiven) {
            std::set<std::string> seen;
            for (size_t r = 0; r < raw.rows.size(); ++r)
                if (!isMissing(r, c) && seen.insert(raw.rows[r][c]).second) col.values.push_back(raw.rows[r][c]);
        }
        if (static_cast<int>(c) == decision && !classesOrdered) {
            if (allNumbers(col.values)) {
                std::stable_sort(col.values.begin(), col.values.end(), [](const std::string& a, const std::string& b) {
                    double x = 0, y = 0;
                    parseDecimal(a, x);
                    parseDecimal(b, y);
                    return x < y;
                });
            } else if (col.values.size() > 1) {
                std::string list, reversed;
                for (const std::string& v : col.values) {
                    list += (list.empty() ? "" : ", ") + v;
                    reversed = v + (reversed.empty() ? "" : ",") + reversed;
                }
                result.notes.push_back("the classes are taken in the order they first appear in the data, worst "
                                       "first: " + list + "; to choose the order, list every class worst first "
                                       "with --classes (e.g. --classes " + reversed + ")");
            }
        }
        if (col.kind != ColumnKind::Qualitative && col.orderGiven && !rc.hasDeclaredValues) {
            error = {file, 0, 0, "column '" + rc.name + "' has a value order but is declared " + kindName(col.kind)};
            return false;
        }
    }

    // Check every cell against its column and count what is missing.
    size_t missingCells = 0, examplesWithMissing = 0;
    std::vector<std::vector<std::string>> cells(raw.rows.size(), std::vector<std::string>(n));
    for (size_t r = 0; r < raw.rows.size(); ++r) {
        bool rowMissing = false;
        for (size_t c = 0; c < n; ++c) {
            const Column& col = cols[c];
            const std::string& v = raw.rows[r][c];
            int line = raw.rowLines[r], column = static_cast<int>(c) + 1;
            if (isMissing(r, c)) {
                cells[r][c] = "?";
                ++missingCells;
                rowMissing = true;
                continue;
            }
            if (col.kind == ColumnKind::Integer) {
                long long iv;
                if (!parseInt32(v, iv)) {
                    error = {file, line, column, "'" + v + "' is not a whole number (column '" + raw.columns[c].name + "')"};
                    return false;
                }
                cells[r][c] = std::to_string(iv);
            } else if (col.kind == ColumnKind::Continuous) {
                double dv;
                if (!parseDecimal(v, dv)) {
                    error = {file, line, column, "'" + v + "' is not a number (column '" + raw.columns[c].name + "')"};
                    return false;
                }
                cells[r][c] = formatShortest(dv);
            } else {
                const int k = valueIndex(col.values, v);
                if (k < 0) {
                    error = {file, line, column,
                             "'" + v + "' is not among the values given for column '" + raw.columns[c].name + "'"};
                    return false;
                }
                // A value given in other letters than the data's is reported as the data spell it.
                if (col.values[static_cast<size_t>(k)] != v && !raw.columns[c].hasDeclaredValues)
                    cols[c].values[static_cast<size_t>(k)] = v;
            }
        }
        if (rowMissing) ++examplesWithMissing;
    }

    // Names: valid ISF words, unique under the reader's upper-casing.
    std::set<std::string> usedNames;
    for (size_t c = 0; c < n; ++c) {
        std::string name = isfName(raw.columns[c].name, false);
        std::string base = name;
        for (int k = 2; usedNames.count(name); ++k) name = base + "_" + std::to_string(k);
        usedNames.insert(name);
        cols[c].isfName = name;
        if (name != raw.columns[c].name)
            result.renames.push_back("column '" + raw.columns[c].name + "' is named " + name);
        if (cols[c].kind == ColumnKind::Qualitative) {
            std::set<std::string> usedValues;
            std::set<std::string> distinct;
            for (const std::string& v : cols[c].values) {
                if (!distinct.insert(v).second) {
                    error = {file, 0, 0, "value '" + v + "' is listed twice for column '" + raw.columns[c].name + "'"};
                    return false;
                }
                std::string vn = isfName(v, true);
                std::string vb = vn;
                for (int k = 2; usedValues.count(vn); ++k) vn = vb + "_" + std::to_string(k);
                usedValues.insert(vn);
                cols[c].names.push_back(vn);
                if (vn != v)
                    result.renames.push_back("value '" + v + "' of column '" + raw.columns[c].name + "' is written " + vn);
            }
        }
    }
    for (size_t r = 0; r < raw.rows.size(); ++r)
        for (size_t c = 0; c < n; ++c)
            if (cols[c].kind == ColumnKind::Qualitative && cells[r][c] != "?") {
                cells[r][c] = cols[c].names[static_cast<size_t>(valueIndex(cols[c].values, raw.rows[r][c]))];
            }

    // The decision needs two classes among the examples.
    std::vector<size_t> classCounts(dec.values.size(), 0);
    for (size_t r = 0; r < raw.rows.size(); ++r) {
        const std::string& v = raw.rows[r][static_cast<size_t>(decision)];
        if (cells[r][static_cast<size_t>(decision)] == "?") continue;
        classCounts[static_cast<size_t>(valueIndex(dec.values, v))]++;
    }
    size_t presentClasses = std::count_if(classCounts.begin(), classCounts.end(), [](size_t k) { return k > 0; });
    if (presentClasses < 2) {
        error = {file, 0, static_cast<int>(decision) + 1,
                 "the decision column '" + raw.columns[static_cast<size_t>(decision)].name + "' has " +
                     (presentClasses == 0 ? std::string("no class") : "only one class") + "; two are needed"};
        return false;
    }
    int activeConditions = 0;
    for (size_t c = 0; c < n; ++c)
        if (cols[c].role != ColumnRole::Decision && cols[c].role != ColumnRole::Inactive) ++activeConditions;
    if (activeConditions == 0) {
        error = {file, 0, 0, "every column but the decision is inactive; at least one must take part"};
        return false;
    }

    // The ISF text.
    std::string& out = result.isfText;
    out = "# Imported from " + std::filesystem::path(options.input).filename().string() + "\n";
    // A comment may not carry a line break; the file name above is one line by construction.
    std::replace(out.begin(), out.end() - 1, '\n', '_');
    out += "**ATTRIBUTES\n";
    for (size_t c = 0; c < n; ++c) {
        const Column& col = cols[c];
        out += col.role == ColumnRole::Inactive ? "- " : "+ ";
        out += col.isfName + ": ";
        if (col.kind == ColumnKind::Integer) out += "(integer)\n";
        else if (col.kind == ColumnKind::Continuous) out += "(continuous)\n";
        else {
            out += "[";
            for (size_t k = 0; k < col.names.size(); ++k) out += (k ? ", " : "") + col.names[k];
            out += "]\n";
        }
    }
    out += "decision: " + dec.isfName + "\n\n**PREFERENCES\n";
    int gains = 0, costs = 0, plains = 0, inactives = 0;
    for (size_t c = 0; c < n; ++c) {
        const Column& col = cols[c];
        const char* pref = "none";
        switch (col.role) {
            case ColumnRole::Decision: pref = "gain"; break;
            case ColumnRole::Gain: pref = "gain"; ++gains; break;
            case ColumnRole::Cost: pref = "cost"; ++costs; break;
            case ColumnRole::Plain: ++plains; break;
            case ColumnRole::Inactive: ++inactives; break;
            case ColumnRole::Default:
                if (col.kind == ColumnKind::Qualitative) ++plains;
                else { pref = "gain"; ++gains; }
                break;
        }
        out += col.isfName + ": " + pref + "\n";
    }
    out += "\n**EXAMPLES\n";
    for (const auto& row : cells) {
        for (size_t c = 0; c < n; ++c) {
            if (c) out += ' ';
            out += row[c];
        }
        out += '\n';
    }
    out += "**END\n";

    // The summary.
    int kinds[4] = {0, 0, 0, 0};
    for (const Column& col : cols) kinds[static_cast<int>(col.kind)]++;
    std::ostringstream s;
    s << "Examples: " << raw.rows.size() << " (" << examplesWithMissing << " with missing values, " << missingCells
      << " missing cells)\n";
    s << "Attributes: " << n << " (" << kinds[1] << " integer, " << kinds[2] << " continuous, " << kinds[3]
      << " qualitative)\n";
    s << "Criteria: " << gains << " gain, " << costs << " cost; plain attributes: " << plains
      << "; inactive: " << inactives << "\n";
    s << "Decision: " << dec.isfName << "; classes, worst first:";
    for (size_t k = 0; k < dec.names.size(); ++k) s << (k ? ", " : " ") << dec.names[k] << " " << classCounts[k];
    s << "\n";
    // approx takes only the examples without a missing value: say so when they cannot make a table.
    if (examplesWithMissing > 0) {
        std::set<std::string> completeClasses;
        for (size_t r = 0; r < raw.rows.size(); ++r)
            if (std::find(cells[r].begin(), cells[r].end(), "?") == cells[r].end())
                completeClasses.insert(cells[r][static_cast<size_t>(decision)]);
        const size_t complete = raw.rows.size() - examplesWithMissing;
        if (complete < 2)
            result.shortOfExamples = "approx leaves out the examples with a missing value, and " +
                                     std::to_string(complete) + (complete == 1 ? " is" : " are") +
                                     " left (it needs two)";
        else if (completeClasses.size() < 2)
            result.shortOfExamples = "approx leaves out the examples with a missing value, and those left are all of "
                                     "class " + *completeClasses.begin() + " (it needs two classes)";
        if (!result.shortOfExamples.empty()) s << "Note: " << result.shortOfExamples << "\n";
    }
    for (const std::string& note : result.notes) s << "Note: " << note << "\n";
    result.summary = s.str();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The command

namespace {

const char* const kUsage =
    "Usage: tessel import DATA.csv|DATA.arff -o TABLE.isf [options]\n"
    "Columns (COL is a header name or a 1-based column number; COLS a comma-separated list):\n"
    "  --decision COL          the decision column (default: the last one)\n"
    "  --gain COLS             criteria, the greater the better\n"
    "  --cost COLS             criteria, the smaller the better\n"
    "  --plain COLS            attributes without a preference\n"
    "  --inactive COLS         kept in the table but left out of the analysis\n"
    "                          (other columns: numeric ones are gain criteria, qualitative ones plain)\n"
    "  --kind COL=KIND         integer, continuous or qualitative (default: guessed from the values)\n"
    "  --order COL=V1,V2,...   the values of a qualitative column, worst first\n"
    "  --classes V1,V2,...     the decision classes, worst first, in any letter case (default: the\n"
    "                          declared order in ARFF; in CSV increasing when every class is a\n"
    "                          number, else the order of first appearance)\n"
    "Reading:\n"
    "  --missing T1,T2,...     cell texts that mean a missing value (default: empty, ?, NA)\n"
    "  --separator C           CSV separator: a character, or 'tab' (default: guessed from the first line)\n"
    "  --no-header             the CSV file has no header line; columns are named C1, C2, ...\n"
    "  --format csv|arff       the input format (default: from the file name's extension)\n";

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && upper(s.substr(s.size() - suffix.size())) == upper(suffix);
}


}  // namespace

int runImport(const std::vector<std::string>& args, std::string& out, std::string& err) {
    ImportOptions o;
    std::optional<std::string> format;
    auto usageError = [&](const std::string& what) {
        err += "tessel import: " + what + "\n" + kUsage;
        return 2;
    };
    auto addRoles = [&](const std::string& list, ColumnRole role) { o.roles.emplace_back(list, role); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            out += kUsage;
            return 0;
        } else if (a == "-o" || a == "--output") {
            if (!value(o.output)) return usageError("-o needs a file name");
        } else if (a == "--no-header") {
            o.header = false;
        } else if (a == "--decision" || a == "--gain" || a == "--cost" || a == "--plain" || a == "--inactive" ||
                   a == "--kind" || a == "--order" || a == "--classes" || a == "--missing" || a == "--separator" ||
                   a == "--format") {
            if (!value(v)) return usageError(a + " needs a value");
            if (a == "--decision") o.decision = v;
            else if (a == "--gain") addRoles(v, ColumnRole::Gain);
            else if (a == "--cost") addRoles(v, ColumnRole::Cost);
            else if (a == "--plain") addRoles(v, ColumnRole::Plain);
            else if (a == "--inactive") addRoles(v, ColumnRole::Inactive);
            else if (a == "--classes") o.classes = splitList(v);
            else if (a == "--missing") o.missing = splitList(v);
            else if (a == "--format") {
                if (v != "csv" && v != "arff") return usageError("--format is csv or arff");
                format = v;
            } else if (a == "--separator") {
                if (v == "tab" || v == "\\t") o.separator = '\t';
                else if (v.size() == 1 && v[0] != '"' && v[0] != '\n') o.separator = v[0];
                else return usageError("--separator takes one character or 'tab'");
            } else {
                size_t eq = v.find('=');
                if (eq == std::string::npos || eq == 0) return usageError(a + " takes COL=...");
                std::string col = v.substr(0, eq), rest = v.substr(eq + 1);
                if (a == "--order") {
                    o.orders.emplace_back(col, splitList(rest));
                } else {
                    ColumnKind k;
                    std::string r = upper(rest);
                    if (r == "INTEGER") k = ColumnKind::Integer;
                    else if (r == "CONTINUOUS" || r == "REAL" || r == "FLOAT") k = ColumnKind::Continuous;
                    else if (r == "QUALITATIVE") k = ColumnKind::Qualitative;
                    else return usageError("unknown kind '" + rest + "' (integer, continuous or qualitative)");
                    o.kinds.emplace_back(col, k);
                }
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usageError("unknown option " + a);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return usageError("only one input file is taken");
        }
    }
    if (o.input.empty()) return usageError("no input file");
    if (o.output.empty()) return usageError("no output file (-o TABLE.isf)");
    std::error_code ec;
    if (std::filesystem::equivalent(o.input, o.output, ec)) return usageError("the output would replace the input");

    std::string text;
    if (!readWholeFile(o.input, text)) {
        err += "tessel import: cannot open " + o.input + ": " + std::strerror(errno) + "\n";
        return 1;
    }
    if (text.find('\0') != std::string::npos) {
        err += "tessel import: " + o.input + " is not a text file\n";
        return 1;
    }

    bool arff = format ? *format == "arff" : endsWithNoCase(o.input, ".arff");
    RawTable raw;
    ImportError e;
    bool ok = arff ? parseArff(text, o.input, raw, e) : parseCsv(text, o.input, o, raw, e);
    ImportResult result;
    if (ok) ok = buildTable(raw, o, result, e);
    if (!ok) {
        err += "tessel import: " + e.text() + "\n";
        return 1;
    }
    std::string message;
    if (!replaceFile(o.output, result.isfText)) {
        message = "cannot write " + o.output + ": " + std::strerror(errno);
        err += "tessel import: " + message + "\n";
        return 1;
    }
    out += "Imported " + o.input + " into " + o.output + "\n" + result.summary;
    for (const std::string& r : result.renames) out += "Renamed: " + r + "\n";
    return 0;
}

}  // namespace tessel::import
