/*
 * Builds the cumulative unions of decision classes and their rough approximations from dominance
 * cones, then sums them up as accuracy and quality of sorting. buildUnions fixes the list order,
 * downward unions first and upward ones after. computeUpperApproximations uses that order to find
 * each union's complement half a list away. computeApproximations runs the lower, upper and
 * boundary steps in that order, since each needs the sets of the step before. Lower approximations
 * come either from the extreme class inside each cone or from per-class cone counts.
 */
#include "approx/approximations.h"

namespace tessel {

std::vector<DecisionUnion> buildUnions(const InformationTable& table) {
    const int K = table.classCount();
    const Attribute* decision = table.decisionAttribute();
    const Preference preference = decision ? decision->preference : Preference::Gain;
    const size_t words = bits::wordsFor(table.examples.size());
    std::vector<DecisionUnion> unions;
    // With fewer than two classes there are no unions, so the list is empty and every later step
    // has nothing to do.
    if (K < 2) return unions;

    // One pass over the examples for the class sets, then prefix and suffix unions of those.
    std::vector<bits::Words> classes(static_cast<size_t>(K), bits::Words(words, 0));
    for (const Example& e : table.examples) {
        if (!e.active) continue;
        // An example whose class is out of range joins no class set and so no union, yet it stays
        // in the active set that the upper approximations are cut from.
        int c = table.classOf(e);
        if (c >= 0 && c < K) bits::set(classes[static_cast<size_t>(c)], static_cast<size_t>(e.position));
    }
    unions.reserve(static_cast<size_t>(2 * K - 2));
    bits::Words acc(words, 0);
    for (int t = 1; t <= K - 1; ++t) {
        for (size_t w = 0; w < words; ++w) acc[w] |= classes[static_cast<size_t>(t - 1)][w];
        unions.push_back({t, UnionDirection::Downward, preference, acc, bits::count(acc)});
    }
    std::vector<DecisionUnion> upward;
    std::fill(acc.begin(), acc.end(), 0);
    // Built from class K down and appended reversed, so the upward half runs t = 2 .. K. For K = 3
    // the list is down1, down2, up2, up3, and down1 at index 0 pairs with up2 at index 0 + K - 1.
    for (int t = K; t >= 2; --t) {
        for (size_t w = 0; w < words; ++w) acc[w] |= classes[static_cast<size_t>(t - 1)][w];
        upward.push_back({t, UnionDirection::Upward, preference, acc, bits::count(acc)});
    }
    unions.insert(unions.end(), upward.rbegin(), upward.rend());
    return unions;
}

ConeCounts countCones(const Dominance& dominance) {
    return {dominance.classCounts(Cone::Dominating), dominance.classCounts(Cone::Dominated)};
}

namespace {

// "At least" unions are judged on D+ and "at most" unions on D- of the decision's order.
Cone coneOf(const DecisionUnion& u) {
    bool upward = u.direction == UnionDirection::Upward;
    // A cost decision reverses the class order, so its upward unions are judged on the dominated
    // cone.
    if (u.preference == Preference::Cost) upward = !upward;
    return upward ? Cone::Dominating : Cone::Dominated;
}

// The classes (0-based) of a union.
std::pair<int, int> classRange(const DecisionUnion& u, int K) {
    return u.direction == UnionDirection::Downward ? std::pair{0, u.classNumber - 1} : std::pair{u.classNumber - 1, K - 1};
}

}  // namespace

std::vector<UnionApproximation> computeLowerApproximations(const Dominance& dominance,
                                                           const std::vector<DecisionUnion>& unions, double level,
                                                           const ConeCounts* counts) {
    const int K = dominance.classCount();
    // One slot per class plus slot K for examples whose class was out of range, the layout of
    // Dominance::classCounts.
    const size_t slots = static_cast<size_t>(K) + 1;
    std::vector<UnionApproximation> result;
    result.reserve(unions.size());
    // At level 1 a member is in exactly when its whole cone lies in the union: an "at least" union
    // asks for the lowest class of the cone, an "at most" union for the highest.
    const bool byExtremes = level == 1.0 && counts == nullptr && dominance.allClassesValid();
    ConeCounts computed;
    // Each extreme table is made on first use and reused by every union with the same cone and
    // direction.
    std::vector<int32_t> extremes[2][2];  // [cone][lowest]
    if (!byExtremes && counts == nullptr && !unions.empty()) {
        computed = countCones(dominance);
        counts = &computed;
    }
    for (const DecisionUnion& u : unions) {
        UnionApproximation a;
        a.classIndex = u.classNumber - 1;
        a.lower.assign(u.members.size(), 0);
        const Cone cone = coneOf(u);
        // Plain names rather than a structured binding: the lambdas below capture them.
        const auto range = classRange(u, K);
        const int first = range.first, last = range.second;
        if (byExtremes) {
            const bool lowest = u.direction == UnionDirection::Upward;
            std::vector<int32_t>& extreme = extremes[cone == Cone::Dominating][lowest];
            if (extreme.empty()) extreme = dominance.extremeClasses(cone, lowest);
            bits::forEach(u.members, [&](int x) {
                // For an upward union e is the lowest class in the cone and last is K - 1, so only
                // the lower end can fail; for a downward union e is the highest class and first is
                // 0.
                const int32_t e = extreme[static_cast<size_t>(x)];
                if (e < 0 || e < first || e > last) return;  // an empty cone, or one reaching outside
                bits::set(a.lower, static_cast<size_t>(x));
                ++a.lowerCount;
            });
        } else {
            const std::vector<int32_t>& c = cone == Cone::Dominating ? counts->dominating : counts->dominated;
            bits::forEach(u.members, [&](int x) {
                const int32_t* row = c.data() + static_cast<size_t>(x) * slots;
                int n = 0, m = 0;
                // n counts the whole cone over all slots, x itself and slot K included, so cone
                // members of no valid class lower the ratio.
                for (size_t k = 0; k < slots; ++k) n += row[k];
                if (n == 0) return;  // only when no attribute could be compared
                for (int k = first; k <= last; ++k) m += row[k];
                // A cone of 10 with 8 in the union's classes passes at level 0.8 and fails at 0.9.
                if (static_cast<double>(m) / static_cast<double>(n) >= level) {
                    bits::set(a.lower, static_cast<size_t>(x));
                    ++a.lowerCount;
                }
            });
        }
        result.push_back(std::move(a));
    }
    return result;
}

void computeUpperApproximations(const Dominance& dominance, std::vector<UnionApproximation>& approximations) {
    const bits::Words& active = dominance.active();
    // Depends on buildUnions' order; an empty list gives half 0 and the loop does not run.
    const size_t half = approximations.size() / 2;  // K - 1
    for (size_t i = 0; i < approximations.size(); ++i) {
        // The complementary union sits half a list away.
        const UnionApproximation& other = approximations[i < half ? i + half : i - half];
        UnionApproximation& a = approximations[i];
        a.upper.assign(active.size(), 0);
        // An example is possible unless it is surely in the complement: for down1 with 10 active
        // examples and 3 in lower(up2), upper has 7.
        for (size_t w = 0; w < a.upper.size(); ++w) a.upper[w] = active[w] & ~other.lower[w];
        a.upperCount = bits::count(a.upper);
    }
}

void computeBoundaries(std::vector<UnionApproximation>& approximations) {
    for (UnionApproximation& a : approximations) {
        a.boundary.assign(a.upper.size(), 0);
        for (size_t w = 0; w < a.upper.size(); ++w) a.boundary[w] = a.upper[w] & ~a.lower[w];
        a.boundaryCount = bits::count(a.boundary);
    }
}

std::vector<UnionApproximation> computeApproximations(const Dominance& dominance,
                                                      const std::vector<DecisionUnion>& unions, double level,
                                                      const ConeCounts* counts) {
    std::vector<UnionApproximation> result = computeLowerApproximations(dominance, unions, level, counts);
    computeUpperApproximations(dominance, result);
    computeBoundaries(result);
    return result;
}

std::optional<double> accuracy(const UnionApproximation& approximation) {
    if (approximation.upperCount == 0) return std::nullopt;
    return static_cast<double>(approximation.lowerCount) / static_cast<double>(approximation.upperCount);
}

double qualityOfSorting(const Dominance& dominance, const std::vector<DecisionUnion>& unions,
                        const std::vector<UnionApproximation>& approximations) {
    const int active = bits::count(dominance.active());
    if (active == 0) return 0.0;
    bits::Words inBoundary(dominance.active().size(), 0);
    for (size_t i = 0; i < unions.size() && i < approximations.size(); ++i) {
        // A union and its complement share one boundary, active minus both lower approximations,
        // so the downward half already holds every boundary example.
        if (unions[i].direction != UnionDirection::Downward) continue;
        for (size_t w = 0; w < inBoundary.size(); ++w) inBoundary[w] |= approximations[i].boundary[w];
    }
    // For 100 active examples with 12 in some boundary the quality is 0.88.
    return static_cast<double>(active - bits::count(inBoundary)) / static_cast<double>(active);
}

}  // namespace tessel
