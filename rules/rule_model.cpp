#include "rules/rule_model.h"

#include <algorithm>

namespace tessel {

const char* relationText(Relation relation) {
    switch (relation) {
        case Relation::AtLeast: return " >= ";
        case Relation::AtMost: return " <= ";
        case Relation::Equal: return " = ";
    }
    return " = ";
}

Relation relationFor(Preference preference, Relation direction) {
    switch (preference) {
        case Preference::Gain: return direction;
        case Preference::Cost:
            return direction == Relation::AtLeast ? Relation::AtMost
                   : direction == Relation::AtMost ? Relation::AtLeast
                                                   : Relation::Equal;
        default: return Relation::Equal;
    }
}

std::vector<int> DecisionRule::negativeSupport() const {
    std::vector<int> sortedPositive(positive);
    std::sort(sortedPositive.begin(), sortedPositive.end());
    std::vector<int> out;
    for (int p : covered)
        if (!std::binary_search(sortedPositive.begin(), sortedPositive.end(), p)) out.push_back(p);
    return out;
}

}  // namespace tessel
