// Unions of decision classes and their rough approximations under a consistency level.
#pragma once

#include <optional>
#include <vector>

#include "system/bits.h"
#include "approx/dominance.h"
#include "infotable/information_table.h"

namespace tessel {


struct DecisionUnion {
    int classNumber = 0;  // t, 1-based
    UnionDirection direction = UnionDirection::Downward;
    Preference preference = Preference::Gain;  // of the decision attribute
    bits::Words members;                          // active examples of the union, by position
    int memberCount = 0;
};

// 2K - 2 unions: at most 1 .. K-1, then at least 2 .. K. The union at index i of the first half and
// the one at index i + K - 1 are complementary.
std::vector<DecisionUnion> buildUnions(const InformationTable& table);

struct UnionApproximation {
    int classIndex = 0;  // class number - 1
    bits::Words lower, upper, boundary;
    int lowerCount = 0, upperCount = 0, boundaryCount = 0;
};

// The class counts of both cones of every example (Dominance::classCounts).
struct ConeCounts {
    std::vector<int32_t> dominating, dominated;
};
ConeCounts countCones(const Dominance& dominance);

// Lower approximations: a member x is in when |cone(x) & union| / |cone(x)| >= level, the cone being
// D+(x) for an upward union and D-(x) for a downward one. At level 1 without counts at hand, only
// whether a cone reaches outside the union is asked (the worst or best class in it); otherwise the
// counts are used, computed here when not given.
std::vector<UnionApproximation> computeLowerApproximations(const Dominance& dominance,
                                                           const std::vector<DecisionUnion>& unions, double level,
                                                           const ConeCounts* counts = nullptr);
// Upper approximations by complement within the active examples; needs every lower approximation.
void computeUpperApproximations(const Dominance& dominance, std::vector<UnionApproximation>& approximations);
// Boundary = upper minus lower.
void computeBoundaries(std::vector<UnionApproximation>& approximations);

// All three steps in order.
std::vector<UnionApproximation> computeApproximations(const Dominance& dominance,
                                                      const std::vector<DecisionUnion>& unions, double level,
                                                      const ConeCounts* counts = nullptr);

// lowerCount / upperCount; no value when the upper approximation is empty.
std::optional<double> accuracy(const UnionApproximation& approximation);

// (|U| - |B|) / |U| with B the union of the boundaries of the downward unions.
double qualityOfSorting(const Dominance& dominance, const std::vector<DecisionUnion>& unions,
                        const std::vector<UnionApproximation>& approximations);

}  // namespace tessel
