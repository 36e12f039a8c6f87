#include "infotable/isf_writer.h"

#include "infotable/numbers.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tessel {

namespace {

bool put(std::FILE* out, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && !std::ferror(out);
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
                appendInteger(s, v.code);
                break;
            case AttributeKind::Continuous:
                s += formatFixedExact(v.number);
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

std::string isfHeaderText(const std::vector<Attribute>& attributes) {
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
    return s;
}

std::string isfExampleRowsText(const std::vector<std::vector<std::string>>& rows) {
    std::string text = "**EXAMPLES\n";
    for (const auto& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c) text += ' ';
            text += row[c];
        }
        text += '\n';
    }
    return text + "**END\n";
}

bool writeIsfHeader(std::FILE* out, const std::vector<Attribute>& attributes) { return put(out, isfHeaderText(attributes)); }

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
