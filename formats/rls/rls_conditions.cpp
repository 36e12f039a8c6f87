/*
 * Turns conditions written with attribute names and value text into positions in an attribute
 * list. placeCondition takes the first attribute whose name matches, exactly or ignoring case. It
 * encodes the value as the index of a matching qualitative value, or as the leading decimal of the
 * text. placeRule places the conclusion first and then each premise condition.
 */
#include "formats/rls/rls_conditions.h"

#include "infotable/numbers.h"

namespace tessel::rls {

std::optional<PlacedCondition> placeCondition(const WrittenCondition& written, const std::vector<Attribute>& attributes,
                                              NameMatch names) {
    for (size_t position = 0; position < attributes.size(); ++position) {
        const Attribute& a = attributes[position];
        if (names == NameMatch::IgnoringCase ? !equalIgnoringCase(a.name, written.attribute)
                                             : a.name != written.attribute)
            continue;
        PlacedCondition placed;
        placed.attribute = static_cast<int>(position);
        placed.relation = written.relation;
        if (a.kind == AttributeKind::Qualitative) {
            // -1 when no listed value matches; values are compared ignoring case whatever names is
            // set to.
            placed.value = -1;
            for (size_t k = 0; k < a.values.size(); ++k) {
                if (equalIgnoringCase(a.values[k], written.value)) {
                    placed.value = static_cast<double>(k);
                    break;
                }
            }
        } else {
            placed.value = leadingDecimalOrZero(written.value);
        }
        return placed;
    }
    return std::nullopt;
}

bool placeRule(const WrittenRule& written, const std::vector<Attribute>& attributes, NameMatch names,
               std::vector<PlacedCondition>& conditions) {
    const std::optional<PlacedCondition> conclusion = placeCondition(written.conclusion, attributes, names);
    if (!conclusion) return false;
    conditions.reserve(conditions.size() + written.premise.size() + 1);
    conditions.push_back(*conclusion);
    // A premise naming no attribute is dropped silently, while an unplaced conclusion fails the
    // whole rule and leaves conditions as it was.
    for (const WrittenCondition& c : written.premise)
        if (std::optional<PlacedCondition> placed = placeCondition(c, attributes, names)) conditions.push_back(*placed);
    return true;
}

}  // namespace tessel::rls
