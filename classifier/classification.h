// Classification of test examples by the rules of a rule set, with the score scheme of the
// classifier and the two simpler schemes of its earlier builds.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "classifier/rule_set.h"
#include "classifier/text_out.h"
#include "infotable/stream_reader.h"

namespace tessel::classifier {

enum class Scheme {
    Score,     // every example gets a class: coverage scores, or distances when no rule covers it
    Coverage,  // coverage scores only; an example no rule covers stays undecided
    Interval,  // bounds from the covering rules' conclusions; no scores, no debug trace
    // One class from the covering rules' bounds: the bound when they agree or only one is known;
    // between two bounds (or contradictory ones) the class that most base examples covered by
    // the covering rules belong to; without a bound the most frequent class of the base table.
    Simple,
};

class Classification {
public:
    // The base table and the rules must outlive this object.
    Classification(const TableHeader& baseHeader, const ExampleList& base, const RuleSet& rules, Scheme scheme);

    // Number of classes: values of the decision attribute (0 without one).
    int classCount() const { return static_cast<int>(classNames_.size()); }
    // Position of the decision attribute (the last active decision attribute), or -1.
    int decisionPosition() const { return decision_; }
    const std::string& className(int j) const { return classNames_[static_cast<size_t>(j)]; }

    // Writes the example's rule line and decision line to cls and its trace to debug; returns the
    // decided class, or -1 when no class was decided.
    int classifyExample(TextOut& cls, TextOut& debug, const Example& test, int ordinal);

private:
    using Bits = std::vector<uint64_t>;

    bool unionContains(size_t rule, int j) const;
    // lo: the highest class of the covering "at least" rules, hi: the lowest class of the covering
    // "at most" rules; -1 while there is none.
    void bounds(const std::vector<size_t>& covering, int& lo, int& hi) const;
    int simpleDecision(TextOut& debug, const std::vector<size_t>& covering);
    bool negativeFor(size_t rule, int j) const;
    // Writes label, the numbers of the examples in bits, and a line break; returns their count.
    // Appends the numbers of the examples firstExample + (set bits of word); returns the length.
    // out needs room for 64 * kSlot + kSlot bytes.
    size_t appendNumbers(char* out, uint64_t word, size_t firstExample) const;
    int64_t writeCount(TextOut& debug, std::string_view label, const Bits& bits) const;
    void writeClassDecisionLine(TextOut& cls, int decided) const;
    double coveredScore(TextOut& debug, const std::vector<size_t>& covering, int j);
    double uncoveredScore(TextOut& debug, const Example& test, int j);
    struct UncoveredPlan {
        bool ready = false;
        std::vector<std::pair<size_t, double>> candidates;  // rule and ratio f / g
        bool traceKept = false;
        std::string trace;  // the count lines of all candidates
    };
    // withTrace: the count lines are kept too (when a trace is written).
    const UncoveredPlan& uncoveredPlan(int j, bool withTrace);
    void appendCount(std::string& out, std::string_view label, const Bits& bits) const;
    const std::string& classLine(int j);

    const TableHeader& header_;
    const RuleSet& rules_;
    Scheme scheme_;
    int decision_ = -1;
    std::vector<std::string> classNames_;
    size_t exampleCount_ = 0;
    size_t words_ = 0;
    std::vector<AttributeKind> kinds_;

    std::vector<Bits> premise_;       // per rule: base examples satisfying its whole premise
    std::vector<Bits> conclusion_;    // per rule: base examples whose decision value satisfies the conclusion
    std::vector<double> ruleClass_;   // per rule: conclusion value truncated toward zero
    std::vector<Bits> classTrunc_;    // per class: decision value truncated equals j
    std::vector<Bits> classEqual_;    // per class: decision value equals j
    std::vector<int64_t> classSize_;  // per class: size of classEqual_
    Bits activeBase_;                 // base examples that take part (no unknown value)
    int mostFrequent_ = 0;            // simple scheme: the most frequent active class, the lower on a tie
    std::vector<std::string> classLines_;  // per class: the CoveringDecisionClass line, built on first use
    std::vector<UncoveredPlan> uncoveredPlans_;  // per class, built on first use
    // Bytes of kept traces over all classes: with many classes a per-class bound would not bound memory.
    static constexpr size_t kTraceCacheLimit = size_t{64} << 20;
    size_t traceCacheUsed_ = 0;
    std::vector<std::vector<double>> mean_, scale_;  // per class and attribute

    static constexpr size_t kSlot = 16;     // room for "i+1, " of any base example
    std::vector<char> numberSlots_;         // "i+1, " of base example i at i * kSlot
    std::vector<uint8_t> numberLength_;
    Bits scratchA_, scratchB_, scratchC_;
    std::vector<double> testValue_;  // the example being classified: value of each attribute
    std::vector<char> testUnknown_;  // and whether it is unknown ("?")
};

}  // namespace tessel::classifier
