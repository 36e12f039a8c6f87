/*
 * Runs domlem through mincover's rule-program driver, handing it an adapter that packs the rule
 * type and consistency level into DomlemSettings for the sequential-covering induction.
 */
#include "rules/domlem/domlem_run.h"

#include "rules/domlem/domlem_induction.h"
#include "rules/mincover/mincover_run.h"

namespace tessel {

namespace {

RuleList induceDomlem(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                      RuleType ruleType, double level, std::FILE* progress) {
    // Braces fill DomlemSettings in member order: type, then level.
    return induceDomlemRules(header, examples, unions, {ruleType, level}, progress);
}

}  // namespace

RuleProgramExit runDomlem(const Arguments& args, Console console) {
    return runRuleProgram({"domlem", "DomLem Rules", RlsLayout::Domlem, induceDomlem}, args, console);
}

}  // namespace tessel
