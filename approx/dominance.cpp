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

// One condition criterion, its active examples sorted ascending by the compared key and cut into
// groups of equal keys.
struct CriterionOrder {
    Preference preference = Preference::Gain;
    std::vector<int> order;       // positions, ascending key
    std::vector<size_t> groupEnd;  // end index (into order) of each group of equal keys
};

// Rows are narrowed one band of columns at a time, so that the band of every row stays in cache
// while all criteria pass over it.
constexpr size_t kBandWords = 8;

// Narrows the band [w0, w0 + bw) of every row in `rows` by one criterion. `atLeast` selects the
// examples at least as good on the criterion (D+), otherwise those at most as good (D-).
void narrowBand(BitMatrix& rows, const CriterionOrder& c, bool atLeast, size_t w0, size_t bw) {
    uint64_t seen[kBandWords] = {};
    const size_t lo = w0 * 64, hi = (w0 + bw) * 64;
    auto addToSeen = [&](int p) {
        size_t u = static_cast<size_t>(p);
        if (u >= lo && u < hi) seen[(u >> 6) - w0] |= uint64_t{1} << (u & 63);
    };
    auto narrow = [&](int p) {
        uint64_t* row = rows.row(static_cast<size_t>(p)).data() + w0;
        for (size_t w = 0; w < bw; ++w) row[w] &= seen[w];
    };
    const size_t groups = c.groupEnd.size();
    if (c.preference == Preference::NoPreference) {
        // Equality classes: keep only the examples with the same key.
        size_t begin = 0;
        for (size_t g = 0; g < groups; ++g) {
            const size_t end = c.groupEnd[g];
            for (size_t k = begin; k < end; ++k) addToSeen(c.order[k]);
            for (size_t k = begin; k < end; ++k) narrow(c.order[k]);
            std::fill(seen, seen + bw, 0);
            begin = end;
        }
        return;
    }
    // Walking the ascending order forwards collects the examples with a key at most the current
    // one, backwards those with a key at least the current one. Gain wants the larger keys for D+.
    const bool forwards = (c.preference == Preference::Gain) != atLeast;
    for (size_t i = 0; i < groups; ++i) {
        const size_t g = forwards ? i : groups - 1 - i;
        const size_t begin = g == 0 ? 0 : c.groupEnd[g - 1], end = c.groupEnd[g];
        for (size_t k = begin; k < end; ++k) addToSeen(c.order[k]);
        for (size_t k = begin; k < end; ++k) narrow(c.order[k]);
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

    // Sort once per criterion; the Unset preference of an unchecked table compares nothing.
    std::vector<CriterionOrder> criteria;
    bool anyCondition = false;
    std::vector<double> key(n, 0.0);
    for (const Attribute& a : table.attributes) {
        if (!a.isCondition()) continue;
        anyCondition = true;
        if (a.preference == Preference::Unset) continue;
        const size_t q = static_cast<size_t>(a.position);
        const bool byCode = a.preference == Preference::NoPreference && a.kind != AttributeKind::Continuous;
        for (int p : activeList) {
            const ExampleValue& v = table.examples[static_cast<size_t>(p)].values[q];
            key[static_cast<size_t>(p)] = byCode ? static_cast<double>(v.code) : v.number;
        }
        CriterionOrder c;
        c.preference = a.preference;
        c.order = activeList;
        std::stable_sort(c.order.begin(), c.order.end(),
                         [&](int x, int y) { return key[static_cast<size_t>(x)] < key[static_cast<size_t>(y)]; });
        for (size_t i = 1; i <= c.order.size(); ++i)
            if (i == c.order.size() ||
                key[static_cast<size_t>(c.order[i])] != key[static_cast<size_t>(c.order[i - 1])])
                c.groupEnd.push_back(i);
        criteria.push_back(std::move(c));
    }
    // With nothing to compare no example dominates another, not even itself.
    if (!anyCondition || activeList.empty()) return rel;

    // Only the words up to the last active example can hold bits.
    const size_t words = wordsFor(static_cast<size_t>(activeList.back()) + 1);
    for (int p : activeList) {
        std::copy(rel.active.begin(), rel.active.end(), rel.dominating.row(static_cast<size_t>(p)).begin());
        std::copy(rel.active.begin(), rel.active.end(), rel.dominated.row(static_cast<size_t>(p)).begin());
    }
    for (size_t w0 = 0; w0 < words; w0 += kBandWords) {
        const size_t bw = std::min(kBandWords, words - w0);
        for (const CriterionOrder& c : criteria) narrowBand(rel.dominating, c, true, w0, bw);
        for (const CriterionOrder& c : criteria) narrowBand(rel.dominated, c, false, w0, bw);
    }
    return rel;
}

}  // namespace tessel
