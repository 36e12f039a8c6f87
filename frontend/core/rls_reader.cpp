/*
 * Reads a rule file through the rls grammar's listener callbacks, filling a rules header and a
 * rule set whose conditions are placed in the problem table's attribute list. [RULESINFO] entries
 * are paired with rules by position: the nth entry fills the nth rule already read. readRulesFile
 * fills local objects and moves them into the caller's only when the grammar returns 1, so a
 * rejected or unopenable file leaves the caller's header and rules as they were.
 */
#include "frontend/core/rls_reader.h"
#include "formats/rls/rls_conditions.h"
#include "infotable/numbers.h"

#include <climits>
#include <cstdio>
#include <optional>

namespace tessel::frontend {
namespace {

// The leading integer of a text such as " 12\n" (0 when there is none; saturates).
int integerValue(const std::string& text) {
    // Skips blanks and tabs, takes one sign, then digits up to the first other character: " -12x"
    // gives -12, "abc" gives 0.
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        // Clamping inside the loop keeps v from overflowing on a long run of digits;
        // "-99999999999" gives -INT_MAX.
        if (v > INT_MAX) v = INT_MAX;
    }
    return static_cast<int>(negative ? -v : v);
}

class RulesFiller : public rls::Listener {
public:
    RulesFiller(const TableHeader& table, RulesHeader& header, RuleSet& rules)
        : table_(table), header_(header), rules_(rules) {}

    void counted(const rls::Counts& counts) override {
        header_.ruleCount = counts.rules;
        header_.comments.reserve(static_cast<size_t>(counts.remarks));
        rules_.reserve(static_cast<size_t>(counts.rules));
    }
    void input(const std::string& text) override { header_.input = text; }
    void time(const std::string& text) override { header_.time = text; }
    void remark(const std::string&, const std::string& text) override { header_.comments.push_back(text); }

    void rule(const rls::WrittenRule& written) override {
        // Names count letter case here.
        Rule rule;
        // Exact matching, so an attribute whose name differs only in letter case does not match; a
        // failed placement is reported through reject and the rule is not added.
        if (!rls::placeRule(written, table_.attributes, rls::NameMatch::Exact, rule.conditions)) {
            reject("syntax error");
            return;
        }
        rules_.push_back(std::move(rule));
    }

    void infoEntry(const rls::InfoEntry& entry) override {
        // entries_ counts the entries already used, so it is also the index of the next rule to
        // fill.
        if (entries_ >= rules_.size()) return;  // more entries than rules: not kept
        Rule& rule = rules_[entries_++];
        rule.confidence = static_cast<float>(leadingDecimalOrZero(entry.confidence));
        rule.strength = integerValue(entry.strength);
        rule.positiveSupport = entry.positiveSupport;
        rule.negativeSupport = entry.negativeSupport;
    }

private:
    const TableHeader& table_;
    RulesHeader& header_;
    RuleSet& rules_;
    size_t entries_ = 0;
};

}  // namespace

int readRulesFile(const std::string& path, const TableHeader& header, RulesHeader& rulesHeader, RuleSet& rules,
                  const char* scratchPath) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return -1;
    RulesHeader h;
    RuleSet r;
    RulesFiller filler(header, h, r);
    int rc = rls::readRules(in, filler, scratchPath);
    std::fclose(in);
    // Any grammar result other than 1 becomes -1, and the local header and rules are dropped.
    if (rc != 1) return -1;
    rulesHeader = std::move(h);
    rules = std::move(r);
    return 1;
}

}  // namespace tessel::frontend
