#include "classifier/rule_set.h"
#include "infotable/numbers.h"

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
        for (size_t position = 0; position < base_.attributes.size(); ++position) {
            const Attribute& a = base_.attributes[position];
            if (!rls::equalIgnoringCase(a.name, written.attribute)) continue;
            Condition c;
            c.attribute = static_cast<int>(position);
            c.relation = written.relation;
            if (a.kind == AttributeKind::Qualitative) {
                c.value = -1;
                for (size_t k = 0; k < a.values.size(); ++k) {
                    if (rls::equalIgnoringCase(a.values[k], written.value)) {
                        c.value = static_cast<double>(k);
                        break;
                    }
                }
            } else {
                c.value = leadingDecimalOrZero(written.value);
            }
            return c;
        }
        return std::nullopt;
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
