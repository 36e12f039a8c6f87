#include "classifier/rule_set.h"
#include "formats/rls/rls_conditions.h"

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
        // Names are matched in any letter case; a premise condition on an attribute the base table
        // lacks is dropped.
        Rule rule;
        if (!rls::placeRule(written, base_.attributes, rls::NameMatch::IgnoringCase, rule.conditions)) {
            // Without its conclusion a rule would take its first premise condition as one.
            reject("unknown attribute in a conclusion");
            return;
        }
        rules_.push_back(std::move(rule));
    }

private:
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
