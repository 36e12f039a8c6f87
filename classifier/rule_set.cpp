#include "classifier/rule_set.h"
#include "formats/rls/rls_conditions.h"

#include <optional>

namespace tessel::classifier {
namespace {

class RuleSetBuilder : public rls::Listener {
public:
    RuleSetBuilder(const TableHeader& base, RuleSet& rules) : base_(base), rules_(rules) {}

    void counted(const rls::Counts& counts) override {
        rules_.clear();
        rules_.reserve(static_cast<size_t>(counts.rules));
    }

    void rule(const rls::WrittenRule& written) override {
        Rule rule;
        const std::optional<Condition> conclusion = resolve(written.conclusion);
        if (!conclusion) {
            // Without its conclusion a rule would take its first premise condition as one.
            reject("unknown attribute in a conclusion");
            return;
        }
        rule.conditions.reserve(written.premise.size() + 1);
        rule.conditions.push_back(*conclusion);
        for (const rls::WrittenCondition& c : written.premise) {
            // A condition on an attribute the base table lacks is dropped.
            if (std::optional<Condition> resolved = resolve(c)) rule.conditions.push_back(*resolved);
        }
        rules_.push_back(std::move(rule));
    }

private:
    std::optional<Condition> resolve(const rls::WrittenCondition& written) const {
        const std::optional<rls::PlacedCondition> placed = rls::placeCondition(written, base_.attributes, true);
        if (!placed) return std::nullopt;
        Condition c;
        c.attribute = placed->attribute;
        c.relation = written.relation;
        c.value = placed->value;
        return c;
    }

    const TableHeader& base_;
    RuleSet& rules_;
};

}  // namespace

int readRuleSet(std::FILE* in, const TableHeader& base, RuleSet& rules, const char* scratchPath,
                rls::ReadFailure* failure) {
    RuleSetBuilder builder(base, rules);
    const int status = rls::readRules(in, builder, scratchPath, failure);
    if (status != 1) rules.clear();
    return status;
}

}  // namespace tessel::classifier
