#include "infotable/stream_reader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "infotable/numbers.h"
#include "system/files.h"

namespace tessel {

const Attribute* TableHeader::decisionAttribute() const {
    for (const Attribute& a : attributes)
        if (a.active && a.decision) return &a;
    return nullptr;
}

namespace {

constexpr size_t kSkipLineLimit = 1000;   // "skip the line" never discards more than this
constexpr size_t kStrictListLimit = 999;  // longest value list text of the strict variant
constexpr size_t kLenientListLimit = 99;  // ... and of the lenient one

// Whitespace as stream extraction sees it.
inline bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the whole file at once, as the readers take text (see dropCarriageReturns).
bool loadFile(const std::string& fileName, std::string& text) {
    if (!readWholeFile(fileName, text)) return false;
    dropCarriageReturns(text);
    return true;
}

// The word/character primitives of the reader over a text held in memory.
class Cursor {
public:
    explicit Cursor(std::string_view text) : begin_(text.data()), p_(text.data()), end_(text.data() + text.size()) {}

    void rewind() { p_ = begin_; }
    bool atEnd() const { return p_ == end_; }
    void skipBlanks() {
        while (p_ != end_ && isBlank(*p_)) ++p_;
    }
    // The next run of non-blank characters; empty at the end of the text.
    std::string_view readWord() {
        skipBlanks();
        const char* start = p_;
        while (p_ != end_ && !isBlank(*p_)) ++p_;
        return {start, static_cast<size_t>(p_ - start)};
    }
    // The next non-blank character, or -1 at the end of the text.
    int readChar() {
        skipBlanks();
        if (p_ == end_) return -1;
        return static_cast<unsigned char>(*p_++);
    }
    void putBack() { --p_; }
    // After a "*": true when another "*" follows, or nothing but blanks up to the end of the text
    // (a file whose last line is a lone "*").
    bool endMarkerFollows() const {
        if (p_ != end_ && *p_ == '*') return true;
        for (const char* q = p_; q != end_; ++q)
            if (!isBlank(*q)) return false;
        return true;
    }
    int peek() const { return p_ == end_ ? -1 : static_cast<unsigned char>(*p_); }
    void skipLine() {
        size_t n = 0;
        while (p_ != end_ && n < kSkipLineLimit) {
            ++n;
            if (*p_++ == '\n') break;
        }
    }
    // Reads words until one equals marker; false when the text ends first.
    bool findWord(std::string_view marker) {
        for (;;) {
            std::string_view w = readWord();
            if (w.empty()) return false;
            if (w == marker) return true;
        }
    }
    // The characters up to the next ']' (consumed), at most limit of them; false when no ']'
    // follows within the limit.
    bool readList(size_t limit, std::string_view& list) {
        size_t avail = static_cast<size_t>(end_ - p_);
        size_t span = avail < limit + 1 ? avail : limit + 1;
        const void* close = std::memchr(p_, ']', span);
        if (!close) return false;
        const char* c = static_cast<const char*>(close);
        list = {p_, static_cast<size_t>(c - p_)};
        p_ = c + 1;
        return true;
    }

    // A 32-bit signed decimal integer as stream extraction reads it.
    bool readInteger(double& value) {
        skipBlanks();
        int32_t read = 0;
        if (!extractInt32(p_, end_, read)) return false;
        value = static_cast<double>(read);
        return true;
    }

    // A decimal number as stream extraction reads a double.
    bool readNumber(double& value) {
        skipBlanks();
        return extractDouble(p_, end_, value);
    }

private:
    const char* begin_;
    const char* p_;
    const char* end_;
};

StreamError makeError(StreamVariant variant, std::string message, int strictCode) {
    return StreamError{std::move(message), variant == StreamVariant::Strict ? strictCode : -1};
}

std::string noMarker(std::string_view marker, const std::string& fileName) {
    return "Error: There is no '" + std::string(marker) + "' in file: " + fileName;
}

std::string noEnd(const std::string& fileName) {
    return "Error: Unexpected end of file in '**EXAMPLES' section of file: " + fileName;
}

std::string noAttributes(const std::string& fileName) { return "Error: No attribute declared in file: " + fileName; }

// Splits a value list text at ",", dropping blanks and tabs wherever they stand; the last value
// is kept even when empty, so "[]" declares one empty value.
void splitValues(std::string_view list, std::vector<std::string>& values) {
    std::string current;
    for (char c : list) {
        if (c == ' ' || c == '\t') continue;
        if (c == ',') {
            values.push_back(std::move(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    values.push_back(std::move(current));
}

// Value lookup with the first-hit rule; long value lists go through a hash map.
class ValueIndex {
public:
    explicit ValueIndex(const Attribute& a) : attribute_(&a) {
        if (a.values.size() > 8)
            for (size_t i = 0; i < a.values.size(); ++i) map_.emplace(a.values[i], static_cast<int>(i));
    }
    int find(std::string_view word) const {
        if (map_.empty()) return attribute_->findValue(word);
        auto it = map_.find(word);
        return it == map_.end() ? -1 : it->second;
    }

private:
    const Attribute* attribute_;
    std::unordered_map<std::string_view, int> map_;
};

std::optional<StreamError> readHeader(const std::string& fileName, StreamVariant variant, TableHeader& header) {
    const bool strict = variant == StreamVariant::Strict;
    std::string text;
    if (!loadFile(fileName, text)) return makeError(variant, "Unable to open file: " + fileName, 888);
    Cursor in(text);

    if (!in.findWord("**ATTRIBUTES")) return makeError(variant, noMarker("**ATTRIBUTES", fileName), 888);
    in.skipLine();

    std::vector<Attribute>& attributes = header.attributes;
    for (;;) {
        int sign = in.readChar();
        if (sign != '+' && sign != '-') {
            if (sign != -1) in.putBack();
            break;
        }
        Attribute a;
        a.active = sign == '+';
        std::string_view word = in.readWord();
        size_t colon = word.find(':');
        if (colon == std::string_view::npos)
            return makeError(variant, "Error: There is no ':' after attribute name '" + std::string(word) + "'.", 222);
        a.name.assign(word.substr(0, colon));
        a.name.append(word.substr(colon + 1));

        int c = in.readChar();
        if (c == '(') {
            std::string_view kind = in.readWord();
            if (kind == "continuous)") a.kind = AttributeKind::Continuous;
            else if (kind == "integer)") a.kind = AttributeKind::Integer;
            else if (strict) return StreamError{"Error: Bad attribute type.", 123};
        } else if (c == '[') {
            std::string_view list;
            if (!in.readList(strict ? kStrictListLimit : kLenientListLimit, list))
                return makeError(variant,
                                 "Error: There is no ']' at the end of possible values list at attribute '" + a.name +
                                     "'",
                                 2222);
            a.kind = AttributeKind::Qualitative;
            splitValues(list, a.values);
        } else if (strict) {
            return StreamError{"Error: Bad character after atribute '" + a.name + "'.\nExpected '(' or '['", 222};
        }
        in.skipLine();
        a.position = static_cast<int>(attributes.size());
        attributes.push_back(std::move(a));
    }

    for (std::string_view word = in.readWord(); word == "decision:"; word = in.readWord()) {
        std::string_view name = in.readWord();
        for (Attribute& a : attributes)
            if (a.name == name) {
                a.decision = true;
                break;
            }
        in.skipLine();
    }

    in.rewind();
    if (!in.findWord("**PREFERENCES")) return makeError(variant, noMarker("**PREFERENCES", fileName), 888);
    in.skipLine();

    const std::string notEnough = "Error: Not enough lines in '**PREFERENCES' section of file: " + fileName;
    // The first attribute of each name, found by lookup: a scan per line is quadratic in wide tables.
    std::unordered_map<std::string_view, Attribute*> byName;
    for (Attribute& a : attributes) byName.try_emplace(a.name, &a);
    for (size_t k = 0; k < attributes.size(); ++k) {
        std::string_view word = in.readWord();
        if (word.empty()) return makeError(variant, notEnough, 888);
        std::string name(word);
        if (size_t colon = name.find(':'); colon != std::string::npos) name.erase(colon, 1);
        if (auto found = byName.find(name); found != byName.end()) {
            Attribute& a = *found->second;
            std::string_view pref = in.readWord();
            if (pref.empty()) return makeError(variant, notEnough, 888);
            a.preference = pref == "gain"   ? Preference::Gain
                           : pref == "cost" ? Preference::Cost
                                            : Preference::NoPreference;
        }
        in.skipLine();
        attributes[k].position = static_cast<int>(k);
    }

    if (attributes.empty()) return makeError(variant, noAttributes(fileName), 777);
    return std::nullopt;
}

}  // namespace

std::optional<StreamError> readTableHeader(const std::string& fileName, StreamVariant variant, TableHeader& header) {
    header.attributes.clear();
    auto error = readHeader(fileName, variant, header);
    if (error) header.attributes.clear();  // a failed read leaves no half-read header behind
    return error;
}

std::optional<StreamError> readExampleList(const std::string& fileName, StreamVariant variant,
                                           const TableHeader& header, ExampleList& list) {
    list.examples.clear();
    list.header = &header;
    std::string text;
    if (!loadFile(fileName, text)) return makeError(variant, "Unable to open file: " + fileName, 777);
    const std::vector<Attribute>& attributes = header.attributes;
    if (attributes.empty()) return makeError(variant, noAttributes(fileName), 777);

    Cursor in(text);
    if (!in.findWord("**EXAMPLES")) return makeError(variant, noMarker("**EXAMPLES", fileName), 777);
    in.skipLine();

    std::vector<ValueIndex> indexes;
    indexes.reserve(attributes.size());
    for (const Attribute& a : attributes) indexes.emplace_back(a);

    auto fail = [&](std::string message) {
        list.examples.clear();
        return makeError(variant, std::move(message), 777);
    };

    // A "*" followed by another "*" or by the end of the file closes the examples part; before the
    // first example that means there is none.
    in.skipBlanks();
    if (in.atEnd()) return fail(noEnd(fileName));
    if (in.peek() == '*') {
        in.readChar();
        bool none = in.endMarkerFollows();
        in.putBack();
        if (none) return fail(noEnd(fileName));
    }

    for (;;) {
        Example e;
        e.position = static_cast<int>(list.examples.size());
        e.values.resize(attributes.size());
        for (size_t i = 0; i < attributes.size(); ++i) {
            const Attribute& a = attributes[i];
            in.skipBlanks();
            if (in.atEnd()) return fail(noEnd(fileName));
            // "?" is a token of its own, as the validating reader takes it: the cell is undefined and
            // the example inactive, keeping its position.
            double number = 0.0;
            bool ok;
            if (in.peek() == '?') {
                in.readChar();
                e.active = false;
                number = kUndefinedNumber;
                ok = true;
            } else {
                switch (a.kind) {
                    case AttributeKind::Integer:
                        ok = in.readInteger(number);
                        break;
                    case AttributeKind::Continuous:
                        ok = in.readNumber(number);
                        break;
                    default: {
                        std::string_view word = in.readWord();
                        int code = -1;
                        if (a.kind == AttributeKind::Qualitative) {
                            size_t comma = word.find(',');
                            if (comma == std::string_view::npos) {
                                code = indexes[i].find(word);
                            } else {
                                std::string w(word);
                                w.erase(comma, 1);
                                code = indexes[i].find(w);
                            }
                        }
                        ok = code >= 0;
                        number = code;
                        break;
                    }
                }
            }
            if (!ok)
                return fail("Error: Bad value of attribute '" + a.name + "' in example " +
                            std::to_string(list.examples.size() + 1) + " of file: " + fileName);
            e.values[i].number = number;
            int c = in.readChar();
            if (c != ',' && c != -1) in.putBack();
        }
        list.examples.push_back(std::move(e));
        int c = in.readChar();
        if (c == -1) return fail(noEnd(fileName));
        if (c == '*' && in.endMarkerFollows()) break;
        in.putBack();
    }
    return std::nullopt;
}

}  // namespace tessel
