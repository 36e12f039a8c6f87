#include "rules/mincover/mincover_induction.h"

#include <algorithm>

#include "rules/example_set.h"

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
};

// The candidates of one attribute: nested conditions, kept in candidate order.
struct Block {
    int column = 0;
    Relation relation = Relation::AtLeast;
    std::vector<int> ranks;  // ascending value for an upward union, descending for a downward one
};

// A rule under construction, with the cover of each condition.
struct Work : CoverRule {
    std::vector<int> columns;        // column of each condition
    std::vector<ExampleSet> covers;  // examples of the table that satisfy each condition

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

template <class Rule>
void removeRedundant(std::vector<Rule>& rules, int exampleCount) {
    std::vector<int> counter(static_cast<size_t>(exampleCount), 0);
    for (const Rule& w : rules) w.positive.forEach([&](int e) { ++counter[static_cast<size_t>(e)]; });
    for (;;) {
        int chosen = -1;
        for (size_t r = 0; r < rules.size(); ++r) {
            bool redundant = true;
            rules[r].positive.forEach([&](int e) {
                if (counter[static_cast<size_t>(e)] < 2) redundant = false;
            });
            if (redundant && (chosen < 0 || rules[r].strength < rules[static_cast<size_t>(chosen)].strength))
                chosen = static_cast<int>(r);
        }
        if (chosen < 0) break;
        rules[static_cast<size_t>(chosen)].positive.forEach([&](int e) { --counter[static_cast<size_t>(e)]; });
        rules.erase(rules.begin() + chosen);
    }
}

template <class Rule>
void finalFilter(std::vector<Rule>& all) {
    size_t i = 0;
    while (i < all.size()) {
        const Rule& a = all[i];
        bool remove = false;
        for (size_t j = 0; j < all.size() && !remove; ++j) {
            if (j == i) continue;
            const Rule& b = all[j];
            const bool considered = b.confidence >= a.confidence || b.className == a.className;
            if (!considered || b.direction != a.direction || b.rank > a.rank) continue;
            remove = a.positive.subsetOf(b.positive) || moreGeneral(b, a);
        }
        if (remove)
            all.erase(all.begin() + static_cast<long>(i));
        else
            ++i;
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
            for (int e : c.byValue) {
                double v = c.value[static_cast<size_t>(e)];
                if (c.distinct.empty() || c.distinct.back() != v) {
                    c.distinct.push_back(v);
                    c.allCount.push_back(0);
                }
                c.rank[static_cast<size_t>(e)] = static_cast<int>(c.distinct.size()) - 1;
                if (active_.test(e)) ++c.allCount.back();
            }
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
            d.covered = ur.covered.positions();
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

    ExampleSet coverOf(int column, Relation relation, double value) const {
        const Column& c = columns_[static_cast<size_t>(column)];
        ExampleSet s(n_);
        Condition cond{c.attribute, relation, value};
        for (int e = 0; e < n_; ++e)
            if (cond.satisfiedBy(c.value[static_cast<size_t>(e)])) s.set(e);
        s &= active_;
        return s;
    }

    // Positive set (over R), covered set and measures from the rule's conditions.
    void recompute(Work& w, const ExampleSet& reference, int skip = -1) const {
        w.covered = active_;
        for (size_t k = 0; k < w.covers.size(); ++k)
            if (static_cast<int>(k) != skip) w.covered &= w.covers[k];
        w.positive = reference;
        w.positive &= w.covered;
        w.strength = w.positive.count();
        w.confidence = ratio(w.strength, w.covered.count());
    }

    std::vector<Block> candidates(const std::vector<int>& g, UnionDirection direction) const {
        std::vector<Block> blocks;
        std::vector<int> ranks;
        for (size_t ci = 0; ci < columns_.size(); ++ci) {
            const Column& c = columns_[ci];
            // No relation is defined for an attribute without a preference: it gives no candidates.
            if (c.attribute->preference == Preference::Unset) continue;
            ranks.clear();
            for (int x : g) ranks.push_back(c.rank[static_cast<size_t>(x)]);
            std::sort(ranks.begin(), ranks.end());
            ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
            if (direction == UnionDirection::Downward) std::reverse(ranks.begin(), ranks.end());
            Block b;
            b.column = static_cast<int>(ci);
            b.relation = relationFor(c.attribute->preference, direction);
            b.ranks = ranks;
            blocks.push_back(std::move(b));
        }
        return blocks;
    }

    void printProgress(int before, int after) {
        if (before == after || !progress_) return;
        std::fprintf(progress_, "\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b\b[%3d%% examples analyzed]", 100 - after);
    }

    void processUnion(const ClassUnion& u, int unionRank, std::vector<UnionRule>& all) {
        const UnionDirection direction = u.direction;
        const double l = settings_.level;
        const std::vector<int>& bList = settings_.certain ? u.lower : u.upper;
        const std::vector<int>& rList = !settings_.certain ? u.upper : (l >= 1.0 ? u.lower : u.members);
        const ExampleSet rSet = ExampleSet::of(n_, rList);
        const int bSize = static_cast<int>(bList.size());

        print("Finding rules for union ");
        print(direction == UnionDirection::Upward ? "at least " : "at most ");
        print(u.name.c_str());
        print(": [  0% examples analyzed]");

        std::vector<Work> rules;
        std::vector<int> g = bList;
        ExampleSet gSet = ExampleSet::of(n_, g);
        std::vector<int> hp, hc;

        while (!g.empty()) {
            Work rule;
            rule.positive = rSet;
            rule.covered = active_;
            rule.strength = rSet.count();
            std::vector<Block> blocks = candidates(g, direction);
            ExampleSet p = gSet;
            int pCount = p.count();
            bool complete = false;

            for (;;) {
                bool any = false;
                for (const Block& b : blocks) any = any || !b.ranks.empty();
                if (!any) break;

                double bestEval = rule.conditions.empty() ? -1.0 : ratio(pCount, rule.covered.count());
                int bestCount = rule.count();
                int bestBlock = -1, bestIndex = -1;
                for (size_t bi = 0; bi < blocks.size(); ++bi) {
                    const Block& b = blocks[bi];
                    if (b.ranks.empty()) continue;
                    const Column& c = columns_[static_cast<size_t>(b.column)];
                    const size_t d = c.distinct.size();
                    if (d == 0) continue;
                    // Examples of P and of the covered set per value, then accumulated so that each
                    // nested candidate's counts are one lookup.
                    hp.assign(d, 0);
                    p.forEach([&](int e) { ++hp[static_cast<size_t>(c.rank[static_cast<size_t>(e)])]; });
                    if (rule.conditions.empty()) {
                        hc = c.allCount;
                    } else {
                        hc.assign(d, 0);
                        rule.covered.forEach([&](int e) { ++hc[static_cast<size_t>(c.rank[static_cast<size_t>(e)])]; });
                    }
                    if (b.relation == Relation::AtLeast) {
                        for (size_t r = d - 1; r-- > 0;) {
                            hp[r] += hp[r + 1];
                            hc[r] += hc[r + 1];
                        }
                    } else if (b.relation == Relation::AtMost) {
                        for (size_t r = 1; r < d; ++r) {
                            hp[r] += hp[r - 1];
                            hc[r] += hc[r - 1];
                        }
                    }
                    for (size_t i = 0; i < b.ranks.size(); ++i) {
                        size_t r = static_cast<size_t>(b.ranks[i]);
                        const int count = hp[r];
                        const double eval = ratio(count, hc[r]);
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
                const int chosenRank = b.ranks[static_cast<size_t>(bestIndex)];
                double threshold = c.distinct[static_cast<size_t>(chosenRank)];
                for (int x : g)
                    if (c.rank[static_cast<size_t>(x)] == chosenRank) {
                        threshold = c.value[static_cast<size_t>(x)];
                        break;
                    }
                Condition cond{c.attribute, b.relation, threshold};
                ExampleSet cover = coverOf(b.column, b.relation, cond.value);
                rule.conditions.push_back(cond);
                rule.columns.push_back(b.column);
                rule.covered &= cover;
                rule.positive &= cover;
                rule.covers.push_back(std::move(cover));
                rule.strength = rule.positive.count();
                rule.confidence = ratio(rule.strength, rule.covered.count());
                p &= rule.covered;
                pCount = p.count();
                b.ranks.erase(b.ranks.begin() + bestIndex);
                if (rule.evaluation() >= l) {
                    complete = true;
                    break;
                }
            }

            const int before = static_cast<int>(g.size()) * 100 / bSize;
            ExampleSet removed;
            if (complete) {
                shrink(rule, rSet);
                relax(rule, rSet, rList);
                removed = rule.positive;
            } else {
                removed = gSet;
                removed &= rule.covered;  // all of G when the rule has no condition
            }
            gSet.subtract(removed);
            g.erase(std::remove_if(g.begin(), g.end(), [&](int x) { return removed.test(x); }), g.end());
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

    void shrink(Work& rule, const ExampleSet& rSet) const {
        const double l = settings_.level;
        size_t k = 0;
        while (k < rule.conditions.size()) {
            if (rule.conditions.size() > 1) {
                Work trial;
                trial.covers = rule.covers;
                trial.covers.erase(trial.covers.begin() + static_cast<long>(k));
                trial.conditions.resize(rule.conditions.size() - 1);
                recompute(trial, rSet);
                if (trial.evaluation() >= l) {
                    rule.conditions.erase(rule.conditions.begin() + static_cast<long>(k));
                    rule.columns.erase(rule.columns.begin() + static_cast<long>(k));
                    rule.covers.erase(rule.covers.begin() + static_cast<long>(k));
                    continue;
                }
            }
            ++k;
        }
        recompute(rule, rSet);
    }

    // Lowers (AtLeast) or raises (AtMost) each threshold to the values of reference examples it
    // excludes, as long as the confidence stays at the level. The other conditions are fixed while
    // one is relaxed, so the confidence at any threshold is read from the examples they cover,
    // sorted by value.
    void relax(Work& rule, const ExampleSet& rSet, const std::vector<int>& rList) const {
        const double l = settings_.level;
        std::vector<double> vals;
        std::vector<int> inRef;  // prefix counts of reference examples along vals
        for (size_t k = 0; k < rule.conditions.size(); ++k) {
            Condition& cond = rule.conditions[k];
            if (cond.relation == Relation::Equal) continue;
            const Column& c = columns_[static_cast<size_t>(rule.columns[k])];
            bool anyFails = false;
            for (int x : rList)
                if (!cond.satisfiedBy(c.value[static_cast<size_t>(x)])) {
                    anyFails = true;
                    break;
                }
            if (!anyFails) continue;

            ExampleSet other = active_;
            for (size_t j = 0; j < rule.covers.size(); ++j)
                if (j != k) other &= rule.covers[j];
            vals.clear();
            inRef.assign(1, 0);
            for (int e : c.byValue) {
                if (!other.test(e)) continue;
                vals.push_back(c.value[static_cast<size_t>(e)]);
                inRef.push_back(inRef.back() + (rSet.test(e) ? 1 : 0));
            }
            const int total = static_cast<int>(vals.size());
            auto evaluationAt = [&](double t) {
                if (cond.relation == Relation::AtLeast) {
                    int from = static_cast<int>(std::lower_bound(vals.begin(), vals.end(), t) - vals.begin());
                    return ratio(inRef[static_cast<size_t>(total)] - inRef[static_cast<size_t>(from)], total - from);
                }
                int to = static_cast<int>(std::upper_bound(vals.begin(), vals.end(), t) - vals.begin());
                return ratio(inRef[static_cast<size_t>(to)], to);
            };
            const double old = cond.value;
            for (int x : rList) {
                double v = c.value[static_cast<size_t>(x)];
                if (cond.satisfiedBy(v)) continue;
                if (evaluationAt(v) >= l) cond.value = v;
            }
            if (cond.value != old) rule.covers[k] = coverOf(rule.columns[k], cond.relation, cond.value);
        }
        recompute(rule, rSet);
    }

    MincoverSettings settings_;
    std::FILE* progress_;
    int n_;
    ExampleSet active_;  // the examples that take part: all but those with "?"
    const Attribute* decision_ = nullptr;
    std::vector<Column> columns_;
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
