/*
 * Replaces each attribute value by the label or middle of the DSC interval that holds it, and
 * writes the result as ISF text. findEntry matches attribute names to DSC entries. prepareMappings
 * builds one AttributeMapping per header attribute, in header order, with each mapping holding
 * pointers into the header and the DSC table, so both must outlive the mappings. discretisedTable
 * then writes value i of each example through mapping i.
 */
#include "discretisator/discretise.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "infotable/format.h"
#include "infotable/isf_writer.h"
#include "infotable/numbers.h"

namespace tessel::discretisator {

std::string formatNumber(double value, bool integerAttribute) {
    // isfinite keeps infinities and NaN away from the integer branch. An integer attribute's 15.0
    // becomes "15", and its 0.5 falls through to formatExact.
    if (integerAttribute && std::isfinite(value) && value == std::trunc(value)) {
        return formatFixed(value + 0.0, 0);  // + 0.0: no "-0"
    }
    return formatExact(value);
}

const DiscretisationEntry* findEntry(const DiscretisationTable& dsc, std::string_view attributeName) {
    for (const DiscretisationEntry& entry : dsc.entries) {
        // Lengths are compared first. The cast to unsigned char keeps tolower defined for bytes
        // above 127.
        if (entry.name.size() != attributeName.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < entry.name.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(entry.name[i])) ==
                   std::tolower(static_cast<unsigned char>(attributeName[i]));
        // Only the first match counts, so a later entry with the same name is never used.
        if (same) return &entry;
    }
    return nullptr;
}

std::string AttributeMapping::write(double value) const {
    const Attribute& a = *attribute;
    const bool qualitative = a.kind == AttributeKind::Qualitative;
    for (const Representative& r : intervals) {
        // Intervals are tried in DSC order and are closed at both ends, so a shared bound goes to
        // the earlier one. For example, 10 with "0 10 low" and "10 20" is written "low".
        if (!(r.low <= value && value <= r.high)) continue;
        if (r.interval->hasLabel) return r.interval->label;
        // The middle position is the integer sum halved. For red (0) to green (1), this gives 1 /
        // 2 = 0, so both red and green are written "red".
        if (qualitative) return a.valueName(static_cast<int>(r.low + r.high) / 2);
        // Worked examples: weight 0..1 gives 0.5, weight 1..9 gives 5, and Size 10..20 gives 15.
        return formatNumber((r.low + r.high) / 2, a.kind == AttributeKind::Integer);
    }
    if (qualitative) {
        // Outside every interval, a qualitative cell is written by its value name when its code is
        // in range.
        const int code = static_cast<int>(value);
        if (code >= 0 && code < a.valueCount()) return a.valueName(code);
    }
    return formatNumber(value, a.kind == AttributeKind::Integer);
}

std::optional<std::string> prepareMappings(const TableHeader& header, const DiscretisationTable& dsc,
                                           std::vector<AttributeMapping>& mappings) {
    mappings.clear();
    for (const Attribute& a : header.attributes) {
        // A mapping is added even with no entry, so that mapping i stays aligned with value i of
        // each example.
        AttributeMapping& m = mappings.emplace_back();
        m.attribute = &a;
        const DiscretisationEntry* entry = findEntry(dsc, a.name);
        if (!entry) continue;
        for (const Interval& interval : entry->intervals) {
            Representative r;
            r.interval = &interval;
            if (a.kind == AttributeKind::Qualitative) {
                // Matching here keeps letter case, so "RED" is refused for a value "red".
                for (const std::string* bound : {&interval.low, &interval.high})
                    if (!a.hasValue(*bound))
                        return "Bound '" + *bound + "' is not a value of attribute '" + a.name + "'";
                r.low = a.findValue(interval.low);
                r.high = a.findValue(interval.high);
            } else {
                // Numeric bounds use only their leading decimal text. A bound with none, such as
                // "abc", becomes 0.
                r.low = leadingDecimalOrZero(interval.low);
                r.high = leadingDecimalOrZero(interval.high);
            }
            m.intervals.push_back(r);
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkDeclarations(const TableHeader& header, const std::string& isfName) {
    for (const Attribute& a : header.attributes)
        if (a.kind == AttributeKind::Unknown || a.preference == Preference::Unset)
            return "Attribute '" + a.name + "' is not fully declared in file: " + isfName;
    return std::nullopt;
}

std::string discretisedTable(const TableHeader& header, const ExampleList& examples,
                             const std::vector<AttributeMapping>& mappings) {
    std::string out = isfHeaderText(header.attributes);
    out += "**EXAMPLES\n";
    for (const Example& e : examples.examples) {
        // The loop stops at the shorter of the mappings and the example's values.
        for (size_t i = 0; i < mappings.size() && i < e.values.size(); ++i) {
            // "?" stays "?": the example stays inactive in the written table.
            out += isUndefinedCell(e, i) ? std::string("?") : mappings[i].write(e.values[i].number);
            // Every cell, including the last, is followed by a space.
            out += ' ';
        }
        out += '\n';
    }
    // A blank line comes before "**END", and no line break follows it.
    out += "\n**END";
    return out;
}

}  // namespace tessel::discretisator
