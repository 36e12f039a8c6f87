/*
 * Filters an RLS rule file by strength, confidence and premise length. The command line is parsed
 * into Bounds. The file is then read through a listener that collects its file info, rules and
 * [RULESINFO] entries, and rejected unless every rule has an entry. The kept rules are renumbered
 * from 1 and written into a new [RULES] and [RULESINFO] text, with a remark that records the
 * bounds. runFilter drives this order and refuses to write a file when no rule passes.
 */
#include "rules/filter/filter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "system/files.h"
#include "infotable/format.h"

namespace tessel::filter {

namespace {

const char kUsage[] =
    "Usage: filter file.rls min_strength max_strength min_confidence max_confidence min_length max_length "
    "-o output.rls\n";

// from_chars rejects a leading '+', so it is skipped first. The whole text must be consumed and
// nonempty: "+5" gives 5, while "5x" and "+" fail.
bool parseInt(const std::string& text, int& value) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && end == last && first != last;
}

// Copies each section the reader reports into the RuleFile. hasFileInfo turns on only when an
// Input line arrives.
class Collector : public rls::Listener {
public:
    explicit Collector(RuleFile& file) : file_(file) {}
    void input(const std::string& text) override {
        file_.hasFileInfo = true;
        file_.input = text;
    }
    void time(const std::string& text) override { file_.time = text; }
    void remark(const std::string& label, const std::string& text) override { file_.remarks.emplace_back(label, text); }
    void rule(const rls::WrittenRule& r) override { file_.rules.push_back(r); }
    void infoEntry(const rls::InfoEntry& e) override { file_.entries.push_back(e); }

private:
    RuleFile& file_;
};

void appendCondition(std::string& out, const rls::WrittenCondition& c) {
    static const char* const relations[] = {" >= ", " <= ", " = "};
    out += "( ";
    out += c.attribute;
    // The array is indexed by the relation's enum value, so its order must follow the enum's
    // numbering.
    out += relations[static_cast<int>(c.relation)];
    out += c.value;
    out += " )";
}

// Writes a line such as "3: ( a >= 1 ) & ( b <= 2 ) => ( d >= 4 )". A rule with an empty premise
// gets just " => " before its conclusion.
void appendRule(std::string& out, int number, const rls::WrittenRule& rule) {
    out += std::to_string(number);
    out += ": ";
    for (size_t i = 0; i < rule.premise.size(); ++i) {
        if (i) out += " & ";
        appendCondition(out, rule.premise[i]);
    }
    out += " => ";
    appendCondition(out, rule.conclusion);
    out += '\n';
}

// An empty list still ends its line.
void appendNumbers(std::string& out, const std::vector<int>& numbers) {
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(numbers[i]);
    }
    out += '\n';
}

}  // namespace

std::optional<FilterCommandLine> parseCommandLine(const std::vector<std::string>& args) {
    // Exactly nine arguments are accepted: the input, six bounds, "-o" and the output.
    if (args.size() != 9 || args[7] != "-o" || args[0].empty() || args[8].empty()) return std::nullopt;
    FilterCommandLine cl;
    cl.input = args[0];
    cl.output = args[8];
    Bounds& b = cl.bounds;
    int minStrength = 0, maxStrength = 0;
    // Strengths are read as integers and stored as doubles, and confidences are read as decimals.
    // Any failure rejects the whole command line.
    if (!parseInt(args[1], minStrength) || !parseInt(args[2], maxStrength) || !readDecimalArgument(args[3], b.minConfidence) ||
        !readDecimalArgument(args[4], b.maxConfidence) || !parseInt(args[5], b.minLength) || !parseInt(args[6], b.maxLength))
        return std::nullopt;
    b.minStrength = minStrength;
    b.maxStrength = maxStrength;
    // Keeps the bounds as typed, for the Rem line of the output.
    b.text = "strength " + args[1] + " to " + args[2] + ", confidence " + args[3] + " to " + args[4] +
             ", rule length " + args[5] + " to " + args[6];
    return cl;
}

std::optional<RuleFile> readRuleFile(const std::string& name, std::string& error) {
    // A folder opens for reading here but can never be read.
    std::error_code ec;
    std::FILE* in = std::filesystem::is_directory(name, ec) ? nullptr : std::fopen(name.c_str(), "r");
    if (!in) {
        error = "Cannot open rules file: " + name;
        return std::nullopt;
    }
    RuleFile file;
    Collector collector(file);
    rls::ReadFailure failure;
    // Only status 1 counts as success. Any other status turns the reported failure into the
    // message.
    const int status = rls::readRules(in, collector, nullptr, &failure);
    std::fclose(in);
    if (status != 1) {
        error = rls::failureMessage(name, failure);
        return std::nullopt;
    }
    // Strength and confidence come from [RULESINFO], which repeats the rules in their order.
    if (file.entries.size() != file.rules.size()) {
        error = "The [RULESINFO] section of " + name + " does not describe every rule";
        return std::nullopt;
    }
    return file;
}

// Strength and confidence are converted from the entry's text, and length is the number of premise
// conditions. With bounds strength 2 to 5, confidence 0.8 to 1 and length 1 to 2, an entry with
// strength 3, confidence 0.9 and two conditions is kept.
bool withinBounds(const rls::InfoEntry& entry, const Bounds& bounds) {
    const double strength = leadingDecimalOrZero(entry.strength);
    const double confidence = leadingDecimalOrZero(entry.confidence);
    const int length = static_cast<int>(entry.rule.premise.size());
    return bounds.minStrength <= strength && strength <= bounds.maxStrength && bounds.minConfidence <= confidence &&
           confidence <= bounds.maxConfidence && bounds.minLength <= length && length <= bounds.maxLength;
}

std::string filteredText(const RuleFile& file, const Bounds& bounds, const std::string& commandText) {
    std::string out = "[FILEINFO]\n";
    if (file.hasFileInfo) {
        // Input, time and remarks are appended exactly as stored, with no separators added, so
        // their line ends must come with the stored texts.
        out += "Input:" + file.input;
        out += "Time:" + file.time;
        for (const auto& [label, text] : file.remarks) out += label + text;
    } else {
        out += "Input: " + commandText + "\n";
        out += "Time: 0 s\n";
    }
    // The new remark takes the number after the existing ones: with two remarks it is "Rem3:
    // Filtered: ...".
    out += "Rem" + std::to_string(file.remarks.size() + 1) + ": Filtered: " + bounds.text + "\n";

    // Original indices are kept so each rule stays paired with its entry while the output numbers
    // restart at 1.
    std::vector<size_t> kept;
    for (size_t i = 0; i < file.rules.size(); ++i)
        if (withinBounds(file.entries[i], bounds)) kept.push_back(i);

    out += "\n[RULES]\n";
    for (size_t k = 0; k < kept.size(); ++k) appendRule(out, static_cast<int>(k) + 1, file.rules[kept[k]]);
    out += "\n[RULESINFO]\n";
    for (size_t k = 0; k < kept.size(); ++k) {
        const rls::InfoEntry& e = file.entries[kept[k]];
        // Each info entry repeats its rule under the new number.
        appendRule(out, static_cast<int>(k) + 1, file.rules[kept[k]]);
        out += "Confidence:" + e.confidence;
        out += "Strength:" + e.strength;
        out += "Positive support: ";
        appendNumbers(out, e.positiveSupport);
        out += "Negative support: ";
        appendNumbers(out, e.negativeSupport);
        out += '\n';
    }
    return out;
}

FilterExit runFilter(const Arguments& args, Console console) {
    std::fprintf(console.out, "Tessel Filter module version %s\n", buildDate().c_str());
    const std::optional<FilterCommandLine> cl = parseCommandLine(args);
    if (!cl) {
        std::fputs(kUsage, console.out);
        // No arguments at all means the usage was asked for and counts as Done; any other bad form
        // fails.
        return args.empty() ? FilterExit::Done : FilterExit::Failure;
    }
    std::string error;
    const std::optional<RuleFile> file = readRuleFile(cl->input, error);
    // Flushing standard output here makes the banner appear before any error message when both
    // streams share a terminal.
    std::fflush(console.out);
    if (!file) {
        std::fprintf(console.err, "%s\n", error.c_str());
        return FilterExit::Failure;
    }
    // An empty [RULES] section is no rule file for the classifier or the front-end: rather than
    // write one, say so and leave the output alone.
    const bool anyKept = std::any_of(file->entries.begin(), file->entries.end(),
                                     [&](const rls::InfoEntry& e) { return withinBounds(e, cl->bounds); });
    if (!anyKept) {
        std::fprintf(console.err, "No rule of %s lies within the bounds; %s was not written\n", cl->input.c_str(),
                     cl->output.c_str());
        return FilterExit::Failure;
    }
    // The arguments become one "Input:" line: a line break inside one must not start another line.
    std::string commandText;
    // Joins the arguments with single spaces; the trailing space is removed.
    for (const std::string& a : args) commandText += a + " ";
    if (!commandText.empty()) commandText.pop_back();
    std::replace_if(commandText.begin(), commandText.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // The output may be the input itself: it is replaced only once complete.
    if (!replaceFile(cl->output, filteredText(*file, cl->bounds, commandText))) {
        std::fprintf(console.err, "Cannot write file: %s\n", cl->output.c_str());
        return FilterExit::Failure;
    }
    return FilterExit::Done;
}

}  // namespace tessel::filter
