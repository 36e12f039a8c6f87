// The in-memory information table: attributes (criteria and plain attributes, one of them the
// decision) and examples with one value per attribute.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "infotable/domain.h"

namespace tessel {

// What an undefined cell ("?") holds: the largest finite double.
inline constexpr double kUndefinedNumber = std::numeric_limits<double>::max();

// One cell: the number is used for order comparisons, the code for equality of
// integer and qualitative values.
struct ExampleValue {
    double number = 0.0;
    int32_t code = 0;
};

struct Attribute {
    bool active = true;
    bool decision = false;
    AttributeKind kind = AttributeKind::Unknown;
    std::string name;
    int position = 0;
    std::vector<std::string> values;  // qualitative values in declaration order; the index is the code
    Preference preference = Preference::Unset;

    // Position of the first value equal to text (exact comparison), or -1.
    int findValue(std::string_view text) const;
    bool hasValue(std::string_view text) const { return findValue(text) >= 0; }
    const std::string& valueName(int code) const { return values.at(static_cast<size_t>(code)); }
    int valueCount() const { return static_cast<int>(values.size()); }
    // A condition attribute takes part in dominance: active and not marked decision.
    bool isCondition() const { return active && !decision; }
};

struct Example {
    bool active = true;
    int position = 0;
    std::vector<ExampleValue> values;  // one per attribute, indexed by the attribute's position
};

// A cell the file gave as "?": only "?" makes an example inactive, and it leaves kUndefinedNumber in
// its cell (the active mark tells it from a value that large written out).
inline bool isUndefinedCell(const Example& e, size_t attribute) {
    return attribute < e.values.size() && !e.active && e.values[attribute].number == kUndefinedNumber;
}

class InformationTable {
public:
    std::vector<Attribute> attributes;
    std::vector<Example> examples;

    // Appends a fresh attribute (active, kind Unknown, preference Unset) at the next position.
    Attribute& addAttribute();
    // Appends a fresh active example with one zero cell per attribute.
    Example& addExample();

    int attributeCount() const { return static_cast<int>(attributes.size()); }
    int activeAttributeCount() const;
    int exampleCount() const { return static_cast<int>(examples.size()); }
    int activeExampleCount() const;

    // The first attribute that is both decision and active, or nullptr.
    const Attribute* decisionAttribute() const;
    // Number of declared decision classes (values of the decision attribute), 0 without one.
    int classCount() const;
    // Class code (0-based, worst first) of an example.
    int classOf(const Example& e) const;
};

}  // namespace tessel
