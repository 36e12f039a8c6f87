/*
 * Runs a rule program from the command line. It checks the arguments, reads the table header, then
 * the examples, then the approximations, times the induction and writes the rule file whose name
 * is derived from the table's name. runMincover fills a RuleProgram with mincover's name, title,
 * layout and an adapter that packs the rule type and level into MincoverSettings; runRuleProgram
 * does the rest for any such program. The banner is printed first. Each syntax failure prints its
 * message and then the correct syntax to the output stream, and a reader's failure ends the run
 * with that reader's own exit code.
 */
#include "rules/mincover/mincover_run.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <strings.h>

#include "infotable/format.h"
#include "infotable/stream_reader.h"
#include "formats/apx/mincover_apx.h"
#include "rules/mincover/mincover_induction.h"
#include "formats/rls/rls_writer.h"

namespace tessel {

// Only leading spaces and tabs are skipped. An empty or all-blank text fails before the decimal
// reader is reached; otherwise the reader gets the remainder as a view.
bool parseConsistencyLevel(const std::string& text, double& level) {
    const size_t start = text.find_first_not_of(" \t");
    return start != std::string::npos && readDecimalArgument(std::string_view(text).substr(start), level);
}

namespace {

// Matches the signature of RuleProgram::induce, so runRuleProgram can call mincover induction
// without knowing MincoverSettings.
RuleList induceMincover(const TableHeader& header, const ExampleList& examples, const UnionList& unions,
                        RuleType ruleType, double level, std::FILE* progress) {
    MincoverSettings settings;
    settings.ruleType = ruleType;
    settings.level = level;
    return induceMincoverRules(header, examples, unions, settings, progress);
}

}  // namespace

RuleProgramExit runMincover(const Arguments& args, Console console) {
    return runRuleProgram({"mincover", "Minimal Cover Rules", RlsLayout::Mincover, induceMincover}, args, console);
}

RuleProgramExit runRuleProgram(const RuleProgram& program, const Arguments& args, Console console) {
    std::FILE* const out = console.out;
    std::FILE* const err = console.err;
    std::fprintf(out, "Tessel %s module version %s\n", program.title, buildDate().c_str());
    auto syntaxFailure = [&](std::FILE* to, const char* message) {
        std::fputs(message, to);
        std::fprintf(to, "Correct syntax:\n%s <isf-file> <apx-file> <rule-type> [<consist-lev>]\n", program.name);
        return RuleProgramExit::Failure;
    };

    // Three arguments are accepted for possible rules and four for certain ones; the level checks
    // below tie the count to the type.
    if (args.size() != 3 && args.size() != 4)
        return syntaxFailure(out, "Invalid number of command line parameters.\n");
    // The rule type in any letter case.
    std::optional<RuleType> ruleType;
    // Compares the argument with each type's text, ignoring letter case; if neither matches,
    // ruleType stays empty.
    for (RuleType type : {RuleType::Certain, RuleType::Possible})
        if (strcasecmp(args[2].c_str(), ruleTypeText(type)) == 0) ruleType = type;
    if (!ruleType)
        return syntaxFailure(out, "Rule type must be either \"certain\" or \"possible\".\n");
    const bool certain = *ruleType == RuleType::Certain;
    double level = 1.0;
    if (certain) {
        if (args.size() != 4)
            return syntaxFailure(out, "You must specify consistency level when generating certain rules.\n");
        // The negated range test also rejects NaN, because every comparison with NaN is false; 0
        // and 1.5 fail, while 0.8 and 1 pass.
        if (!parseConsistencyLevel(args[3], level) || !(level > 0.0 && level <= 1.0))
            return syntaxFailure(out, "Consistency level must be a number between 0 and 1.\n");
    } else if (args.size() == 4) {
        return syntaxFailure(out, "You cannot specify consistency level when generating possible rules.\n");
    }
    // Only checks that '.isf' occurs somewhere in the first argument, not that the name ends with
    // it.
    if (args[0].find(".isf") == std::string::npos)
        return syntaxFailure(out, "You must specify file with extension '.isf' as first argument.\n");

    TableHeader header;
    if (auto e = readTableHeader(args[0], StreamVariant::Strict, header)) {
        std::fprintf(out, "%s\n", e->message.c_str());
        return static_cast<RuleProgramExit>(e->exitCode);
    }
    // Induction needs a decision attribute, and a header can read without one, so this case has
    // its own exit code.
    if (!header.decisionAttribute()) {
        std::fprintf(out, "Error: There is no active decision attribute in file: %s\n", args[0].c_str());
        return RuleProgramExit::NoDecisionAttribute;
    }
    ExampleList examples;
    if (auto e = readExampleList(args[0], StreamVariant::Strict, header, examples)) {
        std::fprintf(out, "%s\n", e->message.c_str());
        return static_cast<RuleProgramExit>(e->exitCode);
    }

    UnionList unions;
    MincoverApxResult apx =
        readMincoverApproximations(args[1], static_cast<int>(examples.examples.size()), unions);
    // The reader's collected output and error text are printed before its code is checked, so they
    // appear on failure too.
    std::fputs(apx.out.c_str(), out);
    std::fputs(apx.err.c_str(), err);
    if (apx.exitCode != 0) return static_cast<RuleProgramExit>(apx.exitCode);

    // Wall-clock seconds are taken around the induction only; their difference is passed to
    // writeRls as the elapsed time.
    const std::time_t start = std::time(nullptr);
    // Possible rules are given level 1 here whatever was parsed; for them level is never changed
    // from 1.0 anyway.
    RuleList rules = program.induce(header, examples, unions, *ruleType, certain ? level : 1.0, out);
    const std::time_t end = std::time(nullptr);

    const std::string rlsName = mincoverRlsName(args[0]);
    if (!writeRls(rlsName, program.layout, args, static_cast<long long>(end - start), rules)) {
        // errno is saved at once, because the fputs and fflush below may change it before strerror
        // reads it.
        const int reason = errno;
        std::fputs("Could not open output file for writing.\n", out);
        std::fflush(out);
        std::fprintf(err, "Cannot write file %s: %s\n", rlsName.c_str(), std::strerror(reason));
        return RuleProgramExit::Failure;
    }
    return RuleProgramExit::Done;
}

}  // namespace tessel
