// Builds small information tables in memory for the tests, as the reader would store them.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "infotable/information_table.h"
#include "infotable/numbers.h"

namespace tessel::test {

// One column's declaration for makeTable. The defaults make an active, integer, gain condition
// attribute, and values is copied to the attribute unchanged, where findValue later looks up
// qualitative cells.
struct AttributeSpec {
    std::string name;
    AttributeKind kind = AttributeKind::Integer;
    Preference preference = Preference::Gain;
    std::vector<std::string> values;  // qualitative values
    bool active = true;
    bool decision = false;
};

// Each helper fills only the first four fields, so active stays true and decision false. gain
// always uses integers, cost defaults to continuous and none defaults to integer.
inline AttributeSpec gain(std::string name) { return {std::move(name), AttributeKind::Integer, Preference::Gain, {}}; }
inline AttributeSpec cost(std::string name, AttributeKind kind = AttributeKind::Continuous) {
    return {std::move(name), kind, Preference::Cost, {}};
}
inline AttributeSpec none(std::string name, AttributeKind kind = AttributeKind::Integer) {
    return {std::move(name), kind, Preference::NoPreference, {}};
}
// The decision column is always named CLASS. It is qualitative, gain-ordered and active, with its
// classes in the order given.
inline AttributeSpec decision(std::vector<std::string> classes) {
    return {"CLASS", AttributeKind::Qualitative, Preference::Gain, std::move(classes), true, true};
}

// Rows hold one text per attribute: a number, a qualitative value, or "?".
inline InformationTable makeTable(const std::vector<AttributeSpec>& specs,
                                  const std::vector<std::vector<std::string>>& rows) {
    // Attributes are added in spec order, so text q of each row belongs to specs[q]. Each example
    // must already hold one value per attribute for e.values[q] to be valid. A short row leaves
    // its last values as addExample made them, and a long row's extra texts are ignored.
    InformationTable t;
    for (const AttributeSpec& s : specs) {
        Attribute& a = t.addAttribute();
        a.name = s.name;
        a.kind = s.kind;
        a.preference = s.preference;
        a.values = s.values;
        a.active = s.active;
        a.decision = s.decision;
    }
    for (const auto& row : rows) {
        Example& e = t.addExample();
        for (size_t q = 0; q < specs.size() && q < row.size(); ++q) {
            ExampleValue& v = e.values[q];
            const Attribute& a = t.attributes[q];
            // A "?" stores kUndefinedNumber and switches off the whole example, not just the cell.
            if (row[q] == "?") {
                v.number = kUndefinedNumber;
                e.active = false;
            } else if (a.kind == AttributeKind::Qualitative) {
                // A qualitative cell stores the code findValue returns, and its number is that
                // same code.
                v.code = a.findValue(row[q]);
                v.number = v.code;
            } else if (a.kind == AttributeKind::Integer) {
                // atoi reads only the leading whole number, so "3.7" becomes 3 and non-numeric
                // text becomes 0.
                v.code = std::atoi(row[q].c_str());
                v.number = v.code;
            } else {
                // A continuous cell sets only the number and leaves code as it was.
                v.number = leadingDecimalOrZero(row[q]);
            }
        }
    }
    return t;
}

}  // namespace tessel::test
