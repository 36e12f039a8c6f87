// Replacing attribute values by interval representatives, and writing the discretised table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/dsc/dsc_reader.h"
#include "infotable/stream_reader.h"

namespace tessel::discretisator {

using dsc::DiscretisationEntry;
using dsc::DiscretisationTable;
using dsc::Interval;

// The shortest form of a number: six significant digits (three-digit exponent) when that reads
// back as the same double, else the fewest further digits that do. A whole number of an integer
// attribute is written as a plain integer.
std::string formatNumber(double value, bool integerAttribute);

// The first entry whose name equals the attribute's name without regard to letter case, or null.
const DiscretisationEntry* findEntry(const DiscretisationTable& dsc, std::string_view attributeName);

// An interval prepared for one attribute: numeric bounds, or value positions for a qualitative one.
struct Representative {
    double low = 0;
    double high = 0;
    const Interval* interval = nullptr;
};

// How the values of one attribute are written.
struct AttributeMapping {
    const Attribute* attribute = nullptr;
    std::vector<Representative> intervals;  // empty: values written as they are
    // The value text for a cell of this attribute.
    std::string write(double value) const;
};

// Prepares the mappings of every attribute. A qualitative bound that is not a value of its
// attribute gives the message to report.
std::optional<std::string> prepareMappings(const TableHeader& header, const DiscretisationTable& dsc,
                                           std::vector<AttributeMapping>& mappings);

// An attribute whose kind or preference no declaration gave, with the message to report.
std::optional<std::string> checkDeclarations(const TableHeader& header, const std::string& isfName);

// The whole discretised table as ISF text (no line break after "**END").
std::string discretisedTable(const TableHeader& header, const ExampleList& examples,
                             const std::vector<AttributeMapping>& mappings);

}  // namespace tessel::discretisator
