#include "rules/mincover/mincover_induction.h"

#include <algorithm>

#include "system/bits.h"

namespace tessel {

namespace {

// A condition attribute's column, prepared once: every example's value, the distinct values in
// ascending order, each example's rank among them, and the examples in ascending value order.
struct Column {
    const Attribute* attribute = nullptr;
    std::vector<double> value;     // by example position
    std::vector<double> distinct;  // ascending
    std::vector<int> rank;         // by example position: index into distinct
    std::vector<int> byValue;      // example positions in ascending value order
    std::vector<int> allCount;     // examples of the table per rank
    std::vector<int> start;        // by rank: where its examples begin in byValue (then n)
};

// The candidates of one attribute: nested conditions, kept in candidate order.
struct Block {
    int column = 0;
    Relation relation = Relation::AtLeast;
    std::vector<int> cand;     // ranks of the candidate values, ascending
    std::vector<int> order;    // indices into cand: ascending value for an upward union, descending
                               // for a downward one; a chosen candidate leaves
    std::vector<int> key;      // by rank of the column: the bucket its examples count in
    std::vector<int> allHist;  // active examples of the table per bucket
    std::vector<int> pHist;    // examples of P per bucket
    std::vector<int> coveredHist;  // examples the rule covers per bucket
};

// A rule under construction, with the cover of each condition.
struct Work : CoverRule {
    std::vector<int> columns;        // column of each condition
    std::vector<BitSet> covers;  // examples of the table that satisfy each condition

    double evaluation() const { return conditions.empty() ? -1.0 : confidence; }
    int count() const { return conditions.empty() ? 0 : strength; }
};

double ratio(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : -1.0; }

struct UnionRule : CoverRule {
    const std::vector<int>* reference = nullptr;  // R as read, for the order of the positive support
};

bool implies(const Condition& a, const Condition& b) {
    if (a.attribute != b.attribute || a.relation != b.relation) return false;
    switch (a.relation) {
        case Relation::AtLeast: return a.value >= b.value;
        case Relation::AtMost: return a.value <= b.value;
        case Relation::Equal: return a.value == b.value;
    }
    return false;
}

// The number of i's conditions that imply some condition of j equals j's number of conditions.
bool moreGeneral(const CoverRule& j, const CoverRule& i) {
    size_t implying = 0;
    for (const Condition& ci : i.conditions)
        for (const Condition& cj : j.conditions)
            if (implies(ci, cj)) {
                ++implying;
                break;
            }
    return implying == j.conditions.size();
}

// Each rule keeps the number of its positive examples that fewer than two rules cover; a rule is
// redundant while that number is 0. Dropping a rule only touches the examples it covered, and an
// example that falls to one rule raises that one rule's number, so no pass over all supports is
// repeated.
template <class Rule>
void removeRedundant(std::vector<Rule>& rules, int exampleCount) {
    const size_t n = static_cast<size_t>(exampleCount);
    std::vector<int> counter(n, 0);
    for (const Rule& w : rules) w.positive.forEach([&](int e) { ++counter[static_cast<size_t>(e)]; });
    // The rules that cover each example, as one array sliced by example.
    std::vector<int> first(n + 1, 0);
    for (size_t e = 0; e < n; ++e) first[e + 1] = first[e] + counter[e];
    std::vector<int> holder(static_cast<size_t>(first[n]));
    {
        std::vector<int> next(first.begin(), first.end() - 1);
        for (size_t r = 0; r < rules.size(); ++r)
            rules[r].positive.forEach([&](int e) { holder[static_cast<size_t>(next[static_cast<size_t>(e)]++)] = static_cast<int>(r); });
    }
    std::vector<int> single(rules.size(), 0);  // positive examples covered by this rule alone
    for (size_t r = 0; r < rules.size(); ++r)
        rules[r].positive.forEach([&](int e) {
            if (counter[static_cast<size_t>(e)] < 2) ++single[r];
        });
    std::vector<char> alive(rules.size(), 1);
    for (;;) {
        int chosen = -1;
        for (size_t r = 0; r < rules.size(); ++r)
            if (alive[r] && single[r] == 0 &&
                (chosen < 0 || rules[r].strength < rules[static_cast<size_t>(chosen)].strength))
                chosen = static_cast<int>(r);
        if (chosen < 0) break;
        alive[static_cast<size_t>(chosen)] = 0;
        rules[static_cast<size_t>(chosen)].positive.forEach([&](int e) {
            const size_t x = static_cast<size_t>(e);
            if (--counter[x] != 1) return;
            for (int k = first[x]; k < first[x + 1]; ++k)
                if (alive[static_cast<size_t>(holder[static_cast<size_t>(k)])]) {
                    ++single[static_cast<size_t>(holder[static_cast<size_t>(k)])];
                    break;
                }
        });
    }
    size_t kept = 0;
    for (size_t r = 0; r < rules.size(); ++r)
        if (alive[r]) {
            if (kept != r) rules[kept] = std::move(rules[r]);
            ++kept;
        }
    rules.erase(rules.begin() + static_cast<long>(kept), rules.end());
}

template <class Rule>
void finalFilter(std::vector<Rule>& all) {
    // A set is a subset of another only if it is not larger: the sizes spare most comparisons.
    std::vector<int> size;
    for (const Rule& r : all) size.push_back(r.positive.count());
    size_t i = 0;
    while (i < all.size()) {
        const Rule& a = all[i];
        bool remove = false;
        for (size_t j = 0; j < all.size() && !remove; ++j) {
            if (j == i) continue;
            const Rule& b = all[j];
            const bool considered = b.confidence >= a.confidence || b.className == a.className;
            if (!considered || b.direction != a.direction || b.rank > a.rank) continue;
            remove = (size[i] <= size[j] && a.positive.subsetOf(b.positive)) || moreGeneral(b, a);
        }
        if (remove) {
            all.erase(all.begin() + static_cast<long>(i));
            size.erase(size.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

class Induction {
public:
    Induction(const TableHeader& header, const ExampleList& examples, const MincoverSettings& settings,
              std::FILE* progress)
        : settings_(settings), progress_(progress), n_(static_cast<int>(examples.examples.size())), active_(n_) {
        decision_ = header.decisionAttribute();
        // An inactive example (one with "?") is in no set and no count; it only keeps its position.
        for (int e = 0; e < n_; ++e)
            if (examples.examples[static_cast<size_t>(e)].active) active_.set(e);
        for (const Attribute& a : header.attributes) {
            if (!a.active || &a == decision_) continue;
            Column c;
            c.attribute = &a;
            c.value.resize(static_cast<size_t>(n_));
            for (int e = 0; e < n_; ++e) {
                const auto& values = examples.examples[static_cast<size_t>(e)].values;
                size_t p = static_cast<size_t>(a.position);
                c.value[static_cast<size_t>(e)] = p < values.size() ? values[p].number : 0.0;
            }
            c.byValue.resize(static_cast<size_t>(n_));
            for (int e = 0; e < n_; ++e) c.byValue[static_cast<size_t>(e)] = e;
            std::stable_sort(c.byValue.begin(), c.byValue.end(),
                             [&](int x, int y) { return c.value[static_cast<size_t>(x)] < c.value[static_cast<size_t>(y)]; });
            c.rank.resize(static_cast<size_t>(n_));
            for (int k = 0; k < n_; ++k) {
                const int e = c.byValue[static_cast<size_t>(k)];
                double v = c.value[static_cast<size_t>(e)];
                if (c.distinct.empty() || c.distinct.back() != v) {
                    c.distinct.push_back(v);
                    c.allCount.push_back(0);
                    c.start.push_back(k);
                }
                c.rank[static_cast<size_t>(e)] = static_cast<int>(c.distinct.size()) - 1;
                if (active_.test(e)) ++c.allCount.back();
            }
            c.start.push_back(n_);
            columns_.push_back(std::move(c));
        }
    }

    RuleList run(const UnionList& unions) {
        std::vector<UnionRule> all;
        const size_t n = unions.size();
        int rank[2] = {0, 0};
        auto process = [&](const ClassUnion& u) {
            if (u.lower.empty() && u.upper.empty()) return;
            int& r = rank[u.direction == UnionDirection::Upward ? 0 : 1];
            processUnion(u, r++, all);
        };
        for (size_t i = 0; i < n / 2; ++i) process(unions[i]);
        for (size_t j = n; j-- > n / 2;) process(unions[j]);
        finalFilter(all);

        RuleList out;
        out.reserve(all.size());
        for (UnionRule& ur : all) {
            DecisionRule d;
            d.number = static_cast<int>(out.size()) + 1;
            d.conditions = ur.conditions;
            d.conclusion = {decision_, ur.className, ur.direction, ur.rank};
            for (int p : *ur.reference)
                if (ur.positive.test(p)) d.positive.push_back(p);
            d.covered = ur.covered.members();
            d.strength = ur.strength;
            d.confidence = ur.confidence;
            out.push_back(std::move(d));
        }
        return out;
    }

private:
    void print(const char* text) {
        if (progress_) std::fputs(text, progress_);
    }

    // The examples whose value in the column stands in the relation to the value of the given rank:
    // a range of the column's value order.
    BitSet coverOf(int column, Relation relation, int rank) const {
        const Column& c = columns_[static_cast<size_t>(column)];
        const size_t r = static_cast<size_t>(rank);
        int from = 0, to = n_;
        if (relation != Relation::AtMost) from = c.start[r];
        if (relation != Relation::AtLeast) to = c.start[r + 1];
        // Whichever is shorter: the range set, or the rest cleared from a full set.
        BitSet s(n_, to - from > n_ / 2);
        if (to - from > n_ / 2) {
            for (int k = 0; k < from; ++k) s.clear(c.byValue[static_cast<size_t>(k)]);
            for (int k = to; k < n_; ++k) s.clear(c.byValue[static_cast<size_t>(k)]);
        } else {
            for (int k = from; k < to; ++k) s.set(c.byValue[static_cast<size_t>(k)]);
        }
        s &= active_;
        return s;
    }

    // Positive set (over R), covered set and measures from the rule's conditions.
    void recompute(Work& w, const BitSet& reference, int skip = -1) const {
        w.covered = active_;
        for (size_t k = 0; k < w.covers.size(); ++k)
            if (static_cast<int>(k) != skip) w.covered &= w.covers[k];
        w.positive = reference;
        w.positive &= w.covered;
        w.strength = w.positive.count();
        w.confidence = ratio(w.strength, w.covered.count());
    }

    // One block per attribute with a preference: the distinct values of G as candidates, and each
    // rank of the column mapped to the bucket that makes a candidate's count a running sum.
    std::vector<Block> candidates(UnionDirection direction) const {
        std::vector<Block> blocks;
        for (size_t ci = 0; ci < columns_.size(); ++ci) {
            const Column& c = columns_[ci];
            // No relation is defined for an attribute without a preference: it gives no candidates.
            if (c.attribute->preference == Preference::Unset) continue;
            Block b;
            b.column = static_cast<int>(ci);
            b.relation = relationFor(c.attribute->preference, direction);
            for (int x : gByValue_[ci]) {
                const int r = c.rank[static_cast<size_t>(x)];
                if (b.cand.empty() || b.cand.back() != r) b.cand.push_back(r);
            }
            const size_t m = b.cand.size();
            b.order.resize(m);
            for (size_t i = 0; i < m; ++i) b.order[i] = static_cast<int>(direction == UnionDirection::Downward ? m - 1 - i : i);
            // An AtLeast candidate counts the examples of a bucket above its own, an AtMost one those
            // up to its own, an Equal one those of its own (bucket m holds the values that are no
            // candidate).
            const size_t d = c.distinct.size();
            b.key.resize(d);
            b.allHist.assign(m + 1, 0);
            size_t j = 0;  // candidates below rank r
            for (size_t r = 0; r < d; ++r) {
                while (j < m && static_cast<size_t>(b.cand[j]) < r) ++j;
                const bool isCandidate = j < m && static_cast<size_t>(b.cand[j]) == r;
                size_t k = j;
                if (b.relation == Relation::AtLeast) k = j + (isCandidate ? 1 : 0);
                else if (b.relation == Relation::Equal && !isCandidate) k = m;
                b.key[r] = static_cast<int>(k);
                b.allHist[k] += c.allCount[r];
            }
            blocks.push_back(std::move(b));
        }
        return blocks;
    }

    // Bucket counts to candidate counts, in place: entry i becomes the count of candidate i.
    static void accumulate(std::vector<int>& h, Relation relation) {
        const size_t m = h.size() - 1;
        if (relation == Relation::AtLeast) {
            for (size_t k = m; k-- > 0;) h[k] += h[k + 1];
            for (size_t i = 0; i < m; ++i) h[i] = h[i + 1];
        } else if (relation == Relation::AtMost) {
            for (size_t k = 1; k <= m; ++k) h[k] += h[k - 1];
        }
    }

    void printProgress(int before, int after) {
        if (before == after || !progress_) return;
        std::fprintf(progress_, "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b[%3d%% examples analyzed]", 100 - after);
    }

    void processUnion(const ClassUnion& u, int unionRank, std::vector<UnionRule>& all) {
        const UnionDirection direction = u.direction;
        const double l = settings_.level;
        const bool certain = settings_.ruleType == RuleType::Certain;
        const std::vector<int>& bList = certain ? u.lower : u.upper;
        const std::vector<int>& rList = !certain ? u.upper : (l >= 1.0 ? u.lower : u.members);
        const BitSet rSet = BitSet::of(n_, rList);
        const int bSize = static_cast<int>(bList.size());

        print("Finding rules for union ");
        print(direction == UnionDirection::Upward ? "at least " : "at most ");
        print(u.name.c_str());
        print(": [  0% examples analyzed]");

        std::vector<Work> rules;
        std::vector<int> g = bList;
        BitSet gSet = BitSet::of(n_, g);
        // G in each column's value order, and R in each column's value order (first R position first
        // among equal values), kept for the union.
        gByValue_.assign(columns_.size(), {});
        refByValue_.assign(columns_.size(), {});
        {
            std::vector<int> refIndex(static_cast<size_t>(n_), -1);
            for (size_t i = 0; i < rList.size(); ++i)
                if (refIndex[static_cast<size_t>(rList[i])] < 0) refIndex[static_cast<size_t>(rList[i])] = static_cast<int>(i);
            for (size_t ci = 0; ci < columns_.size(); ++ci) {
                const Column& c = columns_[ci];
                for (int e : c.byValue)
                    if (gSet.test(e)) gByValue_[ci].push_back(e);
                std::vector<int>& ref = refByValue_[ci];
                ref = rList;
                std::sort(ref.begin(), ref.end(), [&](int x, int y) {
                    const int rx = c.rank[static_cast<size_t>(x)], ry = c.rank[static_cast<size_t>(y)];
                    if (rx != ry) return rx < ry;
                    return refIndex[static_cast<size_t>(x)] < refIndex[static_cast<size_t>(y)];
                });
            }
        }
        std::vector<int> hp, hc;

        while (!g.empty()) {
            Work rule;
            rule.positive = rSet;
            rule.covered = active_;
            rule.strength = rSet.count();
            std::vector<Block> blocks = candidates(direction);
            BitSet p = gSet;
            int pCount = p.count();
            bool complete = false;
            // The bucket counts of P and of the covered set follow the rule as it grows: an example
            // that leaves is taken off, unless fewer stay, when they are counted afresh.
            const auto tally = [&](std::vector<int> Block::*hist, const std::vector<int>& members, int sign) {
                for (Block& b : blocks) {
                    const Column& c = columns_[static_cast<size_t>(b.column)];
                    std::vector<int>& h = b.*hist;
                    for (int e : members) h[static_cast<size_t>(b.key[static_cast<size_t>(c.rank[static_cast<size_t>(e)])])] += sign;
                }
            };
            const auto follow = [&](std::vector<int> Block::*hist, const BitSet& before, const BitSet& after) {
                BitSet left = before;
                left.subtract(after);
                const int leaving = left.count();
                if (leaving == 0) return;
                if (leaving <= after.count()) {
                    tally(hist, left.members(), -1);
                } else {
                    for (Block& b : blocks) (b.*hist).assign(b.cand.size() + 1, 0);
                    tally(hist, after.members(), 1);
                }
            };
            for (Block& b : blocks) {
                b.pHist.assign(b.cand.size() + 1, 0);
                b.coveredHist = b.allHist;
            }
            tally(&Block::pHist, p.members(), 1);

            for (;;) {
                bool any = false;
                for (const Block& b : blocks) any = any || !b.order.empty();
                if (!any) break;

                double bestEval = rule.conditions.empty() ? -1.0 : ratio(pCount, rule.covered.count());
                int bestCount = rule.count();
                int bestBlock = -1, bestIndex = -1;
                for (size_t bi = 0; bi < blocks.size(); ++bi) {
                    const Block& b = blocks[bi];
                    if (b.order.empty()) continue;
                    // Bucket counts accumulated so that each candidate's counts are one lookup.
                    hp = b.pHist;
                    hc = b.coveredHist;
                    accumulate(hp, b.relation);
                    accumulate(hc, b.relation);
                    for (size_t i = 0; i < b.order.size(); ++i) {
                        const size_t k = static_cast<size_t>(b.order[i]);
                        const int count = hp[k];
                        const double eval = ratio(count, hc[k]);
                        if ((bestEval > l && count > bestCount) || eval > bestEval ||
                            (eval == bestEval && count >= bestCount)) {
                            bestEval = eval;
                            bestCount = count;
                            bestBlock = static_cast<int>(bi);
                            bestIndex = static_cast<int>(i);
                        }
                    }
                }
                if (bestBlock < 0) break;

                Block& b = blocks[static_cast<size_t>(bestBlock)];
                const Column& c = columns_[static_cast<size_t>(b.column)];
                // Values equal as doubles share a rank; the threshold is the one met first in G (0 and
                // -0 are written differently).
                const int chosenRank = b.cand[static_cast<size_t>(b.order[static_cast<size_t>(bestIndex)])];
                double threshold = c.distinct[static_cast<size_t>(chosenRank)];
                for (int x : g)
                    if (c.rank[static_cast<size_t>(x)] == chosenRank) {
                        threshold = c.value[static_cast<size_t>(x)];
                        break;
                    }
                Condition cond{c.attribute, b.relation, threshold};
                BitSet cover = coverOf(b.column, b.relation, chosenRank);
                const BitSet coveredBefore = rule.covered, pBefore = p;
                rule.conditions.push_back(cond);
                rule.columns.push_back(b.column);
                rule.covered &= cover;
                rule.positive &= cover;
                rule.covers.push_back(std::move(cover));
                rule.strength = rule.positive.count();
                rule.confidence = ratio(rule.strength, rule.covered.count());
                p &= rule.covered;
                pCount = p.count();
                follow(&Block::coveredHist, coveredBefore, rule.covered);
                follow(&Block::pHist, pBefore, p);
                b.order.erase(b.order.begin() + bestIndex);
                if (rule.evaluation() >= l) {
                    complete = true;
                    break;
                }
            }

            const int before = static_cast<int>(g.size()) * 100 / bSize;
            BitSet removed;
            if (complete) {
                shrink(rule, rSet);
                relax(rule, rSet);
                removed = rule.positive;
            } else {
                removed = gSet;
                removed &= rule.covered;  // all of G when the rule has no condition
            }
            gSet.subtract(removed);
            auto gone = [&](int x) { return removed.test(x); };
            g.erase(std::remove_if(g.begin(), g.end(), gone), g.end());
            for (std::vector<int>& column : gByValue_) column.erase(std::remove_if(column.begin(), column.end(), gone), column.end());
            if (complete) rules.push_back(std::move(rule));
            printProgress(before, static_cast<int>(g.size()) * 100 / bSize);
        }
        print("\n");

        removeRedundant(rules, n_);
        for (Work& w : rules) {
            UnionRule ur;
            static_cast<CoverRule&>(ur) = std::move(static_cast<CoverRule&>(w));
            ur.className = u.name;
            ur.direction = direction;
            ur.rank = unionRank;
            ur.reference = &rList;
            all.push_back(std::move(ur));
        }
    }

    // Drops, in order, each condition the rule keeps its level without. What the other conditions
    // cover is the kept ones before it (a running intersection) and all after it (intersections
    // made once), so a long rule costs no more than its length in set operations.
    void shrink(Work& rule, const BitSet& rSet) const {
        const double l = settings_.level;
        const size_t m = rule.covers.size();
        if (m > 1) {
            std::vector<BitSet> after = suffixCovers(rule);
            BitSet before = active_, trial;
            std::vector<char> keep(m, 1);
            size_t kept = m;
            for (size_t k = 0; k < m; ++k) {
                if (kept > 1) {
                    trial = before;
                    trial &= after[k + 1];
                    const int covered = trial.count();
                    trial &= rSet;
                    if (ratio(trial.count(), covered) >= l) {
                        keep[k] = 0;
                        --kept;
                        continue;
                    }
                }
                before &= rule.covers[k];
            }
            size_t to = 0;
            for (size_t k = 0; k < m; ++k) {
                if (!keep[k]) continue;
                if (to != k) {
                    rule.conditions[to] = rule.conditions[k];
                    rule.columns[to] = rule.columns[k];
                    rule.covers[to] = std::move(rule.covers[k]);
                }
                ++to;
            }
            rule.conditions.resize(to);
            rule.columns.resize(to);
            rule.covers.resize(to);
        }
        recompute(rule, rSet);
    }

    // after[k]: the active examples that the conditions from k on all cover.
    std::vector<BitSet> suffixCovers(const Work& rule) const {
        const size_t m = rule.covers.size();
        std::vector<BitSet> after(m + 1);
        after[m] = active_;
        for (size_t k = m; k-- > 0;) {
            after[k] = after[k + 1];
            after[k] &= rule.covers[k];
        }
        return after;
    }

    // Lowers (AtLeast) or raises (AtMost) each threshold to the values of reference examples it
    // excludes, as long as the confidence stays at the level: the threshold becomes the farthest such
    // value whose confidence reaches the level (written as the reference example first met with it
    // writes it). The other conditions are fixed while one is relaxed, so the confidence at any
    // threshold is read from the examples they cover, in value order.
    void relax(Work& rule, const BitSet& rSet) const {
        const double l = settings_.level;
        std::vector<int> ranks;  // ranks of the examples the other conditions cover, ascending
        std::vector<int> inRef;  // prefix counts of reference examples along ranks
        std::vector<int> members;
        // The conditions before the one relaxed, as relaxed, and those after it, as they stand.
        const std::vector<BitSet> after = suffixCovers(rule);
        BitSet before = active_;
        for (size_t k = 0; k < rule.conditions.size(); before &= rule.covers[k], ++k) {
            Condition& cond = rule.conditions[k];
            if (cond.relation == Relation::Equal) continue;
            const Column& c = columns_[static_cast<size_t>(rule.columns[k])];
            const std::vector<int>& ref = refByValue_[static_cast<size_t>(rule.columns[k])];
            if (ref.empty()) continue;
            // The rank of the threshold; a value can only move to a reference value beyond it.
            const int current = static_cast<int>(std::lower_bound(c.distinct.begin(), c.distinct.end(), cond.value) -
                                                 c.distinct.begin());
            const bool atLeast = cond.relation == Relation::AtLeast;
            if (atLeast ? c.rank[static_cast<size_t>(ref.front())] >= current
                        : c.rank[static_cast<size_t>(ref.back())] <= current)
                continue;

            BitSet other = before;
            other &= after[k + 1];
            // The covered examples in value order: sorted when they are few, else read off the column.
            members = other.members();
            if (members.size() * 16 < static_cast<size_t>(n_)) {
                std::sort(members.begin(), members.end(), [&](int x, int y) {
                    return c.rank[static_cast<size_t>(x)] < c.rank[static_cast<size_t>(y)];
                });
            } else {
                members.clear();
                for (int e : c.byValue)
                    if (other.test(e)) members.push_back(e);
            }
            ranks.clear();
            inRef.assign(1, 0);
            for (int e : members) {
                ranks.push_back(c.rank[static_cast<size_t>(e)]);
                inRef.push_back(inRef.back() + (rSet.test(e) ? 1 : 0));
            }
            const int total = static_cast<int>(ranks.size());
            const auto refRank = [&](int x) { return c.rank[static_cast<size_t>(x)]; };
            int chosen = -1;  // the reference example whose value becomes the threshold
            if (atLeast) {
                // Thresholds with i covered examples below them, fewest first: the first whose
                // confidence reaches the level and that a reference value below the threshold gives.
                for (int i = 0; i <= total && chosen < 0; ++i) {
                    if (ratio(inRef[static_cast<size_t>(total)] - inRef[static_cast<size_t>(i)], total - i) < l) continue;
                    const int low = i > 0 ? ranks[static_cast<size_t>(i - 1)] : -1;  // values above this
                    auto it = std::upper_bound(ref.begin(), ref.end(), low,
                                               [&](int r, int x) { return r < refRank(x); });
                    if (it == ref.end() || refRank(*it) >= current) break;
                    if (i < total && refRank(*it) > ranks[static_cast<size_t>(i)]) continue;
                    chosen = *it;
                }
            } else {
                for (int i = total; i >= 0 && chosen < 0; --i) {
                    if (ratio(inRef[static_cast<size_t>(i)], i) < l) continue;
                    const int high = i < total ? ranks[static_cast<size_t>(i)] : static_cast<int>(c.distinct.size());
                    auto it = std::lower_bound(ref.begin(), ref.end(), high,
                                               [&](int x, int r) { return refRank(x) < r; });
                    if (it == ref.begin()) break;
                    const int r = refRank(*std::prev(it));
                    if (r <= current) break;
                    if (i > 0 && r < ranks[static_cast<size_t>(i - 1)]) continue;
                    // The first reference example with that value.
                    chosen = *std::lower_bound(ref.begin(), ref.end(), r, [&](int x, int v) { return refRank(x) < v; });
                }
            }
            if (chosen < 0) continue;
            cond.value = c.value[static_cast<size_t>(chosen)];
            rule.covers[k] = coverOf(rule.columns[k], cond.relation, c.rank[static_cast<size_t>(chosen)]);
        }
        recompute(rule, rSet);
    }

    MincoverSettings settings_;
    std::FILE* progress_;
    int n_;
    BitSet active_;  // the examples that take part: all but those with "?"
    const Attribute* decision_ = nullptr;
    std::vector<Column> columns_;
    std::vector<std::vector<int>> gByValue_;    // per column: G in value order
    std::vector<std::vector<int>> refByValue_;  // per column: R in value order
};

}  // namespace

void removeRedundantRules(std::vector<CoverRule>& rules, int exampleCount) { removeRedundant(rules, exampleCount); }

void applyFinalFilter(std::vector<CoverRule>& rules) { finalFilter(rules); }

RuleList induceMincoverRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                             const MincoverSettings& settings, std::FILE* progress) {
    Induction induction(header, examples, settings, progress);
    return induction.run(unions);
}

}  // namespace tessel
