#include "formats/rls/rls_conditions.h"

#include "infotable/numbers.h"

namespace tessel::rls {

std::optional<PlacedCondition> placeCondition(const WrittenCondition& written, const std::vector<Attribute>& attributes,
                                              bool nameIgnoringCase) {
    for (size_t position = 0; position < attributes.size(); ++position) {
        const Attribute& a = attributes[position];
        if (nameIgnoringCase ? !equalIgnoringCase(a.name, written.attribute) : a.name != written.attribute) continue;
        PlacedCondition placed;
        placed.attribute = static_cast<int>(position);
        if (a.kind == AttributeKind::Qualitative) {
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

}  // namespace tessel::rls
