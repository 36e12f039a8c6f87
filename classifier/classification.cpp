/*
 * Classifies test examples with a rule set against a base table, writing each example's covering
 * rules and decision to one output and a trace of counts to a debug output. The constructor turns
 * the base table into bitsets over the base examples: class members, each rule's premise cover and
 * conclusion cover, and class means and scales when the scheme is Score. classifyExample finds the
 * rules whose premise the example meets, then decides by scheme. Simple and Interval use the class
 * bounds those rules set. Coverage prints the full range when no rule covers. Otherwise every
 * class is scored with coveredScore or, when no rule covers, with uncoveredScore. The scratch
 * bitsets, cached class lines, uncovered plans and per-example value arrays are shared members, so
 * calls must not overlap, and the scoring helpers rely on classifyExample having filled the
 * example's values first.
 */
#include "classifier/classification.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace tessel::classifier {
namespace {

// Labels of the count lines in the debug trace; each is followed by the 1-based numbers of the
// base examples in the set.
constexpr std::string_view kLabelConditionAndClass = "Covered (CoveringConditionPart_and_DecisionClass): ";
constexpr std::string_view kLabelCondition = "Covered (CoveringConditionPart) : ";
constexpr std::string_view kLabelClass = "Covered (CoveringDecisionClass): ";
constexpr std::string_view kLabelConditionAndUnion = "Covered (CoveringConditionPart_and_UnionDecisionClasses): ";
constexpr std::string_view kLabelUnion = "Covered (CoveringUnionDecisionClasses): ";

// The score of a class that no covering rule supports.
constexpr double kNoSupportScore = -1.7e308;

// Reads an attribute's number. An index past the example's values yields 0.0, and so does a
// negative one, because it turns into a huge size_t.
double valueOf(const Example& e, int attribute) {
    const size_t a = static_cast<size_t>(attribute);
    return a < e.values.size() ? e.values[a].number : 0.0;
}

// A condition on a value the example does not have ("?") does not hold.
bool holdsFor(const Condition& condition, const Example& e) {
    if (isUndefinedCell(e, static_cast<size_t>(condition.attribute))) return false;
    return condition.holds(valueOf(e, condition.attribute));
}

int64_t popcount(const std::vector<uint64_t>& bits) {
    int64_t n = 0;
    for (uint64_t w : bits) n += std::popcount(w);
    return n;
}

// from must be at least as long as to; every bitset here has words_ words.
void orInto(std::vector<uint64_t>& to, const std::vector<uint64_t>& from) {
    for (size_t i = 0; i < to.size(); ++i) to[i] |= from[i];
}

}  // namespace

// Precomputes everything that does not depend on a test example, so per-example work reduces to
// word-wise ORs and ANDs of these bitsets plus counts.
Classification::Classification(const TableHeader& baseHeader, const ExampleList& base, const RuleSet& rules,
                               Scheme scheme)
    : header_(baseHeader), rules_(rules), scheme_(scheme) {
    const std::vector<Attribute>& attributes = header_.attributes;
    for (size_t a = 0; a < attributes.size(); ++a) {
        kinds_.push_back(attributes[a].kind);
        // With several active decision attributes the last one wins; if none is found, the
        // decision_ >= 0 checks below skip class names and decision values.
        if (attributes[a].active && attributes[a].decision) decision_ = static_cast<int>(a);
    }
    if (decision_ >= 0) classNames_ = attributes[static_cast<size_t>(decision_)].values;
    const size_t n = classNames_.size();

    const std::vector<Example>& examples = base.examples;
    exampleCount_ = examples.size();
    // Bitsets use 64-bit words, rounded up: 130 examples take 3 words.
    words_ = (exampleCount_ + 63) / 64;
    scratchA_.assign(words_, 0);
    scratchB_.assign(words_, 0);
    scratchC_.assign(words_, 0);

    // "i+1, " for every base example, each in a slot of its own so that it is copied with one
    // fixed-size move.
    numberSlots_.assign(exampleCount_ * kSlot + kSlot, ' ');
    numberLength_.assign(exampleCount_, 0);
    for (size_t i = 0; i < exampleCount_; ++i) {
        const std::string text = std::to_string(i + 1) + ", ";
        // The text fills only the front of its slot; numberLength_ records how much of it counts,
        // and the rest stays spaces.
        std::memcpy(&numberSlots_[i * kSlot], text.data(), text.size());
        numberLength_[i] = static_cast<uint8_t>(text.size());
    }

    std::vector<double> decisionValue(exampleCount_, 0.0);
    if (decision_ >= 0)
        for (size_t i = 0; i < exampleCount_; ++i) decisionValue[i] = valueOf(examples[i], decision_);

    classTrunc_.assign(n, Bits(words_, 0));
    classEqual_.assign(n, Bits(words_, 0));
    classSize_.assign(n, 0);
    classLines_.assign(n, std::string());
    uncoveredPlans_.assign(n, UncoveredPlan());
    // Inactive base examples (with "?") are in no coverage count and no class statistic.
    activeBase_.assign(words_, 0);
    for (size_t i = 0; i < exampleCount_; ++i)
        if (examples[i].active) activeBase_[i / 64] |= uint64_t{1} << (i % 64);
    auto isActive = [&](size_t i) { return (activeBase_[i / 64] >> (i % 64) & 1) != 0; };

    for (size_t i = 0; i < exampleCount_; ++i) {
        if (!isActive(i)) continue;
        const double v = decisionValue[i];
        const double t = std::trunc(v);
        // classTrunc_ groups examples by truncated decision value, while classEqual_ holds only
        // exact integers. A value of 1.7 joins class 1 in classTrunc_ but is in no classEqual_ set
        // and not in classSize_.
        if (t >= 0 && t < static_cast<double>(n)) classTrunc_[static_cast<size_t>(t)][i / 64] |= uint64_t{1} << (i % 64);
        if (v == t && v >= 0 && v < static_cast<double>(n)) {
            classEqual_[static_cast<size_t>(v)][i / 64] |= uint64_t{1} << (i % 64);
            ++classSize_[static_cast<size_t>(v)];
        }
    }

    // Only a strictly larger count replaces the current best, so ties go to the lowest class
    // number.
    int64_t mostFrequentCount = -1;
    for (size_t j = 0; j < n; ++j) {
        int64_t count = 0;
        for (size_t w = 0; w < words_; ++w) count += std::popcount(classEqual_[j][w] & activeBase_[w]);
        if (count > mostFrequentCount) {
            mostFrequentCount = count;
            mostFrequent_ = static_cast<int>(j);
        }
    }

    // Each premise's cover of the base examples is computed once; the coverage counts of every
    // test example are then unions of these bitsets.
    premise_.assign(rules.size(), Bits(words_, 0));
    conclusion_.assign(rules.size(), Bits(words_, 0));
    ruleClass_.assign(rules.size(), -1.0);
    // The base values of each attribute side by side, read once; each premise then filters the
    // active examples condition by condition.
    std::vector<std::vector<double>> column(attributes.size());
    // Columns are filled on first use, so attributes that no premise reads are never copied.
    auto columnOf = [&](int attribute) -> const std::vector<double>& {
        std::vector<double>& values = column[static_cast<size_t>(attribute)];
        if (values.empty() && exampleCount_ > 0) {
            values.resize(exampleCount_);
            for (size_t i = 0; i < exampleCount_; ++i) values[i] = valueOf(examples[i], attribute);
        }
        return values;
    };
    std::vector<uint32_t> activeList, kept;
    for (size_t i = 0; i < exampleCount_; ++i)
        if (isActive(i)) activeList.push_back(static_cast<uint32_t>(i));
    for (size_t r = 0; r < rules.size(); ++r) {
        const std::vector<Condition>& conditions = rules[r].conditions;
        Bits& cover = premise_[r];
        // from starts as all active examples; each condition narrows it into kept, and filtering
        // stops once no example is left.
        const std::vector<uint32_t>* from = &activeList;
        // Condition 0 is the rule's conclusion on the decision attribute and the premise is
        // conditions 1 onward, so a rule with only a conclusion covers every active base example.
        for (size_t c = 1; c < conditions.size() && !from->empty(); ++c) {
            const Condition& condition = conditions[c];
            const bool inRange = condition.attribute >= 0 && static_cast<size_t>(condition.attribute) < column.size();
            std::vector<uint32_t> next;
            next.reserve(from->size());
            if (inRange) {
                const std::vector<double>& values = columnOf(condition.attribute);
                for (uint32_t i : *from)
                    if (condition.holds(values[i])) next.push_back(i);
            } else {
                // An attribute outside the header has no column and is read per example, which
                // yields 0.0 where the example has no such value.
                for (uint32_t i : *from)
                    if (condition.holds(valueOf(examples[i], condition.attribute))) next.push_back(i);
            }
            // next is filled from *from before kept is replaced, so from may already point at
            // kept.
            kept = std::move(next);
            from = &kept;
        }
        for (uint32_t i : *from) cover[i / 64] |= uint64_t{1} << (i % 64);
        // A rule without any condition covers every active example but keeps ruleClass_ at -1 and
        // an empty conclusion.
        if (conditions.empty()) continue;
        // The truncated conclusion value is the class around which the rule's union is built; a
        // conclusion of at least 2.0 gives class 2.
        ruleClass_[r] = std::trunc(conditions[0].value);
        if (decision_ < 0) continue;
        // conclusion_ holds the active base examples whose own decision satisfies the conclusion;
        // coveredScore reads it for rules that are negative for a class.
        for (size_t i = 0; i < exampleCount_; ++i)
            if (isActive(i) && conditions[0].holds(decisionValue[i])) conclusion_[r][i / 64] |= uint64_t{1} << (i % 64);
    }

    if (scheme_ != Scheme::Score) return;
    // Class statistics of the distance scheme; a class without base examples keeps 0 for both.
    const size_t attributeCount = attributes.size();
    mean_.assign(n, std::vector<double>(attributeCount, 0.0));
    scale_.assign(n, std::vector<double>(attributeCount, 0.0));
    // Per class and attribute: the mean over the class's exact members, and scale = 2 * sqrt(sum
    // of squared deviations) / m. Values 1 and 3 give mean 2 and scale 2 * sqrt(2) / 2, about
    // 1.41.
    for (size_t j = 0; j < n; ++j) {
        const double m = static_cast<double>(classSize_[j]);
        if (m == 0) continue;
        for (size_t a = 0; a < attributeCount; ++a) {
            double sum = 0;
            for (size_t i = 0; i < exampleCount_; ++i)
                if (classEqual_[j][i / 64] >> (i % 64) & 1) sum += valueOf(examples[i], static_cast<int>(a));
            const double mean = sum / m;
            double squares = 0;
            for (size_t i = 0; i < exampleCount_; ++i) {
                if (!(classEqual_[j][i / 64] >> (i % 64) & 1)) continue;
                const double d = mean - valueOf(examples[i], static_cast<int>(a));
                squares += d * d;
            }
            mean_[j][a] = mean;
            scale_[j][a] = 2 * std::sqrt(squares) / m;
        }
    }
}

// Whether class j lies in the union the rule concludes: at least k holds j >= k, at most k holds j
// <= k, and equal k holds only k. A rule with no conditions concludes nothing.
bool Classification::unionContains(size_t rule, int j) const {
    if (rules_[rule].conditions.empty()) return false;
    const double k = ruleClass_[rule];
    switch (rules_[rule].conditions[0].relation) {
        case Relation::AtLeast: return k <= j;
        case Relation::AtMost: return k >= j;
        case Relation::Equal: return k == j;
    }
    return false;
}

// Whether the rule's conclusion rules out class j: at least k excludes every j below k, and at
// most k excludes every j above k. An equality conclusion never counts as negative.
bool Classification::negativeFor(size_t rule, int j) const {
    if (rules_[rule].conditions.empty()) return false;
    const double k = ruleClass_[rule];
    switch (rules_[rule].conditions[0].relation) {
        case Relation::AtLeast: return k > j;
        case Relation::AtMost: return k < j;
        case Relation::Equal: return false;
    }
    return false;
}

// Writes the numbers of the set bits in word, lowest first, and returns the bytes used. Each copy
// moves a whole slot but advances only by the number's length, so out needs kSlot spare bytes past
// the last number; 64 set bits need at most 64 * kSlot + kSlot.
size_t Classification::appendNumbers(char* out, uint64_t word, size_t firstExample) const {
    size_t length = 0;
    while (word) {
        const size_t i = firstExample + static_cast<size_t>(std::countr_zero(word));
        // Clears the lowest set bit, so 0b1010 becomes 0b1000.
        word &= word - 1;
        std::memcpy(out + length, &numberSlots_[i * kSlot], kSlot);
        length += numberLength_[i];
    }
    return length;
}

int64_t Classification::writeCount(TextOut& debug, std::string_view label, const Bits& bits) const {
    // Without a debug trace only the count is needed, so no text is built.
    if (!debug.enabled()) return popcount(bits);
    debug.put(label);
    int64_t count = 0;
    for (size_t w = 0; w < bits.size(); ++w) {
        if (!bits[w]) continue;
        count += std::popcount(bits[w]);
        // claim reserves room for a full word of numbers plus the slot overrun, and commit keeps
        // only the bytes actually written.
        char* out = debug.claim(64 * kSlot + kSlot);
        debug.commit(appendNumbers(out, bits[w], w * 64));
    }
    debug.put('\n');
    return count;
}

void Classification::appendCount(std::string& out, std::string_view label, const Bits& bits) const {
    out += label;
    char text[64 * kSlot + kSlot];
    for (size_t w = 0; w < bits.size(); ++w)
        if (bits[w]) out.append(text, appendNumbers(text, bits[w], w * 64));
    out += '\n';
}

// The CoveringDecisionClass line does not depend on the test example: it is built once per class.
const std::string& Classification::classLine(int j) {
    // An empty line means it is not built yet; a built line holds at least the label, so it is
    // never empty again.
    std::string& line = classLines_[static_cast<size_t>(j)];
    if (line.empty()) appendCount(line, kLabelClass, classEqual_[static_cast<size_t>(j)]);
    return line;
}

// Score of class j from the covering rules. c counts covered base examples in class j, and g is
// the covered count times the class size. a counts examples inside a negative rule's premise and
// its own conclusion, and v is the conclusion count times the negative-cover count. The score is
// c^2/g - a^2/v, a term being 0 when its denominator is 0; c = 3 with 4 covered and a class of 5
// gives 9 / 20 = 0.45.
double Classification::coveredScore(TextOut& debug, const std::vector<size_t>& covering, int j) {
    Bits& part = scratchA_;    // premises of the rules in question
    Bits& other = scratchB_;   // second set of the step
    // These scratch bitsets are members that uncoveredPlan, uncoveredScore and simpleDecision also
    // write, so none of these calls may overlap.
    Bits& joint = scratchC_;
    std::fill(part.begin(), part.end(), 0);
    bool anyPositive = false;
    for (size_t r : covering) {
        if (!unionContains(r, j)) continue;
        anyPositive = true;
        orInto(part, premise_[r]);
    }
    // kNoSupportScore loses to any supported class, which scores at least -1 because a cannot
    // exceed either factor of v.
    if (!anyPositive) return kNoSupportScore;

    // The covered set is matched against truncated-value membership, while classSize_ counts exact
    // members only.
    const Bits& cls = classTrunc_[static_cast<size_t>(j)];
    for (size_t w = 0; w < words_; ++w) joint[w] = part[w] & cls[w];
    const int64_t c = writeCount(debug, kLabelConditionAndClass, joint);
    debug.put("+CoveringConditionPart_and_DecisionClass :");
    debug.putG(static_cast<double>(c));
    debug.put('\n');
    const int64_t cp = writeCount(debug, kLabelCondition, part);
    debug.put(classLine(j));
    const int64_t g = cp * classSize_[static_cast<size_t>(j)];
    debug.put("+CoveringDecisionClass * CoveringConditionPart :");
    debug.putG(static_cast<double>(g));
    debug.put('\n');

    std::fill(part.begin(), part.end(), 0);
    std::fill(other.begin(), other.end(), 0);
    std::fill(joint.begin(), joint.end(), 0);
    for (size_t r : covering) {
        if (!negativeFor(r, j)) continue;
        orInto(part, premise_[r]);
        orInto(other, conclusion_[r]);
        // joint collects, rule by rule, the examples inside both a negative rule's premise and its
        // own conclusion, not the intersection of the two unions.
        for (size_t w = 0; w < words_; ++w) joint[w] |= premise_[r][w] & conclusion_[r][w];
    }
    const int64_t a = writeCount(debug, kLabelConditionAndUnion, joint);
    debug.put("-CoveringConditionPart_and_UnionDecisionClasses :");
    debug.putG(static_cast<double>(a));
    debug.put('\n');
    const int64_t cu = writeCount(debug, kLabelUnion, other);
    const int64_t cn = writeCount(debug, kLabelCondition, part);
    const int64_t v = cu * cn;
    debug.put("-CoveringUnionDecisionClasses * CoveringConditionPart :");
    debug.putG(static_cast<double>(v));
    debug.put('\n');
    debug.put("--\n");

    const double cd = static_cast<double>(c), gd = static_cast<double>(g);
    const double ad = static_cast<double>(a), vd = static_cast<double>(v);
    return (g > 0 ? cd * cd / gd : 0.0) - (v > 0 ? ad * ad / vd : 0.0);
}

// Candidates, ratios and count lines of a class do not depend on the example either: they are
// found once, and the trace is kept whole unless it is too large to keep.
const Classification::UncoveredPlan& Classification::uncoveredPlan(int j, bool withTrace) {
    UncoveredPlan& plan = uncoveredPlans_[static_cast<size_t>(j)];
    // Built once per class. A plan first built without a trace never gets one, and later traced
    // calls write the counts afresh in uncoveredScore.
    if (plan.ready) return plan;
    plan.ready = true;
    const size_t jj = static_cast<size_t>(j);
    const Bits& cls = classTrunc_[jj];
    const int64_t g = classSize_[jj];
    Bits& joint = scratchC_;
    size_t traceSize = 0;
    for (size_t r = 0; r < rules_.size(); ++r) {
        if (!unionContains(r, j)) continue;
        for (size_t w = 0; w < words_; ++w) joint[w] = premise_[r][w] & cls[w];
        const int64_t f = popcount(joint);
        // A class without base examples has ratio 0, so its score stays 0.
        plan.candidates.push_back({r, g > 0 ? static_cast<double>(f) / static_cast<double>(g) : 0.0});
        if (!withTrace) continue;
        // Sized like appendCount's output (label, numbers, newline) followed by the class line.
        traceSize += kLabelConditionAndClass.size() + 1 + classLine(j).size();
        for (size_t w = 0; w < words_; ++w) {
            for (uint64_t word = joint[w]; word; word &= word - 1)
                traceSize += numberLength_[w * 64 + static_cast<size_t>(std::countr_zero(word))];
        }
    }
    // The trace is kept only if it fits in what remains of kTraceCacheLimit across all classes.
    // traceCacheUsed_ grows only by sizes that fit, so the subtraction cannot wrap.
    if (withTrace && traceSize <= kTraceCacheLimit - traceCacheUsed_) {
        traceCacheUsed_ += traceSize;
        plan.trace.reserve(traceSize);
        for (const auto& [r, ratio] : plan.candidates) {
            for (size_t w = 0; w < words_; ++w) joint[w] = premise_[r][w] & cls[w];
            appendCount(plan.trace, kLabelConditionAndClass, joint);
            plan.trace += classLine(j);
        }
        plan.traceKept = true;
    }
    return plan;
}

// Score of class j for an example that no rule covers: each rule whose union holds j adds (1 -
// distance) * ratio, where distance is the mean of its premise terms in [0, 1]. Terms 0.25 and 0
// give distance 0.125, and a ratio of 0.4 then adds 0.875 * 0.4 = 0.35. testValue_ and
// testUnknown_ must already hold this example.
double Classification::uncoveredScore(TextOut& debug, const Example& test, int j) {
    const size_t jj = static_cast<size_t>(j);
    const UncoveredPlan& plan = uncoveredPlan(j, debug.enabled());
    if (debug.enabled()) {
        if (plan.traceKept) {
            debug.put(plan.trace);
        } else {
            Bits& joint = scratchC_;
            for (const auto& [r, ratio] : plan.candidates) {
                for (size_t w = 0; w < words_; ++w) joint[w] = premise_[r][w] & classTrunc_[jj][w];
                writeCount(debug, kLabelConditionAndClass, joint);
                debug.put(classLine(j));
            }
        }
    }
    double score = 0;
    for (const auto& [r, ratio] : plan.candidates) {
        const std::vector<Condition>& conditions = rules_[r].conditions;
        double sum = 0;
        for (size_t c = 1; c < conditions.size(); ++c) {
            const Condition& cond = conditions[c];
            const size_t at = static_cast<size_t>(cond.attribute);
            const bool flat = at < testValue_.size();
            const double v = flat ? testValue_[at] : valueOf(test, cond.attribute);
            const AttributeKind kind = kinds_[at];
            if (flat ? testUnknown_[at] != 0 : isUndefinedCell(test, at)) {
                sum += 1.0;  // an unknown value meets no condition
            } else if (kind != AttributeKind::Integer && kind != AttributeKind::Continuous) {
                // Other kinds compare by equality only: 0 on a match, 1 otherwise.
                sum += v == cond.value ? 0.0 : 1.0;
            } else if (!cond.holds(v)) {
                sum += 1.0;
            } else {
                // Inside a numeric bound the term is the distance to the bound in class scales,
                // capped at 1; bound 5, value 6 and scale 4 give 0.25.
                const double scale = scale_[jj][static_cast<size_t>(cond.attribute)];
                // A zero scale: on the bound the term is 0, inside it the full 1.
                if (scale == 0) sum += v == cond.value ? 0.0 : 1.0;
                else sum += std::min(std::fabs(v - cond.value) / scale, 1.0);
            }
        }
        const size_t terms = conditions.size() - 1;
        // A rule without premise conditions has distance 0 and adds its full ratio.
        const double distance = terms > 0 ? sum / static_cast<double>(terms) : 0.0;
        score += (1 - distance) * ratio;
    }
    return score;
}

// lo is the highest at-least class and hi the lowest at-most class among the covering rules, -1
// where there is none; equality conclusions give no bound. Rules without conditions have class -1
// and are skipped before conditions[0] is read.
void Classification::bounds(const std::vector<size_t>& covering, int& lo, int& hi) const {
    // Conclusions that name no class (value -1 or beyond the last class) give no bound.
    lo = -1, hi = -1;
    const int n = classCount();
    for (size_t r : covering) {
        const double k = ruleClass_[r];
        if (k < 0 || k >= n) continue;
        const int kc = static_cast<int>(k);
        const Relation rel = rules_[r].conditions[0].relation;
        if (rel == Relation::AtLeast && kc > lo) lo = kc;
        if (rel == Relation::AtMost && (hi < 0 || kc < hi)) hi = kc;
    }
}

// The trace: the bounds, the count of every class between two bounds, then "--".
int Classification::simpleDecision(TextOut& debug, const std::vector<size_t>& covering) {
    int lo = -1, hi = -1;
    bounds(covering, lo, hi);
    debug.put("lo: ");
    debug.put(lo >= 0 ? className(lo) : std::string("-"));
    debug.put(" hi: ");
    debug.put(hi >= 0 ? className(hi) : std::string("-"));
    debug.put('\n');
    int decided = 0;
    // With no bound the most frequent base class is chosen; with one bound, or two equal ones,
    // that class is chosen.
    if (lo < 0 && hi < 0) {
        decided = mostFrequent_;
        debug.put("most frequent class: ");
        debug.put(className(decided));
        debug.put('\n');
    } else if (hi < 0 || lo == hi) {
        decided = lo;
    } else if (lo < 0) {
        decided = hi;
    } else {
        // Between the bounds, or between contradictory ones: the class most of the base examples
        // that the covering rules cover belong to.
        Bits& part = scratchA_;
        std::fill(part.begin(), part.end(), 0);
        for (size_t r : covering) orInto(part, premise_[r]);
        int64_t bestCount = -1;
        // The scan starts from the smaller bound and only a strictly larger count wins, so ties go
        // to the lower class; bounds lo = 3 and hi = 1 scan classes 1 to 3.
        for (int j = std::min(lo, hi); j <= std::max(lo, hi); ++j) {
            int64_t count = 0;
            const Bits& cls = classEqual_[static_cast<size_t>(j)];
            for (size_t w = 0; w < words_; ++w) count += std::popcount(part[w] & cls[w] & activeBase_[w]);
            debug.put(className(j));
            debug.put(" : ");
            debug.putInt(count);
            debug.put('\n');
            if (count > bestCount) {
                bestCount = count;
                decided = j;
            }
        }
    }
    debug.put("--\n");
    return decided;
}

void Classification::writeClassDecisionLine(TextOut& cls, int decided) const {
    cls.put("Decision: ");
    if (decided >= 0) cls.put(className(decided));
    cls.put('\n');
}

// Writes the example's number and covering rules to cls and debug, then the decision. Returns the
// decided class, or -1 when the scheme gives a range or there are no classes.
int Classification::classifyExample(TextOut& cls, TextOut& debug, const Example& test, int ordinal) {
    // The example's values (and which are unknown) side by side, for the many rules that read them.
    const size_t width = std::max(header_.attributes.size(), test.values.size());
    testValue_.resize(width);
    testUnknown_.resize(width);
    for (size_t a = 0; a < width; ++a) {
        testValue_[a] = valueOf(test, static_cast<int>(a));
        testUnknown_[a] = isUndefinedCell(test, a);
    }
    const auto holds = [&](const Condition& condition) {
        const size_t a = static_cast<size_t>(condition.attribute);
        // Attributes beyond width fall back to holdsFor.
        if (a >= width) return holdsFor(condition, test);
        return !testUnknown_[a] && condition.holds(testValue_[a]);
    };
    std::vector<size_t> covering;
    std::string marks;
    for (size_t r = 0; r < rules_.size(); ++r) {
        const std::vector<Condition>& conditions = rules_[r].conditions;
        const Condition* failing = nullptr;
        for (size_t c = 1; c < conditions.size(); ++c) {
            if (!holds(conditions[c])) {
                failing = &conditions[c];
                break;
            }
        }
        if (!failing) {
            covering.push_back(r);
        } else if (failing->relation == Relation::Equal && scheme_ == Scheme::Score) {
            marks += '[';
            marks += std::to_string(r + 1);
            marks += "] ";
        }
    }

    cls.putInt(ordinal + 1);
    cls.put(": ");
    debug.put(marks);
    for (size_t k = 0; k < covering.size(); ++k) {
        if (k > 0) {
            cls.put(", ");
            debug.put(", ");
        }
        cls.putInt(static_cast<long long>(covering[k] + 1));
        debug.putInt(static_cast<long long>(covering[k] + 1));
    }
    cls.put('\n');
    debug.put('\n');

    const int n = classCount();
    if (n == 0) {
        writeClassDecisionLine(cls, -1);
        return -1;
    }

    if (scheme_ == Scheme::Simple) {
        const int decided = simpleDecision(debug, covering);
        writeClassDecisionLine(cls, decided);
        return decided;
    }

    // Interval prints the range the bounds allow: none gives <first, last>, only hi gives <hi, and
    // only lo gives >lo. lo < hi gives <lo, hi>, equal bounds give the class itself, and lo > hi
    // gives >hi, lo<. No single class is decided.
    if (scheme_ == Scheme::Interval) {
        int lo = -1, hi = -1;
        bounds(covering, lo, hi);
        cls.put("Decision: ");
        if (lo < 0 && hi < 0) {
            cls.put("<"), cls.put(className(0)), cls.put(", "), cls.put(className(n - 1)), cls.put(">");
        } else if (lo < 0) {
            cls.put("<"), cls.put(className(hi));
        } else if (hi < 0) {
            cls.put(">"), cls.put(className(lo));
        } else if (lo < hi) {
            cls.put("<"), cls.put(className(lo)), cls.put(", "), cls.put(className(hi)), cls.put(">");
        } else if (lo == hi) {
            cls.put(className(lo));
        } else {
            cls.put(">"), cls.put(className(hi)), cls.put(", "), cls.put(className(lo)), cls.put("<");
        }
        cls.put('\n');
        return -1;
    }

    // With Coverage and no covering rule, the whole class range is printed and no class is
    // decided.
    if (covering.empty() && scheme_ == Scheme::Coverage) {
        cls.put("Decision: <");
        cls.put(className(0));
        cls.put(", ");
        cls.put(className(n - 1));
        cls.put(">\n");
        return -1;
    }

    int best = 0;
    double bestScore = 0;
    for (int j = 0; j < n; ++j) {
        // uncoveredScore is reached only when no rule covers and the scheme is none of Simple,
        // Interval or Coverage.
        const double score = covering.empty() ? uncoveredScore(debug, test, j) : coveredScore(debug, covering, j);
        debug.put(className(j));
        debug.put(" : ");
        debug.putG(score);
        debug.put("\n--\n");
        // Class 0 always sets the first best, and only a strictly higher score replaces it, so
        // ties go to the lowest class.
        if (j == 0 || score > bestScore) {
            best = j;
            bestScore = score;
        }
    }
    writeClassDecisionLine(cls, best);
    return best;
}

}  // namespace tessel::classifier
