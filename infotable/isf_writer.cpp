#include "infotable/isf_writer.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace tessel {

namespace {

bool put(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && !std::ferror(out);
}

void appendInt(std::string& s, long long v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, r.ptr);
}

bool readsBack(const char* first, const char* last, double v) {
    double back = 0.0;
    auto r = std::from_chars(first, last, back, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == last && back == v;
}

// A continuous value in fixed notation, independent of the process locale: "%f" (six decimals) when
// that reads back as the same number, otherwise the fewest further decimals that do, so a fold file
// holds the table's own values.
void appendContinuous(std::string& s, double v) {
    // The largest finite double has 309 integer digits; the smallest needs 1074 decimals.
    char buf[1500];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (readsBack(buf, r.ptr, v)) {
        s.append(buf, r.ptr);
        return;
    }
    // The shortest exact form d.ddd...e±x tells how many decimals are needed: its digits minus one
    // minus the exponent.
    char shortest[64];
    auto q = std::to_chars(shortest, shortest + sizeof shortest, v, std::chars_format::scientific);
    std::string_view text(shortest, static_cast<size_t>(q.ptr - shortest));
    const size_t e = text.find('e');
    if (e == std::string_view::npos) {  // not a finite number: no more digits help
        s.append(buf, r.ptr);
        return;
    }
    int digits = 0;
    for (size_t i = 0; i < e; ++i) digits += text[i] >= '0' && text[i] <= '9';
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), exponent);
    for (int decimals = std::max(7, digits - 1 - exponent); decimals <= 1100; ++decimals) {
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
        if (r.ec == std::errc() && readsBack(buf, r.ptr, v)) break;
    }
    s.append(buf, r.ptr);
}

// One example line: every value followed by a blank, then the line break.
void appendExample(std::string& s, const Example& e, const std::vector<Attribute>& attributes) {
    for (size_t i = 0; i < attributes.size(); ++i) {
        const Attribute& a = attributes[i];
        if (i >= e.values.size()) {
            s += "? ";  // no cell at all: written as undefined rather than made up
            continue;
        }
        const ExampleValue& v = e.values[i];
        if (isUndefinedCell(e, i)) {
            s += "? ";  // "?" stays "?": the example stays inactive in the fold's table
            continue;
        }
        switch (a.kind) {
            case AttributeKind::Integer:
                appendInt(s, v.code);
                break;
            case AttributeKind::Continuous:
                appendContinuous(s, v.number);
                break;
            case AttributeKind::Qualitative:
                // A code outside the list cannot name a value; "?" keeps the line readable.
                if (v.code >= 0 && v.code < a.valueCount()) s += a.values[static_cast<size_t>(v.code)];
                else s += '?';
                break;
            case AttributeKind::Unknown:
                s += '?';
                break;
        }
        s += ' ';
    }
    s += '\n';
}

}  // namespace

bool writeIsfHeader(std::FILE* out, const std::vector<Attribute>& attributes) {
    std::string s = "**ATTRIBUTES\n";
    for (const Attribute& a : attributes) {
        s += a.active ? "+ " : "- ";
        s += a.name;
        s += ": ";
        switch (a.kind) {
            case AttributeKind::Integer:
                s += "(integer)\n";
                break;
            case AttributeKind::Continuous:
                s += "(continuous)\n";
                break;
            case AttributeKind::Qualitative:
                s += '[';
                for (size_t i = 0; i < a.values.size(); ++i) {
                    if (i) s += ", ";
                    s += a.values[i];
                }
                s += "]\n";
                break;
            case AttributeKind::Unknown:
                s += '\n';
                break;
        }
    }
    const Attribute* decision = nullptr;
    for (const Attribute& a : attributes)
        if (a.decision && a.active) decision = &a;
    if (!decision && !attributes.empty()) decision = &attributes.front();
    s += "decision: ";
    if (decision) s += decision->name;
    s += "\n\n**PREFERENCES\n";
    for (const Attribute& a : attributes) {
        s += a.name;
        s += ": ";
        // An unset direction has no keyword; "none" keeps the file readable.
        s += a.preference == Preference::Cost ? "cost\n" : a.preference == Preference::Gain ? "gain\n" : "none\n";
    }
    s += '\n';
    return put(out, s);
}

bool writeIsfFoldExamples(std::FILE* learning, std::FILE* testing, const std::vector<Example>& examples,
                          const std::vector<Attribute>& attributes, const std::vector<int>& folds, int key) {
    if (folds.size() < examples.size()) return false;
    if (!put(learning, "**EXAMPLES\n") || !put(testing, "**EXAMPLES\n")) return false;
    std::string line;
    for (size_t i = 0; i < examples.size(); ++i) {
        line.clear();
        appendExample(line, examples[i], attributes);
        if (!put(folds[i] == key ? testing : learning, line)) return false;
    }
    return put(learning, "\n") && put(testing, "\n");
}

bool writeIsfEnd(std::FILE* out) {
    // Flushing here lets a full disk show up as a failure of the last write rather than be lost.
    return put(out, "**END\n") && std::fflush(out) == 0 && !std::ferror(out);
}

}  // namespace tessel
