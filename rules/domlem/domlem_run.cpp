#include "rules/domlem/domlem_run.h"

#include "rules/domlem/domlem_induction.h"
#include "rules/mincover/mincover_run.h"

namespace tessel {

namespace {

RuleList induceDomlem(const TableHeader& header, const ExampleList& examples, const UnionList& unions, bool certain,
                      double level, std::FILE* progress) {
    return induceDomlemRules(header, examples, unions, {certain, level}, progress);
}

}  // namespace

int runDomlem(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
    return runRuleProgram({"domlem", "DomLem Rules", RlsLayout::Domlem, induceDomlem}, args, out, err);
}

}  // namespace tessel
