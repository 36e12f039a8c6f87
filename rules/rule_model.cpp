/*
 * Computes a rule's negative support: the covered examples absent from the positive support, kept
 * in covered order by searching a sorted copy of positive.
 */
#include "rules/rule_model.h"

#include <algorithm>

namespace tessel {

std::vector<int> DecisionRule::negativeSupport() const {
    // The member stays in its written order; only this copy is sorted so that binary_search can be
    // used.
    std::vector<int> sortedPositive(positive);
    std::sort(sortedPositive.begin(), sortedPositive.end());
    std::vector<int> out;
    for (int p : covered)
        if (!std::binary_search(sortedPositive.begin(), sortedPositive.end(), p)) out.push_back(p);
    return out;
}

}  // namespace tessel
