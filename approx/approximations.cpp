#include "approx/approximations.h"

namespace tessel {

std::vector<DecisionUnion> buildUnions(const InformationTable& table) {
    const int K = table.classCount();
    const Attribute* decision = table.decisionAttribute();
    const Preference preference = decision ? decision->preference : Preference::Gain;
    const size_t words = wordsFor(table.examples.size());
    std::vector<DecisionUnion> unions;
    if (K < 2) return unions;

    // One pass over the examples for the class sets, then prefix and suffix unions of those.
    std::vector<BitWords> classes(static_cast<size_t>(K), BitWords(words, 0));
    for (const Example& e : table.examples) {
        if (!e.active) continue;
        int c = table.classOf(e);
        if (c >= 0 && c < K) setBit(classes[static_cast<size_t>(c)], static_cast<size_t>(e.position));
    }
    unions.reserve(static_cast<size_t>(2 * K - 2));
    BitWords acc(words, 0);
    for (int t = 1; t <= K - 1; ++t) {
        for (size_t w = 0; w < words; ++w) acc[w] |= classes[static_cast<size_t>(t - 1)][w];
        unions.push_back({t, UnionKind::Downward, preference, acc, popcount(acc)});
    }
    std::vector<DecisionUnion> upward;
    std::fill(acc.begin(), acc.end(), 0);
    for (int t = K; t >= 2; --t) {
        for (size_t w = 0; w < words; ++w) acc[w] |= classes[static_cast<size_t>(t - 1)][w];
        upward.push_back({t, UnionKind::Upward, preference, acc, popcount(acc)});
    }
    unions.insert(unions.end(), upward.rbegin(), upward.rend());
    return unions;
}

std::vector<UnionApproximation> computeLowerApproximations(const DominanceRelation& relation,
                                                           const std::vector<DecisionUnion>& unions, double level) {
    std::vector<UnionApproximation> result;
    result.reserve(unions.size());
    for (const DecisionUnion& u : unions) {
        UnionApproximation a;
        a.classIndex = u.classNumber - 1;
        a.lower.assign(u.members.size(), 0);
        // "At least" unions are judged on D+ and "at most" unions on D- of the decision's order.
        bool upward = u.kind == UnionKind::Upward;
        if (u.preference == Preference::Cost) upward = !upward;
        const BitMatrix& cones = upward ? relation.dominating : relation.dominated;
        forEachBit(u.members, [&](int x) {
            std::span<const uint64_t> cone = cones.row(static_cast<size_t>(x));
            int n = popcount(cone);
            if (n == 0) return;  // only when no attribute could be compared
            int m = popcountAnd(cone, u.members);
            if (static_cast<double>(m) / static_cast<double>(n) >= level) {
                setBit(a.lower, static_cast<size_t>(x));
                ++a.lowerCount;
            }
        });
        result.push_back(std::move(a));
    }
    return result;
}

void computeUpperApproximations(const DominanceRelation& relation, std::vector<UnionApproximation>& approximations) {
    const size_t half = approximations.size() / 2;  // K - 1
    for (size_t i = 0; i < approximations.size(); ++i) {
        // The complementary union sits half a list away.
        const UnionApproximation& other = approximations[i < half ? i + half : i - half];
        UnionApproximation& a = approximations[i];
        a.upper.assign(relation.active.size(), 0);
        for (size_t w = 0; w < a.upper.size(); ++w) a.upper[w] = relation.active[w] & ~other.lower[w];
        a.upperCount = popcount(a.upper);
    }
}

void computeBoundaries(std::vector<UnionApproximation>& approximations) {
    for (UnionApproximation& a : approximations) {
        a.boundary.assign(a.upper.size(), 0);
        for (size_t w = 0; w < a.upper.size(); ++w) a.boundary[w] = a.upper[w] & ~a.lower[w];
        a.boundaryCount = popcount(a.boundary);
    }
}

std::vector<UnionApproximation> computeApproximations(const DominanceRelation& relation,
                                                      const std::vector<DecisionUnion>& unions, double level) {
    std::vector<UnionApproximation> result = computeLowerApproximations(relation, unions, level);
    computeUpperApproximations(relation, result);
    computeBoundaries(result);
    return result;
}

std::optional<double> accuracy(const UnionApproximation& approximation) {
    if (approximation.upperCount == 0) return std::nullopt;
    return static_cast<double>(approximation.lowerCount) / static_cast<double>(approximation.upperCount);
}

double qualityOfSorting(const DominanceRelation& relation, const std::vector<DecisionUnion>& unions,
                        const std::vector<UnionApproximation>& approximations) {
    const int active = popcount(relation.active);
    if (active == 0) return 0.0;
    BitWords inBoundary(relation.active.size(), 0);
    for (size_t i = 0; i < unions.size() && i < approximations.size(); ++i) {
        if (unions[i].kind != UnionKind::Downward) continue;
        for (size_t w = 0; w < inBoundary.size(); ++w) inBoundary[w] |= approximations[i].boundary[w];
    }
    return static_cast<double>(active - popcount(inBoundary)) / static_cast<double>(active);
}

}  // namespace tessel
