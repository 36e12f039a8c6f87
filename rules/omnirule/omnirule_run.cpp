/*
 * Runs the omnirule program: scans the arguments into an OmniCommandLine, checks that each
 * required item was given, reads the table and its APX approximations, matches each union to a
 * decision class, induces the rules behind a progress bar and writes them to an rls file. The
 * scanner is a forward-only state machine over Expect, so items must come in order, though stray
 * lines between them are set aside. runOmnirule reports the first missing item in a fixed order of
 * checks. Scanning also leaves "cmd_in.tmp" and "cmd_out.tmp" in the current folder.
 */
#include "rules/omnirule/omnirule_run.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "infotable/format.h"
#include "infotable/numbers.h"
#include "infotable/stream_reader.h"
#include "rules/omnirule/omnirule_apx_reader.h"
#include "formats/rls/rls_writer.h"

namespace tessel {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAlnum(char c) { return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The file's own name (after the last "/"; the folders before it may hold any character): letters,
// digits, ":", "\" and "_", then also "-"; optionally one "." followed by at least one letter, digit,
// "-" or "_".
bool isFileName(std::string_view path) {
    // Only the part after the last "/" is checked. For "data/t.isf" it is "t.isf": the base loop
    // stops at ".", and "isf" passes the suffix loop; "t." fails because nothing follows the
    // point, and "a.b.c" fails at the second point.
    const size_t slash = path.rfind('/');
    const std::string_view s = slash == std::string_view::npos ? path : path.substr(slash + 1);
    size_t i = 0;
    auto base = [](char c) { return isAlnum(c) || c == ':' || c == '\\' || c == '_'; };
    if (s.empty() || !base(s[0])) return false;
    // "-" is allowed only after the first character, so "-x" is already rejected above.
    for (i = 1; i < s.size() && (base(s[i]) || s[i] == '-'); ++i) {
    }
    if (i == s.size()) return true;
    if (s[i] != '.' || i + 1 == s.size()) return false;
    for (++i; i < s.size(); ++i)
        if (!(isAlnum(s[i]) || s[i] == '-' || s[i] == '_')) return false;
    return true;
}

bool isDigits(std::string_view s) {
    // An empty side fails, which makes isDecimal reject "5." and ".5".
    if (s.empty()) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Digits, optionally "." and digits.
bool isDecimal(std::string_view s) {
    // Only the first point splits, so "1.2.3" fails because "2.3" is not all digits.
    size_t point = s.find('.');
    if (point == std::string_view::npos) return isDigits(s);
    return isDigits(s.substr(0, point)) && isDigits(s.substr(point + 1));
}

int toLength(const std::string& digits) {
    errno = 0;
    // Only digit strings reach here, so v is never negative; strtoll saturates with ERANGE on
    // overflow and anything above INT_MAX becomes INT_MAX, e.g. "3000000000" gives INT_MAX.
    long long v = std::strtoll(digits.c_str(), nullptr, 10);
    if (errno == ERANGE || v > INT_MAX) return INT_MAX;
    return static_cast<int>(v);
}

enum class Expect { IsfName, ApxName, Model, RuleType, LevelFlag, Level, Length, Strength };

void printUsage(std::FILE* out) {
    std::fputs("Usage: \n"
                "omnirule \n"
                "file.isf file.apx \n"
                "  VCDRSA -l consistency_level maximal_length strength_in_percents   |\n"
                "  DRSA \n"
                "    certain | possible\n"
                "    maximal_length strength_in_percents\n",
                out);
}

// Messages of a bad command line go to the normal output, not to the error stream.
OmniruleExit fail(const char* message, Console console) {
    std::fprintf(console.out, "%s\n", message);
    return OmniruleExit::Failure;
}

}  // namespace

std::string progressBar(int percent, int step) {
    static const char spinner[] = {'|', '\\', '-', '/'};
    // For 37 per cent this gives 740 / 100 = 7 stars and 13 dashes; the clamps keep the bar at 20
    // characters for values outside 0 to 100.
    int stars = percent * 20 / 100;
    if (stars < 0) stars = 0;
    if (stars > 20) stars = 20;
    std::string bar = "[";
    bar.append(static_cast<size_t>(stars), '*');
    bar.append(static_cast<size_t>(20 - stars), '-');
    bar += "] ";
    // step & 3 cycles through the four spinner characters on successive calls.
    bar += spinner[step & 3];
    // The carriage return puts the cursor back so the next bar overwrites this one.
    bar += '\r';
    return bar;
}

OmniCommandLine scanOmniruleArguments(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& a : arguments) text += a + "\n";
    // The file is written only for the record; scanning works on the in-memory text, and a failed
    // open is ignored.
    if (std::FILE* in = std::fopen("cmd_in.tmp", "w")) {
        std::fwrite(text.data(), 1, text.size(), in);
        std::fclose(in);
    }

    OmniCommandLine cl;
    Expect expect = Expect::IsfName;
    size_t start = 0;
    while (start < text.size()) {
        // Every argument is followed by a newline, so find never returns npos here; an argument
        // that itself contains a newline becomes several lines.
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end - start);
        start = end + 1;
        bool taken = true;
        // A line not taken goes to rejectedLines and expect stays put. For "t.isf t.apx junk
        // DRSA", "junk" is rejected while waiting for the model and "DRSA" is then accepted.
        switch (expect) {
            case Expect::IsfName:
            case Expect::ApxName:
                if (!isFileName(line)) {
                    taken = false;
                } else if (expect == Expect::IsfName) {
                    cl.isfName = line;
                    expect = Expect::ApxName;
                } else {
                    cl.apxName = line;
                    expect = Expect::Model;
                }
                break;
            case Expect::Model:
                // Only all upper or all lower case is accepted; "Drsa" is rejected.
                if (line == "DRSA" || line == "drsa") {
                    cl.modelGiven = true;
                    cl.model = OmniModel::Drsa;
                    expect = Expect::RuleType;
                } else if (line == "VCDRSA" || line == "vcdrsa") {
                    cl.modelGiven = true;
                    cl.model = OmniModel::VcDrsa;
                    // VC-DRSA skips the rule type and waits for "-l" instead.
                    expect = Expect::LevelFlag;
                } else {
                    taken = false;
                }
                break;
            case Expect::RuleType:
                if (const std::optional<RuleType> type = ruleTypeNamed(line)) {
                    cl.typeGiven = true;
                    cl.ruleType = *type;
                    expect = Expect::Length;
                } else {
                    taken = false;
                }
                break;
            case Expect::LevelFlag:
                if (line == "-l") {
                    cl.levelFlag = true;
                    expect = Expect::Level;
                } else {
                    taken = false;
                }
                break;
            case Expect::Level:
                if (isDecimal(line)) {
                    readDecimal(line, cl.level);
                    expect = Expect::Length;
                } else {
                    taken = false;
                }
                break;
            case Expect::Length:
                if (isDigits(line)) {
                    cl.lengthGiven = true;
                    cl.maximalLength = toLength(line);
                    expect = Expect::Strength;
                } else {
                    taken = false;
                }
                break;
            // This state never advances, so the last decimal given wins.
            case Expect::Strength:
                // A further number replaces the strength.
                if (isDecimal(line)) {
                    cl.strengthGiven = true;
                    readDecimal(line, cl.strength);
                } else {
                    taken = false;
                }
                break;
        }
        if (!taken) cl.rejectedLines.push_back(line);
    }
    // Only "-l" without a following number marks the line invalid; other missing items are caught
    // by the given flags in runOmnirule.
    if (expect == Expect::Level) cl.valid = false;

    if (std::FILE* out = std::fopen("cmd_out.tmp", "w")) {
        for (const std::string& line : cl.rejectedLines) std::fprintf(out, "%s\n", line.c_str());
        std::fclose(out);
    }
    return cl;
}

OmniruleExit runOmnirule(const Arguments& arguments, Console console) {
    std::fprintf(console.out, "Tessel Omnirule module %s\n", buildDate().c_str());
    if (arguments.size() <= 1) {
        printUsage(console.out);
        return OmniruleExit::Usage;
    }
    const OmniCommandLine cl = scanOmniruleArguments(arguments);
    if (!cl.valid) return fail("Syntax error in command line", console);
    if (!cl.modelGiven) return fail("Model type (DRSA or VCDRSA) must be specified.", console);
    if (cl.model == OmniModel::VcDrsa && !cl.levelFlag)
        return fail("Value of consistency level must be specified: \n    -l consistency_level", console);
    if (cl.model == OmniModel::Drsa && !cl.typeGiven) return fail("Rule type (certain or possible) must be specified.", console);
    if (!cl.lengthGiven) return fail("Maximal rule length must be specified.", console);
    if (!cl.strengthGiven) return fail("Minimal rule strength must be specified.", console);
    // The ISF file is only tried for opening here; the readers below open it again by name.
    std::FILE* isf = std::fopen(cl.isfName.c_str(), "r");
    if (!isf) return fail("Cannot open ISF file", console);
    std::fclose(isf);
    std::FILE* apxFile = std::fopen(cl.apxName.c_str(), "r");
    if (!apxFile) return fail("Cannot open APX file", console);
    // Closes the APX file on every return from here on, including failures.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closeApx{apxFile};

    TableHeader header;
    ExampleList examples;
    if (auto error = readTableHeader(cl.isfName, StreamVariant::Lenient, header)) {
        std::fprintf(console.err, "%s\n", error->message.c_str());
        return OmniruleExit::Failure;
    }
    if (auto error = readExampleList(cl.isfName, StreamVariant::Lenient, header, examples)) {
        std::fprintf(console.err, "%s\n", error->message.c_str());
        return OmniruleExit::Failure;
    }
    const Attribute* decision = header.decisionAttribute();
    if (!decision) {
        std::fprintf(console.err, "Error: There is no active decision attribute in file: %s\n", cl.isfName.c_str());
        return OmniruleExit::Failure;
    }

    UnionList unions;
    std::vector<DecisionClassRecord> classes;
    // Any result other than 1 ends the run without a further message here.
    int result = readOmniruleApproximations(apxFile, examples, unions, classes);
    if (result != 1) return OmniruleExit::Failure;
    std::vector<int> classIndex;
    for (const ClassUnion& u : unions) {
        // A union whose name matches no decision value, ignoring letter case, stops the run before
        // induction.
        int index = unionClassIndex(*decision, u.name);
        if (index < 0) {
            std::fprintf(console.err, "Class '%s' of the APX file is not a value of the decision attribute.\n",
                         u.name.c_str());
            return OmniruleExit::Failure;
        }
        classIndex.push_back(index);
    }

    OmniSettings settings;
    settings.model = cl.model;
    // VC-DRSA always induces certain rules, whatever type the command line held.
    settings.ruleType = cl.model == OmniModel::VcDrsa ? RuleType::Certain : cl.ruleType;
    settings.consistencyLevel = cl.level;
    settings.maximalLength = cl.maximalLength;
    settings.relativeStrength = cl.strength;

    int step = 0;
    // step is captured by reference and grows on each report, so the spinner turns once per call.
    auto progress = [&](int percent) { std::fputs(progressBar(percent, step++).c_str(), console.out); };
    std::time_t started = std::time(nullptr);
    RuleList rules = induceAllRules(header, examples, unions, classIndex, settings, progress);
    // Draws the full bar even when induction's last report was below 100.
    progress(100);
    std::time_t finished = std::time(nullptr);
    std::fflush(console.out);

    // A rule file that cannot be written must not pass for a successful run (its exit code is 1).
    const std::string rlsName = resultNameBeside(arguments[0], "rls");
    // The elapsed time is truncated to whole seconds.
    if (!writeRls(rlsName, RlsLayout::Omnirule, arguments, static_cast<long long>(std::difftime(finished, started)),
                  rules)) {
        // errno is saved before the output calls below can change it.
        const int reason = errno;
        std::fputs("Could not open output file for writing.\n", console.out);
        std::fflush(console.out);
        std::fprintf(console.err, "Cannot write file %s: %s\n", rlsName.c_str(), std::strerror(reason));
        return OmniruleExit::Failure;
    }
    return OmniruleExit::Done;
}

}  // namespace tessel
