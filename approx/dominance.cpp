#include "approx/dominance.h"

#include <algorithm>
#include <numeric>

namespace tessel {

bool dominates(const Example& x, const Example& y, const std::vector<Attribute>& attributes) {
    bool compared = false;
    for (const Attribute& a : attributes) {
        if (!a.isCondition()) continue;
        const ExampleValue& xv = x.values[static_cast<size_t>(a.position)];
        const ExampleValue& yv = y.values[static_cast<size_t>(a.position)];
        switch (a.preference) {
            case Preference::Gain:
                if (xv.number < yv.number) return false;
                break;
            case Preference::Cost:
                if (xv.number > yv.number) return false;
                break;
            case Preference::NoPreference:
                if (a.kind == AttributeKind::Continuous ? xv.number != yv.number : xv.code != yv.code) return false;
                break;
            case Preference::Unset:
                break;
        }
        compared = true;
    }
    return compared;
}

namespace {

void andInto(std::span<uint64_t> row, std::span<const uint64_t> with, size_t words) {
    for (size_t w = 0; w < words; ++w) row[w] &= with[w];
}

// Narrows the rows of one direction for an ordered criterion. `order` lists the active examples from
// the best value to the worst (for this direction); each row is ANDed with the set of examples seen
// so far, ties included.
void narrowOrdered(BitMatrix& rows, const std::vector<int>& order, const std::vector<double>& key, size_t words) {
    BitWords seen(rows.wordsPerRow(), 0);
    size_t i = 0;
    while (i < order.size()) {
        size_t end = i;
        while (end < order.size() && key[static_cast<size_t>(order[end])] == key[static_cast<size_t>(order[i])]) {
            setBit(seen, static_cast<size_t>(order[end]));
            ++end;
        }
        for (size_t k = i; k < end; ++k) andInto(rows.row(static_cast<size_t>(order[k])), seen, words);
        i = end;
    }
}

}  // namespace

DominanceRelation buildDominance(const InformationTable& table) {
    DominanceRelation rel;
    const size_t n = table.examples.size();
    rel.exampleCount = static_cast<int>(n);
    rel.active.assign(wordsFor(n), 0);
    rel.dominating = BitMatrix(n, n);
    rel.dominated = BitMatrix(n, n);

    std::vector<int> activeList;
    for (const Example& e : table.examples)
        if (e.active) {
            setBit(rel.active, static_cast<size_t>(e.position));
            activeList.push_back(e.position);
        }

    bool anyCondition = std::any_of(table.attributes.begin(), table.attributes.end(),
                                    [](const Attribute& a) { return a.isCondition(); });
    // With nothing to compare no example dominates another, not even itself.
    if (!anyCondition || activeList.empty()) return rel;

    // Only the words up to the last active example can hold bits.
    const size_t words = wordsFor(static_cast<size_t>(activeList.back()) + 1);
    for (int p : activeList) {
        std::copy(rel.active.begin(), rel.active.end(), rel.dominating.row(static_cast<size_t>(p)).begin());
        std::copy(rel.active.begin(), rel.active.end(), rel.dominated.row(static_cast<size_t>(p)).begin());
    }

    std::vector<double> key(n, 0.0);
    std::vector<int> order(activeList);
    BitWords group(rel.active.size(), 0);
    for (const Attribute& a : table.attributes) {
        if (!a.isCondition()) continue;
        const size_t q = static_cast<size_t>(a.position);
        const bool byCode = a.preference == Preference::NoPreference && a.kind != AttributeKind::Continuous;
        for (int p : activeList) {
            const ExampleValue& v = table.examples[static_cast<size_t>(p)].values[q];
            key[static_cast<size_t>(p)] = byCode ? static_cast<double>(v.code) : v.number;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int x, int y) { return key[static_cast<size_t>(x)] < key[static_cast<size_t>(y)]; });

        switch (a.preference) {
            case Preference::Gain:
            case Preference::Cost: {
                // Ascending order: walking it forwards collects the examples with a value at most
                // the current one, backwards those with a value at least the current one.
                std::vector<int> descending(order.rbegin(), order.rend());
                const bool gain = a.preference == Preference::Gain;
                narrowOrdered(rel.dominating, gain ? descending : order, key, words);
                narrowOrdered(rel.dominated, gain ? order : descending, key, words);
                break;
            }
            case Preference::NoPreference: {
                // Equality classes: both cones keep only the examples with the same value.
                size_t i = 0;
                while (i < order.size()) {
                    size_t end = i;
                    while (end < order.size() &&
                           key[static_cast<size_t>(order[end])] == key[static_cast<size_t>(order[i])])
                        setBit(group, static_cast<size_t>(order[end++]));
                    for (size_t k = i; k < end; ++k) {
                        andInto(rel.dominating.row(static_cast<size_t>(order[k])), group, words);
                        andInto(rel.dominated.row(static_cast<size_t>(order[k])), group, words);
                    }
                    for (size_t k = i; k < end; ++k) clearBit(group, static_cast<size_t>(order[k]));
                    i = end;
                }
                break;
            }
            case Preference::Unset:
                break;
        }
    }
    return rel;
}

}  // namespace tessel
