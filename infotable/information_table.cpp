/*
 * Keeps the table's bookkeeping: each append sets the new item's position, counts cover only
 * active rows and columns, and class count and class code both go through the decision lookup.
 */
#include "infotable/information_table.h"

#include <algorithm>

namespace tessel {

int Attribute::findValue(std::string_view text) const {
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] == text) return static_cast<int>(i);
    return -1;
}

Attribute& InformationTable::addAttribute() {
    Attribute& a = attributes.emplace_back();
    // The position equals the index in attributes, which Example::values uses to find a cell; the
    // returned reference may dangle after the next append.
    a.position = static_cast<int>(attributes.size()) - 1;
    return a;
}

Example& InformationTable::addExample() {
    Example& e = examples.emplace_back();
    e.position = static_cast<int>(examples.size()) - 1;
    // Cells are sized to the attributes present now; attributes added later leave earlier examples
    // with fewer cells.
    e.values.resize(attributes.size());
    return e;
}

int InformationTable::activeAttributeCount() const {
    return static_cast<int>(std::count_if(attributes.begin(), attributes.end(), [](const Attribute& a) { return a.active; }));
}

int InformationTable::activeExampleCount() const {
    return static_cast<int>(std::count_if(examples.begin(), examples.end(), [](const Example& e) { return e.active; }));
}

const Attribute* InformationTable::decisionAttribute() const {
    // An inactive decision attribute is skipped, so a table whose only decision is inactive has
    // zero classes.
    for (const Attribute& a : attributes)
        if (a.decision && a.active) return &a;
    return nullptr;
}

int InformationTable::classCount() const {
    const Attribute* d = decisionAttribute();
    return d ? d->valueCount() : 0;
}

int InformationTable::classOf(const Example& e) const {
    const Attribute* d = decisionAttribute();
    // With no decision attribute every example is in class 0.
    return d ? e.values[static_cast<size_t>(d->position)].code : 0;
}

}  // namespace tessel
