#include "rules/domlem/domlem_induction.h"

#include <algorithm>

#include "system/bits.h"

namespace tessel {

namespace {

// A condition attribute's column: every example's value, the distinct values of the active
// examples in ascending order, each active example's rank among them, and the active examples in
// ascending value order.
struct Column {
    const Attribute* attribute = nullptr;
    std::vector<double> value;     // by example position
    std::vector<double> distinct;  // ascending
    std::vector<int> rank;         // by example position (inactive examples: -1)
    std::vector<int> byValue;      // active example positions, ascending value
    std::vector<int> before;       // by rank, and one more: active examples of a lower rank
    // Few distinct values: the cover's examples are counted per value, rather than kept in a list
    // in value order that shrinks with every condition.
    bool counted = false;
};

// What the first condition of every rule of a union is chosen from, per column: the reference
// examples below each rank (as Column::before), and the examples of P in ascending value order.
struct UnionColumn {
    std::vector<int> referenceBefore;
    std::vector<int> p;
};

// The examples that one candidate value's run of the cover holds: all of them (c), those of the
// reference set (r), those of P not covered yet (u); seed: u before accumulation is not zero.
struct Run {
    int rank = 0;
    int c = 0, r = 0, u = 0;
    bool seed = false;
};

struct Rule {
    std::vector<Condition> conditions;
    std::vector<BitSet> covers;  // active examples that satisfy each condition
    BitSet covered;              // active examples that satisfy every condition
};

double ratio(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : -1.0; }

class Domlem {
public:
    Domlem(const TableHeader& header, const ExampleList& examples, const DomlemSettings& settings,
           std::FILE* progress)
        : settings_(settings), progress_(progress), n_(static_cast<int>(examples.examples.size())) {
        decision_ = header.decisionAttribute();
        active_ = BitSet(n_);
        for (int e = 0; e < n_; ++e)
            if (examples.examples[static_cast<size_t>(e)].active) active_.set(e);
        for (const Attribute& a : header.attributes) {
            // An attribute without a preference has no relation: it gives no conditions.
            if (!a.isCondition() || &a == decision_ || a.preference == Preference::Unset) continue;
            Column c;
            c.attribute = &a;
            c.value.resize(static_cast<size_t>(n_));
            c.rank.assign(static_cast<size_t>(n_), -1);
            for (int e = 0; e < n_; ++e) {
                const auto& values = examples.examples[static_cast<size_t>(e)].values;
                const size_t p = static_cast<size_t>(a.position);
                c.value[static_cast<size_t>(e)] = p < values.size() ? values[p].number : 0.0;
                if (active_.test(e)) c.byValue.push_back(e);
            }
            std::stable_sort(c.byValue.begin(), c.byValue.end(), [&](int x, int y) {
                return c.value[static_cast<size_t>(x)] < c.value[static_cast<size_t>(y)];
            });
            for (int e : c.byValue) {
                const double v = c.value[static_cast<size_t>(e)];
                if (c.distinct.empty() || c.distinct.back() != v) c.distinct.push_back(v);
                c.rank[static_cast<size_t>(e)] = static_cast<int>(c.distinct.size()) - 1;
            }
            c.before = prefixCounts(c, BitSet(n_, true));
            c.counted = c.distinct.size() * 8 <= c.byValue.size();
            columns_.push_back(std::move(c));
        }
    }

    RuleList run(const UnionList& unions) {
        RuleList out;
        const size_t n = unions.size();
        int rank[2] = {0, 0};
        auto process = [&](const ClassUnion& u) {
            if (u.lower.empty() && u.upper.empty()) return;
            processUnion(u, rank[u.direction == UnionDirection::Upward ? 0 : 1]++, out);
        };
        for (size_t i = 0; i < n / 2; ++i) process(unions[i]);
        for (size_t j = n; j-- > n / 2;) process(unions[j]);
        for (size_t i = 0; i < out.size(); ++i) out[i].number = static_cast<int>(i) + 1;
        return out;
    }

private:
    void print(const char* text) {
        if (progress_) std::fputs(text, progress_);
    }

    void printProgress(int before, int after) {
        if (before == after || !progress_) return;
        std::fprintf(progress_, "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b[%3d%% examples analyzed]", 100 - after);
    }

    BitSet activeOf(const std::vector<int>& positions) const {
        BitSet s(n_);
        for (int p : positions)
            if (p >= 0 && p < n_) s.set(p);
        s &= active_;
        return s;
    }

    // The examples that satisfy a condition lie side by side in the column's value order.
    BitSet coverOf(const Column& c, Relation relation, double value) const {
        BitSet s(n_);
        auto less = [&](int e, double v) { return c.value[static_cast<size_t>(e)] < v; };
        auto greater = [&](double v, int e) { return v < c.value[static_cast<size_t>(e)]; };
        auto from = c.byValue.begin(), to = c.byValue.end();
        if (relation != Relation::AtMost) from = std::lower_bound(c.byValue.begin(), c.byValue.end(), value, less);
        if (relation != Relation::AtLeast) to = std::upper_bound(c.byValue.begin(), c.byValue.end(), value, greater);
        for (auto it = from; it < to; ++it) s.set(*it);
        return s;
    }

    bool consistent(const BitSet& covered, const BitSet& reference) const {
        return ratio(covered.countAnd(reference), covered.count()) >= settings_.level;
    }

    // For every rank, and one more, the examples of set among the active examples of a lower rank.
    std::vector<int> prefixCounts(const Column& c, const BitSet& set) const {
        std::vector<int> out(c.distinct.size() + 1, 0);
        for (int e : c.byValue)
            if (set.test(e)) ++out[static_cast<size_t>(c.rank[static_cast<size_t>(e)]) + 1];
        for (size_t r = 1; r < out.size(); ++r) out[r] += out[r - 1];
        return out;
    }

    // The runs of one column for a rule's first condition: the rule covers every active example, so
    // the counts of the examples a condition keeps come from the prefix counts; only the uncovered
    // examples of P are walked.
    void firstRuns(const Column& c, const UnionColumn& uc, Relation relation, const BitSet& uncovered,
                   int uncoveredCount) {
        runs_.clear();
        for (int e : uc.p) {
            if (!uncovered.test(e)) continue;
            const int r = c.rank[static_cast<size_t>(e)];
            if (runs_.empty() || runs_.back().rank != r) runs_.push_back(Run{r, 0, 0, 0, true});
            ++runs_.back().u;
        }
        const size_t d = c.distinct.size();
        const std::vector<int>& all = c.before;
        const std::vector<int>& ref = uc.referenceBefore;
        int below = 0;  // uncovered examples of P of a lower rank
        for (Run& run : runs_) {
            const size_t r = static_cast<size_t>(run.rank);
            const int here = run.u;
            if (relation == Relation::AtLeast) {
                run.c = all[d] - all[r];
                run.r = ref[d] - ref[r];
                run.u = uncoveredCount - below;
            } else if (relation == Relation::AtMost) {
                run.c = all[r + 1];
                run.r = ref[r + 1];
                run.u = below + here;
            } else {
                run.c = all[r + 1] - all[r];
                run.r = ref[r + 1] - ref[r];
            }
            below += here;
        }
    }

    // The runs of one column over the examples the rule covers (list: them in ascending value
    // order), accumulated so that each run holds the counts of the examples its condition keeps.
    void coveredRuns(const Column& c, Relation relation, const std::vector<int>& list, const BitSet& reference,
                     const BitSet& uncovered) {
        runs_.clear();
        for (int e : list) {
            const int r = c.rank[static_cast<size_t>(e)];
            if (runs_.empty() || runs_.back().rank != r) runs_.push_back(Run{r, 0, 0, 0, false});
            Run& run = runs_.back();
            ++run.c;
            if (reference.test(e)) ++run.r;
            if (uncovered.test(e)) ++run.u;
        }
        accumulate(relation);
    }

    // The same from the covered examples counted per value (members_ and their flags: 1 in the
    // reference set, 2 not covered yet).
    void countedRuns(const Column& c, Relation relation) {
        const size_t d = c.distinct.size();
        counts_.assign(3 * d, 0);
        for (size_t k = 0; k < members_.size(); ++k) {
            const size_t r = static_cast<size_t>(c.rank[static_cast<size_t>(members_[k])]);
            ++counts_[3 * r];
            counts_[3 * r + 1] += flags_[k] & 1;
            counts_[3 * r + 2] += flags_[k] >> 1;
        }
        runs_.clear();
        for (size_t r = 0; r < d; ++r)
            if (counts_[3 * r])
                runs_.push_back(Run{static_cast<int>(r), counts_[3 * r], counts_[3 * r + 1], counts_[3 * r + 2], false});
        accumulate(relation);
    }

    void accumulate(Relation relation) {
        for (Run& run : runs_) run.seed = run.u > 0;
        if (relation == Relation::AtLeast) {
            for (size_t i = runs_.size(); i-- > 1;) {
                runs_[i - 1].c += runs_[i].c;
                runs_[i - 1].r += runs_[i].r;
                runs_[i - 1].u += runs_[i].u;
            }
        } else if (relation == Relation::AtMost) {
            for (size_t i = 1; i < runs_.size(); ++i) {
                runs_[i].c += runs_[i - 1].c;
                runs_[i].r += runs_[i - 1].r;
                runs_[i].u += runs_[i - 1].u;
            }
        }
    }

    // The best condition to add: the highest consistency, then the most examples of P not covered
    // yet, then the first in attribute order and ascending value. Only values of uncovered examples
    // of P that the rule covers are tried, and a condition must narrow the cover (except the first).
    // False when there is none.
    bool bestCondition(const Rule& rule, UnionDirection direction, const BitSet& reference,
                       const BitSet& uncovered, int uncoveredCount, Condition& best, size_t& bestColumn) {
        const int coveredCount = rule.covered.count();
        members_.clear();
        flags_.clear();
        bool found = false;
        long long bestR = 0, bestC = 1;
        int bestU = 0;
        for (size_t ci = 0; ci < columns_.size(); ++ci) {
            const Column& c = columns_[ci];
            const Relation relation = relationFor(c.attribute->preference, direction);
            if (rule.conditions.empty()) {
                firstRuns(c, unionColumns_[ci], relation, uncovered, uncoveredCount);
            } else if (c.counted) {
                if (members_.empty())
                    rule.covered.forEach([&](int e) {
                        members_.push_back(e);
                        flags_.push_back(static_cast<uint8_t>((reference.test(e) ? 1 : 0) | (uncovered.test(e) ? 2 : 0)));
                    });
                countedRuns(c, relation);
            } else {
                coveredRuns(c, relation, lists_[ci], reference, uncovered);
            }
            for (const Run& run : runs_) {
                if (!run.seed) continue;
                if (run.c == coveredCount && !rule.conditions.empty()) continue;
                const long long lhs = static_cast<long long>(run.r) * bestC;
                const long long rhs = bestR * static_cast<long long>(run.c);
                if (!found || lhs > rhs || (lhs == rhs && run.u > bestU)) {
                    found = true;
                    bestR = run.r;
                    bestC = run.c;
                    bestU = run.u;
                    best = Condition{c.attribute, relation, c.distinct[static_cast<size_t>(run.rank)]};
                    bestColumn = ci;
                }
            }
        }
        return found;
    }

    void processUnion(const ClassUnion& u, int unionRank, RuleList& out) {
        const UnionDirection direction = u.direction;
        const BitSet members = activeOf(u.members);
        const BitSet upper = activeOf(u.upper);
        const bool certain = settings_.ruleType == RuleType::Certain;
        const BitSet p = certain ? activeOf(u.lower) : upper;
        const BitSet& reference = certain ? members : upper;
        const int pSize = p.count();
        unionColumns_.assign(columns_.size(), UnionColumn());
        for (size_t ci = 0; ci < columns_.size(); ++ci) {
            const Column& c = columns_[ci];
            UnionColumn& uc = unionColumns_[ci];
            uc.referenceBefore = prefixCounts(c, reference);
            for (int e : c.byValue)
                if (p.test(e)) uc.p.push_back(e);
        }
        lists_.assign(columns_.size(), std::vector<int>());

        print("Finding rules for union ");
        print(direction == UnionDirection::Upward ? "at least " : "at most ");
        print(u.name.c_str());
        print(": [  0% examples analyzed]");

        std::vector<Rule> rules;
        BitSet uncovered = p;
        int left = pSize;
        while (left > 0) {
            Rule rule;
            rule.covered = active_;
            bool complete = false;
            for (;;) {
                if (!rule.conditions.empty() && consistent(rule.covered, reference)) {
                    complete = true;
                    break;
                }
                Condition cond;
                size_t column = 0;
                if (!bestCondition(rule, direction, reference, uncovered, left, cond, column)) break;
                BitSet cover = coverOf(columns_[column], cond.relation, cond.value);
                // Each column's list of the covered examples, in value order, shrinks with the cover.
                for (size_t ci = 0; ci < columns_.size(); ++ci) {
                    if (columns_[ci].counted) continue;
                    std::vector<int>& list = lists_[ci];
                    if (rule.conditions.empty()) {
                        list.clear();
                        for (int e : columns_[ci].byValue)
                            if (cover.test(e)) list.push_back(e);
                    } else {
                        list.erase(std::remove_if(list.begin(), list.end(), [&](int e) { return !cover.test(e); }),
                                   list.end());
                    }
                }
                rule.covered &= cover;
                rule.conditions.push_back(cond);
                rule.covers.push_back(std::move(cover));
            }

            const int before = left * 100 / pSize;
            if (complete) {
                prune(rule, reference);
                BitSet gained = rule.covered;
                gained &= uncovered;
                uncovered.subtract(gained);
                rules.push_back(std::move(rule));
            } else {
                // No condition narrows the rule any further: the uncovered examples of P it still
                // covers admit no consistent rule, and are left uncovered.
                BitSet stuck = rule.covered;
                stuck &= uncovered;
                uncovered.subtract(stuck);
            }
            left = uncovered.count();
            for (UnionColumn& uc : unionColumns_)
                uc.p.erase(std::remove_if(uc.p.begin(), uc.p.end(), [&](int e) { return !uncovered.test(e); }),
                           uc.p.end());
            printProgress(before, left * 100 / pSize);
        }
        print("\n");

        // Rules whose examples of P the others cover too go, the weakest first (the earlier on a
        // tie). Removing a rule never makes another one redundant, so one pass in that order does.
        std::vector<BitSet> inP(rules.size());
        std::vector<int> counter(static_cast<size_t>(n_), 0), order(rules.size()), strength(rules.size());
        for (size_t i = 0; i < rules.size(); ++i) {
            inP[i] = rules[i].covered;
            inP[i] &= p;
            inP[i].forEach([&](int e) { ++counter[static_cast<size_t>(e)]; });
            strength[i] = inP[i].count();
            order[i] = static_cast<int>(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return strength[static_cast<size_t>(a)] < strength[static_cast<size_t>(b)]; });
        std::vector<bool> kept(rules.size(), true);
        for (int i : order) {
            bool redundant = true;
            inP[static_cast<size_t>(i)].forEach([&](int e) { redundant = redundant && counter[static_cast<size_t>(e)] >= 2; });
            if (!redundant) continue;
            kept[static_cast<size_t>(i)] = false;
            inP[static_cast<size_t>(i)].forEach([&](int e) { --counter[static_cast<size_t>(e)]; });
        }

        for (size_t i = 0; i < rules.size(); ++i) {
            if (!kept[i]) continue;
            const Rule& r = rules[i];
            DecisionRule d;
            d.conditions = r.conditions;
            d.conclusion = {decision_, u.name, direction, unionRank};
            BitSet positive = r.covered;
            positive &= reference;
            d.positive = positive.members();
            d.covered = r.covered.members();
            d.strength = static_cast<int>(d.positive.size());
            d.confidence = ratio(d.strength, static_cast<int>(d.covered.size()));
            out.push_back(std::move(d));
        }
    }

    // Drops, the earliest added first, every condition without which the rule stays consistent
    // (a rule keeps at least one condition).
    void prune(Rule& rule, const BitSet& reference) const {
        size_t k = 0;
        while (k < rule.conditions.size() && rule.conditions.size() > 1) {
            BitSet trial = active_;
            for (size_t j = 0; j < rule.covers.size(); ++j)
                if (j != k) trial &= rule.covers[j];
            if (consistent(trial, reference)) {
                rule.conditions.erase(rule.conditions.begin() + static_cast<long>(k));
                rule.covers.erase(rule.covers.begin() + static_cast<long>(k));
                rule.covered = std::move(trial);
            } else {
                ++k;
            }
        }
    }

    DomlemSettings settings_;
    std::FILE* progress_;
    int n_;
    const Attribute* decision_ = nullptr;
    BitSet active_;
    std::vector<Column> columns_;
    std::vector<UnionColumn> unionColumns_;      // of the union in hand
    std::vector<std::vector<int>> lists_;        // per column: the rule's cover in value order
    std::vector<Run> runs_;
    std::vector<int> members_, counts_;
    std::vector<uint8_t> flags_;
};

}  // namespace

RuleList induceDomlemRules(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                           const DomlemSettings& settings, std::FILE* progress) {
    Domlem domlem(header, examples, settings, progress);
    return domlem.run(unions);
}

}  // namespace tessel
