// The reduct search on small decision tables: the card list, the weak dominance elements,
// absorption, the prime implicants and the core, checked on hand-made cases and against brute
// force on random tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>
#include <set>

#include "reducts/reduct_search.h"

namespace tessel::reducts {
namespace {

using Sets = std::vector<std::vector<int>>;

Sets toSets(const BitSetBlock& a) {
    Sets out;
    for (std::size_t i = 0; i < a.size(); ++i) out.push_back(a.membersOf(i));
    return out;
}

BitSetBlock fromSets(std::size_t n, const Sets& sets) {
    BitSetBlock a(n);
    for (const auto& s : sets) a.pushMembers(s);
    return a;
}

// A decision table given row by row; every attribute a criterion unless listed as plain.
DecisionTable makeTable(std::size_t n, const std::vector<std::vector<double>>& rows, const std::vector<int>& labels,
                        const std::vector<int>& plain = {}, const std::vector<int>& boundary = {}) {
    DecisionTable t;
    t.n = n;
    t.m = rows.size();
    for (std::size_t j = 0; j < n; ++j) {
        t.names.push_back(std::string(1, static_cast<char>('A' + j % 26)) + (j >= 26 ? std::to_string(j) : ""));
        t.continuous.push_back(0);
        t.criterion.push_back(std::find(plain.begin(), plain.end(), static_cast<int>(j)) == plain.end());
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        t.values.insert(t.values.end(), rows[i].begin(), rows[i].end());
        t.labels.push_back(labels[i]);
        t.positions.push_back(static_cast<int>(i));
    }
    t.boundary.assign(t.m, 0);
    for (int b : boundary) t.boundary[static_cast<std::size_t>(b)] = 1;
    return t;
}

struct Outcome {
    Sets created, absorbed, reducts;
    std::vector<int> core;
};

Outcome search(const DecisionTable& t, std::size_t bitmapLimit = kBitmapAttributeLimit) {
    BitSetBlock created = buildWeakDominanceTable(t, nullptr, bitmapLimit);
    BitSetBlock absorbed = absorbTable(created, nullptr, bitmapLimit);
    BitSetBlock reducts = fastPrimeImplicants(absorbed, nullptr);
    std::vector<Word> core = coreOf(absorbed);
    return {toSets(created), toSets(absorbed), toSets(reducts), bits::members(core.data(), core.size())};
}

constexpr int A = 0, B = 1, C = 2;

TEST(CardList, PlainInsertionKeepsEarlierSupersetsAndOrdersByCardinality) {
    for (std::size_t limit : {kBitmapAttributeLimit, std::size_t{0}}) {
        SCOPED_TRACE(limit);
        CardList list(4, limit);
        BitSetBlock offered = fromSets(4, {{A, B, C}, {B, C}, {A}, {A, B}, {B, C}, {C, 3}, {A, C, 3}, {3}, {C, 3}});
        std::vector<bool> taken;
        for (std::size_t i = 0; i < offered.size(); ++i) taken.push_back(list.insertPlain(offered[i]));
        // {A, B} has the smaller {A} within it, the second {B, C} is equal to a listed set, and
        // {A, C, D} holds {A}; the listed superset {C, D} of the later {D} stays.
        EXPECT_EQ(taken, (std::vector<bool>{true, true, true, false, false, true, false, true, false}));
        EXPECT_EQ(toSets(list.ordered()), (Sets{{A}, {3}, {B, C}, {C, 3}, {A, B, C}}));
    }
}

TEST(Absorption, KeepsOnlyMinimalSetsInListOrder) {
    for (std::size_t limit : {kBitmapAttributeLimit, std::size_t{0}}) {
        EXPECT_EQ(toSets(absorbTable(fromSets(3, {{A, B}, {A, B, C}}), nullptr, limit)), (Sets{{A, B}}));
        EXPECT_EQ(toSets(absorbTable(fromSets(4, {{C}, {A, B}, {B, 3}, {A, B, C}, {A, B, 3}}), nullptr, limit)),
                  (Sets{{C}, {A, B}, {B, 3}}));
        // The set of all attributes stays only when it is alone.
        EXPECT_EQ(toSets(absorbTable(fromSets(3, {{A, B, C}}), nullptr, limit)), (Sets{{A, B, C}}));
    }
}

TEST(PrimeImplicants, SingletonAndPairGiveTwoReductsWithCore) {
    BitSetBlock absorbed = fromSets(3, {{A}, {B, C}});
    // Extensions are listed last found first: {A, C} before {A, B}.
    EXPECT_EQ(toSets(fastPrimeImplicants(absorbed, nullptr)), (Sets{{A, C}, {A, B}}));
    std::vector<Word> core = coreOf(absorbed);
    EXPECT_EQ(bits::members(core.data(), core.size()), (std::vector<int>{A}));
}

TEST(PrimeImplicants, KeptSetsFollowExtensionsInReverseOrder) {
    // After {A, B}: reducts {B} and {A} (last found first). {B, C} keeps {B}, extends {A} to {A, C}.
    BitSetBlock absorbed = fromSets(3, {{A, B}, {B, C}});
    EXPECT_EQ(toSets(fastPrimeImplicants(absorbed, nullptr)), (Sets{{A, C}, {B}}));
}

TEST(PrimeImplicants, EmptyElementLeavesNoReduct) {
    BitSetBlock absorbed(0);
    absorbed.pushEmpty();
    EXPECT_TRUE(fastPrimeImplicants(absorbed, nullptr).empty());
}

TEST(WeakDominance, OneCriterionDifferenceIsInCoreAndEveryReduct) {
    // A decides 1 against 2; B and C only separate objects of one class. Leaving A out would make
    // the table inconsistent, so A must be in every reduct.
    DecisionTable t = makeTable(3, {{1, 0, 5}, {2, 0, 5}, {1, 3, 0}, {2, 1, 7}}, {1, 2, 1, 2});
    Outcome o = search(t);
    EXPECT_EQ(o.core, (std::vector<int>{A}));
    ASSERT_FALSE(o.reducts.empty());
    for (const auto& r : o.reducts) EXPECT_TRUE(std::find(r.begin(), r.end(), A) != r.end());
    EXPECT_EQ(o.absorbed, (Sets{{A}}));
    EXPECT_EQ(o.reducts, (Sets{{A}}));
}

TEST(WeakDominance, PairsThatTheConditionsCannotSeparateGiveNoElement) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> rows;
        std::vector<int> labels;
        std::vector<int> plain;
        Sets created;
    };
    const std::vector<Case> cases = {
        // The worse object weakly dominates the better one: the pair is inconsistent on every subset.
        {"worse dominates better", {{3, 2}, {2, 2}}, {1, 2}, {}, {{A, B}}},
        {"equal rows", {{1, 1}, {1, 1}}, {2, 1}, {}, {{A, B}}},
        {"equal labels", {{1, 5}, {4, 0}}, {1, 1}, {}, {{A, B}}},
        // The better object dominates: the criteria on which it is strictly better.
        {"better dominates worse", {{1, 1}, {2, 1}}, {1, 2}, {}, {{A}, {A, B}}},
        // A plain attribute counts whenever the values differ, whichever is larger.
        {"plain attribute differs", {{1, 5}, {1, 2}}, {1, 2}, {B}, {{B}, {A, B}}},
        {"criterion against, plain differs", {{3, 5}, {1, 2}}, {1, 2}, {B}, {{B}, {A, B}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(search(makeTable(2, c.rows, c.labels, c.plain)).created, c.created);
    }
}

TEST(WeakDominance, PairOfTwoBoundaryObjectsGivesNoElementOneBoundaryObjectDoes) {
    // Rows 0 and 1 differ on A only, rows 0 and 2 on B only; only pairs with different labels count.
    std::vector<std::vector<double>> rows{{1, 1}, {2, 1}, {1, 2}};
    std::vector<int> labels{1, 2, 2};
    EXPECT_EQ(search(makeTable(2, rows, labels, {}, {})).absorbed, (Sets{{A}, {B}}));
    EXPECT_EQ(search(makeTable(2, rows, labels, {}, {0, 1})).absorbed, (Sets{{B}}));
    EXPECT_EQ(search(makeTable(2, rows, labels, {}, {1})).absorbed, (Sets{{A}, {B}}));
    EXPECT_EQ(search(makeTable(2, rows, labels, {}, {0, 1, 2})).absorbed, (Sets{{A, B}}));
}

TEST(WeakDominance, NoElementGivesEveryAttributeLastFirstAndEmptyCore) {
    Outcome o = search(makeTable(4, {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 0, 0}}, {1, 1, 1}));
    EXPECT_EQ(o.created, (Sets{{A, B, C, 3}}));
    EXPECT_EQ(o.reducts, (Sets{{3}, {C}, {B}, {A}}));
    EXPECT_TRUE(o.core.empty());
    // With one attribute, that attribute is the reduct and the core.
    Outcome one = search(makeTable(1, {{1}, {1}}, {1, 2}));
    EXPECT_EQ(one.reducts, (Sets{{A}}));
    EXPECT_EQ(one.core, (std::vector<int>{A}));
}

TEST(WeakDominance, AttributeSetsGrowPastSixtyFourAndTwoHundredFiftySix) {
    for (std::size_t n : {std::size_t{70}, std::size_t{300}}) {
        SCOPED_TRACE(n);
        std::vector<double> r0(n, 0), r1(n, 0), r2(n, 0);
        r1[n - 1] = 1;  // 1 vs 2 on the last attribute only
        r2[64] = 1;     // 1 vs 3 on attribute 64 only
        r2[3] = 1;
        Outcome o = search(makeTable(n, {r0, r1, r2}, {1, 2, 3}));
        EXPECT_EQ(o.core, (std::vector<int>{static_cast<int>(n) - 1}));
        // Extended by the second element, last extension first.
        EXPECT_EQ(o.reducts, (Sets{{64, static_cast<int>(n) - 1}, {3, static_cast<int>(n) - 1}}));
    }
}

// The search exactly as its lists are described: a singly linked implicant list, `kept` and
// `extended` built by pushing at the head, extensions checked through the (element, attribute)
// pairs. The program's search keeps no such lists; its order must come out the same.
Sets literalPrimeImplicants(const Sets& elements) {
    using Set = std::set<int>;
    auto meet = [](const Set& a, const std::vector<int>& b) {
        std::vector<int> out;
        for (int x : b)
            if (a.count(x)) out.push_back(x);
        return out;
    };
    std::list<Set> implicants{Set{}};
    for (std::size_t k = 0; k < elements.size(); ++k) {
        const std::vector<int>& K = elements[k];
        std::list<Set> extended, kept;
        while (!implicants.empty()) {
            Set X = implicants.front();
            if (!meet(X, K).empty()) {
                kept.splice(kept.begin(), implicants, implicants.begin());
                continue;
            }
            std::vector<std::pair<std::size_t, int>> pairs;
            for (std::size_t e = 0; e <= k; ++e) {
                std::vector<int> common = meet(X, elements[e]);
                if (common.size() == 1) pairs.emplace_back(e, common[0]);
            }
            for (int d : K) {
                Set left = X;
                for (auto [e, a] : pairs)
                    if (std::find(elements[e].begin(), elements[e].end(), d) == elements[e].end()) left.erase(a);
                if (left.empty()) {
                    Set grown = X;
                    grown.insert(d);
                    extended.push_front(grown);
                }
            }
            implicants.pop_front();
        }
        implicants = std::move(extended);
        implicants.splice(implicants.end(), kept);
    }
    Sets out;
    for (const Set& x : implicants) out.emplace_back(x.begin(), x.end());
    return out;
}

TEST(PrimeImplicants, ListOrderEqualsTheLiteralListSearch) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        std::size_t n = 1 + random() % 12;
        if (round % 10 == 9) n = 65 + random() % 80;  // sets of several words
        Sets elements;
        std::size_t count = 1 + random() % 40;
        for (std::size_t e = 0; e < count; ++e) {
            std::set<int> element;
            std::size_t size = 1 + random() % std::min<std::size_t>(n, 4);
            while (element.size() < size) element.insert(static_cast<int>(random() % std::min<std::size_t>(n, 14)));
            elements.emplace_back(element.begin(), element.end());
        }
        // Both an absorbed table, as the program passes it, and the raw list.
        BitSetBlock raw = fromSets(n, elements);
        std::stable_sort(elements.begin(), elements.end(),
                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
        BitSetBlock sorted = fromSets(n, elements);
        BitSetBlock absorbed = absorbTable(sorted, nullptr);
        EXPECT_EQ(toSets(fastPrimeImplicants(absorbed, nullptr)), literalPrimeImplicants(toSets(absorbed)));
        EXPECT_EQ(toSets(fastPrimeImplicants(raw, nullptr)), literalPrimeImplicants(toSets(raw)));
    }
}

// Brute force: the elements by definition, and every minimal attribute set meeting all of them.
struct BruteForce {
    std::vector<std::uint64_t> elements;  // over the support attributes
    std::set<std::vector<int>> reducts;
};

BruteForce bruteForce(const DecisionTable& t, const std::vector<int>& support) {
    BruteForce bf;
    bool anyPair = false;
    for (std::size_t c = 0; c < t.m; ++c)
        for (std::size_t i = c + 1; i < t.m; ++i) {
            if ((t.boundary[c] && t.boundary[i]) || t.labels[c] == t.labels[i]) continue;
            std::size_t b = t.labels[c] > t.labels[i] ? c : i, w = b == c ? i : c;
            std::uint64_t e = 0;
            for (std::size_t k = 0; k < support.size(); ++k) {
                auto j = static_cast<std::size_t>(support[k]);
                double vb = t.row(b)[j], vw = t.row(w)[j];
                if (t.criterion[j] ? vb > vw : vb != vw) e |= std::uint64_t{1} << k;
            }
            if (e) bf.elements.push_back(e), anyPair = true;
        }
    auto meetsAll = [&](std::uint64_t s) {
        for (std::uint64_t e : bf.elements)
            if (!(e & s)) return false;
        return true;
    };
    if (!anyPair) return bf;
    for (std::uint64_t s = 1; s < (std::uint64_t{1} << support.size()); ++s) {
        if (!meetsAll(s)) continue;
        bool minimal = true;
        for (std::uint64_t x = s; x && minimal; x &= x - 1)
            if (meetsAll(s & ~(x & (~x + 1)))) minimal = false;
        if (!minimal) continue;
        std::vector<int> r;
        for (std::size_t k = 0; k < support.size(); ++k)
            if (s >> k & 1) r.push_back(support[k]);
        bf.reducts.insert(r);
    }
    return bf;
}

// Objects that no better-labelled object is dominated by and no worse-labelled one dominates, on
// the attributes given: the quality of sorting counts them.
std::size_t consistentObjects(const DecisionTable& t, const std::vector<int>& attributes,
                              std::vector<char>* boundary = nullptr) {
    auto dominates = [&](std::size_t y, std::size_t x) {
        for (int a : attributes) {
            auto j = static_cast<std::size_t>(a);
            if (t.criterion[j] ? t.row(y)[j] < t.row(x)[j] : t.row(y)[j] != t.row(x)[j]) return false;
        }
        return true;
    };
    std::size_t count = 0;
    for (std::size_t x = 0; x < t.m; ++x) {
        bool ok = true;
        for (std::size_t y = 0; y < t.m && ok; ++y)
            if ((t.labels[y] < t.labels[x] && dominates(y, x)) || (t.labels[y] > t.labels[x] && dominates(x, y)))
                ok = false;
        if (boundary) (*boundary)[x] = !ok;
        count += ok;
    }
    return count;
}

TEST(ReductSearch, EqualsBruteForceOnRandomTables) {
    std::mt19937 random(20261213);
    int checked = 0;
    for (int round = 0; round < 600; ++round) {
        std::size_t n = 1 + random() % 8;
        // Some tables have more than 64 attributes of which only a few vary, to run the wide sets.
        bool wide = round % 5 == 4;
        std::size_t width = wide ? 70 + random() % 200 : n;
        std::vector<int> support;
        if (wide) {
            std::set<int> chosen{63, 64};
            while (chosen.size() < n + 2) chosen.insert(static_cast<int>(random() % width));
            support.assign(chosen.begin(), chosen.end());
            support.resize(n);
        } else {
            for (std::size_t j = 0; j < n; ++j) support.push_back(static_cast<int>(j));
        }
        std::size_t m = 2 + random() % 14;
        int levels = 2 + static_cast<int>(random() % 3), classes = 2 + static_cast<int>(random() % 3);
        std::vector<std::vector<double>> rows(m, std::vector<double>(width, 0.0));
        std::vector<int> labels(m), plain;
        for (std::size_t j = 0; j < width; ++j)
            if (random() % 4 == 0) plain.push_back(static_cast<int>(j));
        for (std::size_t i = 0; i < m; ++i) {
            for (int j : support) rows[i][static_cast<std::size_t>(j)] = static_cast<double>(random() % levels);
            labels[i] = 1 + static_cast<int>(random() % classes);
        }
        DecisionTable t = makeTable(width, rows, labels, plain);
        // Half the rounds with the table's own boundary (objects that no attribute set can make
        // consistent), half with random marks.
        std::vector<int> all(width);
        for (std::size_t j = 0; j < width; ++j) all[j] = static_cast<int>(j);
        bool ownBoundary = round % 2 == 0;
        if (ownBoundary)
            consistentObjects(t, all, &t.boundary);
        else
            for (std::size_t i = 0; i < m; ++i) t.boundary[i] = random() % 3 == 0;

        SCOPED_TRACE("round " + std::to_string(round));
        BruteForce bf = bruteForce(t, support);
        Outcome o = search(t);
        Outcome scanned = search(t, 0);
        EXPECT_EQ(o.created, scanned.created);
        EXPECT_EQ(o.absorbed, scanned.absorbed);
        EXPECT_EQ(o.reducts, scanned.reducts);

        std::set<std::vector<int>> found(o.reducts.begin(), o.reducts.end());
        EXPECT_EQ(found.size(), o.reducts.size()) << "duplicate reducts";
        if (bf.elements.empty()) {
            // Only the set of all attributes: every attribute alone, last first.
            ASSERT_EQ(o.reducts.size(), width);
            EXPECT_EQ(o.reducts.front(), (std::vector<int>{static_cast<int>(width) - 1}));
            continue;
        }
        EXPECT_EQ(found, bf.reducts);

        // The core is what every reduct shares.
        std::vector<int> shared = *bf.reducts.begin();
        for (const auto& r : bf.reducts) {
            std::vector<int> keep;
            std::set_intersection(shared.begin(), shared.end(), r.begin(), r.end(), std::back_inserter(keep));
            shared = keep;
        }
        EXPECT_EQ(o.core, shared);

        if (ownBoundary) {
            std::size_t quality = consistentObjects(t, all);
            for (const auto& r : o.reducts) EXPECT_EQ(consistentObjects(t, r), quality);
        }
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace tessel::reducts
