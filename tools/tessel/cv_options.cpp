/*
 * Turns the words after "cv" into Options and expands the option lists into the settings to run.
 * parseOptions first looks for a help word, then lets CLI11 collect every option as raw strings,
 * and only afterwards checks and converts each one, so an option not given keeps the default that
 * Options already holds. Small word tables map each choice to the word that options and results
 * use, in both directions. Lists lose their repeats before the final check that --project and
 * --keep-traces come with one setting and one repetition.
 */
#include "tools/tessel/cv_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <utility>

#include "infotable/numbers.h"

namespace tessel::cv {
namespace {

// Returned unchanged by usageText; the exit codes it lists are not set in this file.
const char kUsage[] =
    "Usage: tessel cv FILE.isf [--folds K] [--repeat R] [--seed S] [--rules R,...] [--level L,...]\n"
    "                [--rule-type T,...] [--length N,...] [--strength P,...] [--scheme S,...]\n"
    "                [--jobs N] [--format text|csv|json] [-o FILE] [--project OUT.brx] [--keep-traces]\n"
    "                [--verbose]\n"
    "  Cross-validation of decision rules. Without options: the front-end's 10-fold cross-validation\n"
    "  of minimal cover rules at level 1, whose fold files (FILE_01_l.isf ... FILE_10_t.isf), rules,\n"
    "  classifications and results file (FILE.res) are kept beside FILE.isf. Every fold runs in a\n"
    "  scratch folder of its own; with several settings or repetitions only the result is kept.\n"
    "  --folds K        number of folds, 2 or more (default 10). A class with fewer examples than\n"
    "                   folds is dealt out one example per fold: some folds test none of it\n"
    "  --repeat R       repetitions with other folds (default 1); mean and standard deviation of the\n"
    "                   accuracy over the repetitions\n"
    "  --seed S         stratified random folds from this seed in every repetition; without it the\n"
    "                   first repetition has the front-end's fold assignment and the others random\n"
    "                   folds from seed 1 (repetition r gets the same folds for a given seed)\n"
    "  --rules R        the rules of every fold: mincover (minimal cover, default), omnirule (all\n"
    "                   rules up to a length) or domlem (sequential covering)\n"
    "  --level L        consistency level, 0 to 1 (default 1)\n"
    "  --rule-type T    certain (default) or possible; used only at level 1\n"
    "  --length N       omnirule: the longest rule, 1 or more (default 3)\n"
    "  --strength P     omnirule: the least relative strength of a rule in per cent (default 0)\n"
    "  --scheme S       the classifier's decision scheme: score (default), coverage, interval or simple\n"
    "  Lists such as --level 1,0.9,0.8 or --rules mincover,domlem run every combination on the same\n"
    "  folds and end with a comparison table.\n"
    "  --jobs N         folds run at once (default: the number of cores); the result does not\n"
    "                   depend on it\n"
    "  --format F       text (default), csv or json: the whole result, every fold's confusion matrix\n"
    "                   included, for csv and json\n"
    "  -o FILE          write the result to FILE instead of standard output\n"
    "  --project F      also save the project with the folds and their results as F (one setting,\n"
    "                   one repetition)\n"
    "  --keep-traces    keep the classifier's trace of every example (FILE_NN_t.dbg, which can run to\n"
    "                   gigabytes; one setting, one repetition)\n"
    "  --verbose        also show the front-end's information-bar text, and what the modules print\n"
    "                   (on standard error)\n"
    "Exit code 0 when every fold was counted, 1 when a fold failed, 2 for a wrong command line.\n";

// Keeps the first occurrence of each value in its first position, comparing with ==: --level
// 1,0.9,1 becomes 1,0.9. The search is quadratic, which is harmless for lists typed on a command
// line.
template <class T>
void dropDuplicates(std::vector<T>& values) {
    std::vector<T> kept;
    for (const T& v : values)
        if (std::find(kept.begin(), kept.end(), v) == kept.end()) kept.push_back(v);
    values = std::move(kept);
}

// Succeeds only if from_chars consumes the whole text and the number lies in [low, high]. "10x"
// stops before the x and fails; "1" with low 2 fails on the range. A number too large for long
// long fails through ec. value may be written even when the result is false.
bool readInt(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && at == end && value >= low && value <= high;
}

// The words of a choice, each with the value it names.
template <class Value>
using Words = std::pair<Value, const char*>;

// Each table lists each value once, so wordFor and valueNamed are inverse lookups over the same
// pairs.
constexpr Words<RuleAlgorithm> kRulesModules[] = {
    {RuleAlgorithm::MinimalCover, "mincover"}, {RuleAlgorithm::AllRules, "omnirule"}, {RuleAlgorithm::Domlem, "domlem"}};
constexpr Words<DecisionScheme> kSchemes[] = {{DecisionScheme::Score, "score"},
                                              {DecisionScheme::Coverage, "coverage"},
                                              {DecisionScheme::Interval, "interval"},
                                              {DecisionScheme::Simple, "simple"}};
constexpr Words<ReportFormat> kFormats[] = {
    {ReportFormat::Text, "text"}, {ReportFormat::Csv, "csv"}, {ReportFormat::Json, "json"}};

// Linear search by value; "" comes back only for a value absent from the table.
template <class Value, size_t N>
const char* wordFor(const Words<Value> (&words)[N], Value value) {
    for (const auto& [v, word] : words)
        if (v == value) return word;
    return "";
}

// Exact, case-sensitive match of the whole word: "Score" or "score " name nothing.
template <class Value, size_t N>
std::optional<Value> valueNamed(const Words<Value> (&words)[N], std::string_view text) {
    for (const auto& [v, word] : words)
        if (text == word) return v;
    return std::nullopt;
}

// The values the words name, in their order; false (and the word that names none) on a word that
// names no value.
template <class Value>
bool valuesNamed(const std::vector<std::string>& texts, std::optional<Value> (*named)(std::string_view),
                 std::vector<Value>& values, std::string& wrong) {
    // Collects into a local list so the caller's list, and with it the default, stays untouched
    // when a word fails. On success the given words replace the default rather than adding to it.
    std::vector<Value> read;
    for (const std::string& text : texts) {
        const std::optional<Value> value = named(text);
        if (!value) {
            wrong = text;
            return false;
        }
        read.push_back(*value);
    }
    values = std::move(read);
    return true;
}

}  // namespace

// Thin wrappers that bind each shared lookup to its table, so callers such as valuesNamed can take
// a plain function pointer.
const char* rulesModuleText(RuleAlgorithm algorithm) { return wordFor(kRulesModules, algorithm); }
std::optional<RuleAlgorithm> rulesModuleNamed(std::string_view word) { return valueNamed(kRulesModules, word); }
const char* schemeText(DecisionScheme scheme) { return wordFor(kSchemes, scheme); }
std::optional<DecisionScheme> schemeNamed(std::string_view word) { return valueNamed(kSchemes, word); }
const char* reportFormatText(ReportFormat format) { return wordFor(kFormats, format); }
std::optional<ReportFormat> reportFormatNamed(std::string_view word) { return valueNamed(kFormats, word); }

// Length and strength appear only for omnirule, matching settings(), which fixes them for the
// other modules.
std::string Setting::label() const {
    std::string text = std::string(rulesModuleText(rules)) + " level " + formatGeneral(level) + " " + ruleTypeText(ruleType);
    if (allRules()) text += " length " + std::to_string(length) + " strength " + formatGeneral(strength);
    return text + " " + schemeText(scheme);
}

// Six nested loops give the product of the lists, with the last list (schemes) varying fastest.
// Output follows first appearance after normalising.
std::vector<Setting> Options::settings() const {
    std::vector<Setting> out;
    for (RuleAlgorithm r : rules)
        for (double l : levels)
            for (RuleType t : ruleTypes)
                for (int n : lengths)
                    for (double s : strengths)
                        for (DecisionScheme c : schemes) {
                            const bool allRules = r == RuleAlgorithm::AllRules;
                            // Normalises the values that do not apply: below level 1 the rule type
                            // becomes Certain, and for modules other than omnirule length becomes
                            // 3 and strength 0. For example, --rules mincover,omnirule --length
                            // 3,5 gives three settings (mincover, omnirule 3, omnirule 5) rather
                            // than four.
                            const Setting setting{r, l, l == 1 ? t : RuleType::Certain, allRules ? n : 3, allRules ? s : 0, c};
                            // Drops a normalised combination already present, comparing with the
                            // defaulted operator== over all six fields.
                            if (std::find(out.begin(), out.end(), setting) == out.end()) out.push_back(setting);
                        }
    return out;
}

const char* usageText() { return kUsage; }

// Writes into options only what was given. On Error, options may already hold some of the values
// parsed before the failing one.
Parsed parseOptions(const std::vector<std::string>& args, Options& options, std::string& message) {
    // Scans for help before CLI11 runs, so "--help" anywhere wins even on an otherwise wrong
    // command line.
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return Parsed::Help;

    CLI::App app{"tessel cv", "tessel cv"};
    // Called with no names, it removes CLI11's own help flag, since help is handled by the scan
    // above.
    app.set_help_flag();
    // Any word that no option takes becomes a ParseError instead of being ignored.
    app.allow_extras(false);
    std::vector<std::string> tables, rules, levels, ruleTypes, lengths, strengths, schemes;
    // format starts as the current format's word, so without --format the value checked below is
    // the default's own word.
    std::string folds, repeat, seed, jobs, format = reportFormatText(options.format);
    // The positional collects every free word, so two tables reach the count check below instead
    // of failing inside CLI11.
    app.add_option("table", tables);
    app.add_option("--folds", folds);
    app.add_option("--repeat", repeat);
    app.add_option("--seed", seed);
    // Each option splits its value at commas: --rules mincover,domlem yields two words. Refusing
    // extra arguments keeps a following file name from being swallowed into the list.
    app.add_option("--rules", rules)->delimiter(',')->allow_extra_args(false);
    app.add_option("--level", levels)->delimiter(',')->allow_extra_args(false);
    app.add_option("--rule-type", ruleTypes)->delimiter(',')->allow_extra_args(false);
    app.add_option("--length", lengths)->delimiter(',')->allow_extra_args(false);
    app.add_option("--strength", strengths)->delimiter(',')->allow_extra_args(false);
    app.add_option("--scheme", schemes)->delimiter(',')->allow_extra_args(false);
    app.add_option("--jobs", jobs);
    app.add_option("--format", format);
    app.add_option("-o,--output", options.output);
    app.add_option("--project", options.project);
    app.add_flag("--keep-traces", options.keepTraces);
    app.add_flag("--verbose", options.verbose);
    try {
        // CLI11 takes the words last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        message = e.what();
        return Parsed::Error;
    }

    // Exactly one table; none and several get different messages.
    if (tables.size() != 1) {
        message = tables.empty() ? "which table? (tessel cv FILE.isf)" : "one table only";
        return Parsed::Error;
    }
    options.table = tables.front();
    if (options.table.empty()) {
        message = "the table's name is empty";
        return Parsed::Error;
    }
    // Shared scratch value for every whole-number read below; each use overwrites it.
    long long n = 0;
    if (!folds.empty()) {
        if (!readInt(folds, 2, 100000, n)) {
            message = "--folds is a whole number, 2 or more, not '" + folds + "'";
            return Parsed::Error;
        }
        options.folds = static_cast<int>(n);
    }
    if (!repeat.empty()) {
        if (!readInt(repeat, 1, 100000, n)) {
            message = "--repeat is a whole number, 1 or more, not '" + repeat + "'";
            return Parsed::Error;
        }
        options.repeat = static_cast<int>(n);
    }
    // Any unsigned 64-bit value is allowed, so a plain from_chars with a full-consumption check
    // replaces readInt's signed bounds.
    if (!seed.empty()) {
        std::uint64_t s = 0;
        const char* end = seed.data() + seed.size();
        auto [at, ec] = std::from_chars(seed.data(), end, s);
        if (ec != std::errc() || at != end) {
            message = "--seed is a whole number from 0 to 18446744073709551615, not '" + seed + "'";
            return Parsed::Error;
        }
        options.seed = s;
    }
    if (!jobs.empty()) {
        if (!readInt(jobs, 1, 1024, n)) {
            message = "--jobs is a whole number from 1 to 1024, not '" + jobs + "'";
            return Parsed::Error;
        }
        options.jobs = static_cast<int>(n);
    }
    std::string wrong;
    if (!rules.empty() && !valuesNamed(rules, rulesModuleNamed, options.rules, wrong)) {
        message = "the rules are mincover, omnirule or domlem, not '" + wrong + "'";
        return Parsed::Error;
    }
    if (!levels.empty()) {
        options.levels.clear();
        for (const std::string& l : levels) {
            double v = 0;
            // Written as !(v >= 0 && v <= 1) so that a NaN, for which both comparisons are false,
            // is also rejected.
            if (!readDecimal(l, v) || !(v >= 0 && v <= 1)) {
                message = "the level must be a number from 0 to 1 with a \".\" for the decimal point (a \",\" separates the "
                          "levels of a list), not '" + l + "'";
                return Parsed::Error;
            }
            options.levels.push_back(v);
        }
    }
    if (!ruleTypes.empty() && !valuesNamed(ruleTypes, ruleTypeNamed, options.ruleTypes, wrong)) {
        message = "the rule type is certain or possible, not '" + wrong + "'";
        return Parsed::Error;
    }
    if (!lengths.empty()) {
        options.lengths.clear();
        for (const std::string& l : lengths) {
            if (!readInt(l, 1, 1000, n)) {
                message = "--length is a whole number from 1 to 1000, not '" + l + "'";
                return Parsed::Error;
            }
            options.lengths.push_back(static_cast<int>(n));
        }
    }
    if (!strengths.empty()) {
        options.strengths.clear();
        for (const std::string& s : strengths) {
            double v = 0;
            if (!readDecimal(s, v) || !(v >= 0 && v <= 100)) {
                message = "--strength is a per cent from 0 to 100, not '" + s + "'";
                return Parsed::Error;
            }
            options.strengths.push_back(v);
        }
    }
    if (!schemes.empty() && !valuesNamed(schemes, schemeNamed, options.schemes, wrong)) {
        message = "the scheme is score, coverage, interval or simple, not '" + wrong + "'";
        return Parsed::Error;
    }
    // Runs even without --format, checking the default word, which always names a value.
    if (const std::optional<ReportFormat> named = reportFormatNamed(format)) {
        options.format = *named;
    } else {
        message = "the format is text, csv or json, not '" + format + "'";
        return Parsed::Error;
    }
    // Done before the check below, so --rules domlem,domlem still counts as one setting.
    dropDuplicates(options.rules);
    dropDuplicates(options.levels);
    dropDuplicates(options.ruleTypes);
    dropDuplicates(options.lengths);
    dropDuplicates(options.strengths);
    dropDuplicates(options.schemes);
    // keepsFoldFiles counts normalised settings, so --length 3,5 with mincover alone is still one
    // setting and allows --project. When both options are given, the message names --keep-traces.
    if (!options.keepsFoldFiles() && (!options.project.empty() || options.keepTraces)) {
        message = std::string(options.keepTraces ? "--keep-traces" : "--project") +
                  " keeps the files of one run: it takes one setting and one repetition";
        return Parsed::Error;
    }
    return Parsed::Run;
}

}  // namespace tessel::cv
