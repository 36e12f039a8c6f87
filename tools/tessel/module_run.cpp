/*
 * Runs a module program of the suite through a scratch folder and reports what it wrote. runModule
 * strips tessel's own options, adds -n for approx on large tables, links existing input files in
 * at their counterparts and starts the module in the scratch counterpart of the current folder.
 * After the module ends, the scratch folder delivers what it wrote. mainResult predicts the main
 * result's path, and a file stamp taken before the run catches a result written outside the
 * scratch folder. headline reads that result back (quality line, reduct count, rule count or
 * confusion summary) for the closing line.
 */
#include "tools/tessel/module_run.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "frontend/core/confusion_matrix.h"
#include "frontend/core/documents.h"
#include "frontend/core/module_commands.h"
#include "formats/rdx/rdx_reader.h"
#include "frontend/core/runner.h"
#include "frontend/core/scratch_folder.h"
#include "infotable/format.h"
#include "infotable/numbers.h"
#include "system/process.h"

namespace tessel::cli {

namespace fe = tessel::frontend;
namespace fs = std::filesystem;

// Built once on first call; the order here is the order of the command list in the usage text.
// success is compared with the exit status after masking to 8 bits.
const std::vector<Module>& modules() {
    static const std::vector<Module> list = {
        {"approx", 0, ResultKind::Approximations,
         "approx FILE.isf [-l LEVEL] [-n] [--cones]\n  Approximations of the class unions at a consistency level (default 1); writes FILE.apx.\n"
         "  -n leaves the dominance cones out of the file; a table of more than @threshold@ examples gets -n\n"
         "  unless --cones is given (the cones grow as the square of the table). The environment variable\n"
         "  TESSEL_CONES_THRESHOLD sets that number of examples (default 10000); tessel cv follows it too."},
        {"reducts", 0, ResultKind::Reducts,
         "reducts FILE.isf FILE.apx FILE.rdx DECISION\n  Reducts and core of the condition attributes; writes FILE.rdx."},
        {"reducts-selfboundary", 0, ResultKind::Reducts,
         "reducts-selfboundary FILE.isf FILE.rdx DECISION\n  The reducts program that finds the boundary examples itself."},
        {"mincover", 0, ResultKind::Rules,
         "mincover FILE.isf FILE.apx certain LEVEL | possible\n  Minimal cover rules of the approximations; writes FILE.rls."},
        {"domlem", 0, ResultKind::Rules,
         "domlem FILE.isf FILE.apx certain LEVEL | possible\n  Sequential covering (DomLem) rules of the approximations; writes FILE.rls."},
        {"omnirule", 1, ResultKind::Rules,
         "omnirule FILE.isf FILE.apx DRSA certain|possible MAXLEN STRENGTH\n"
         "omnirule FILE.isf FILE.apx VCDRSA -l LEVEL MAXLEN STRENGTH\n  All minimal rules up to a length; writes FILE.rls."},
        {"classifier", 1, ResultKind::Classification,
         "classifier BASE.isf RULES.rls TEST.isf\n  Classifies the examples of TEST.isf; writes TEST.cls."},
        {"classifier-coverage", 1, ResultKind::Classification,
         "classifier-coverage BASE.isf RULES.rls TEST.isf\n  The classifier with the coverage-only decision scheme."},
        {"classifier-interval", 1, ResultKind::Classification,
         "classifier-interval BASE.isf RULES.rls TEST.isf\n  The classifier with the interval decision scheme."},
        {"classifier-simple", 1, ResultKind::Classification,
         "classifier-simple BASE.isf RULES.rls TEST.isf\n  The classifier with the simple decision scheme: one class from the covering rules' limits."},
        {"discretisator", 1, ResultKind::Table,
         "discretisator FILE.isf FILE.dsc [-o OUTPUT.isf]\n  Maps continuous values onto the intervals of FILE.dsc."},
        {"foldtest", 0, ResultKind::Folds, "foldtest FILE.isf\n  Writes the learning and testing files of 10 stratified folds."},
        {"foldtest-random", 0, ResultKind::Folds, "foldtest-random FILE.isf\n  The fold splitter with random fold assignment."},
        {"filter", 0, ResultKind::RulesFiltered,
         "filter RULES.rls MINSTR MAXSTR MINCONF MAXCONF MINLEN MAXLEN -o OUTPUT.rls\n  Keeps the rules within the bounds."},
    };
    return list;
}

// The environment is read on every call, so a change to the variable between calls is seen.
long conesThreshold() { return fe::conesThresholdFrom(std::getenv(fe::kConesThresholdVariable), fe::kConesThreshold); }

std::string moduleUsage(const Module& m) {
    std::string text = m.usage;
    const std::string mark = "@threshold@";
    // Only the first occurrence is replaced; only the approx text holds the mark.
    if (size_t at = text.find(mark); at != std::string::npos) text.replace(at, mark.size(), std::to_string(conesThreshold()));
    return text;
}

namespace {

// The value of an option such as "-o FILE", or empty.
std::string optionValue(const std::vector<std::string>& args, const char* option) {
    // The bound i + 1 < size means a trailing option with no value gives empty; the first
    // occurrence wins.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == option) return args[i + 1];
    return {};
}

std::string argument(const std::vector<std::string>& args, size_t i) { return i < args.size() ? args[i] : std::string(); }

// Where the module puts its main result, as its command line says.
std::string mainResult(const Module& m, const std::vector<std::string>& args) {
    switch (m.result) {
        case ResultKind::Approximations: {
            std::string o = optionValue(args, "-o");
            // A -o value that starts with '-' is taken as another option, so the name derived from
            // the table is used instead: "a.isf -o x.apx" expects x.apx.
            return !o.empty() && o[0] != '-' ? o : resultNameDropLastThree(argument(args, 0), "apx");
        }
        // reducts names its result in the third argument (FILE.isf FILE.apx FILE.rdx),
        // reducts-selfboundary in the second, as their usage texts show.
        case ResultKind::Reducts: return argument(args, std::strcmp(m.name, "reducts") == 0 ? 2 : 1);
        case ResultKind::Rules: return resultNameDropLastThree(argument(args, 0), "rls");
        // A classification is named after the test table, the third argument, not after the base
        // table.
        case ResultKind::Classification: return resultNameDropLastThree(argument(args, 2), "cls");
        case ResultKind::Table: {
            std::string o = optionValue(args, "-o");
            // Without -o the input table given first is the expected result.
            return o.empty() ? argument(args, 0) : o;
        }
        case ResultKind::RulesFiltered: return optionValue(args, "-o");
        // Folds have no single main result; the closing line gives their number instead.
        case ResultKind::Folds: return {};
    }
    return {};
}

// Arguments that name files the module writes: not linked into the scratch folder even when an
// older file of that name exists (the module writes a new one, which then replaces it).
bool namesOutput(const Module& m, const std::vector<std::string>& args, size_t i) {
    // The value after -o or -r is an output name; the i > 0 test keeps args[i - 1] in range.
    if (i > 0 && (args[i - 1] == "-o" || args[i - 1] == "-r")) return true;
    if (m.result == ResultKind::Reducts) return i == (std::strcmp(m.name, "reducts") == 0 ? 2u : 1u);
    return false;
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A path as the user wrote theirs: relative to the current folder when they gave relative ones.
std::string shown(const std::string& path, bool relative) {
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    const fs::path p = fs::path(path).lexically_normal();
    if (relative && !ec) {
        // lexically_relative is empty when no relative path can be formed; the normalised path is
        // shown then.
        fs::path rel = p.lexically_relative(here);
        if (!rel.empty()) return rel.string();
    }
    return p.string();
}

std::string plural(long n, const char* one, const char* many) {
    // plural(1, "rule", "rules") gives "1 rule"; 0 gives "0 rules".
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// No questions, no windows: the classification is only read back for its figures.
class SilentUi : public fe::FrontEndUi {
public:
    // Every question gets no or nothing, so reading the classification back never waits on a user.
    void showMessage(const std::string&, fe::MessageIcon) override {}
    bool askYesNo(const std::string&) override { return false; }
    std::optional<double> askConsistencyLevel() override { return std::nullopt; }
    std::optional<RuleType> askRuleType() override { return std::nullopt; }
    std::optional<fe::RuleLimits> askRuleLimits() override { return std::nullopt; }
    std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>&) override { return std::nullopt; }
    std::optional<fe::FilterSettings> askFilterSettings(int) override { return std::nullopt; }
    std::optional<std::string> openFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> saveFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    void appendInfo(const std::string&) override {}
    std::unique_ptr<fe::ResultWindow> openResultWindow(std::unique_ptr<fe::ResultDocument>, fe::ProblemFile&) override {
        return nullptr;
    }
    void showConfusionMatrix(const fe::ConfusionMatrix&) override {}
};

std::string qualityOfSorting(const std::string& apx) {
    // The figure is the file's last section: read from near its end, the file may be very large.
    std::ifstream in(apx, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Only the last 4096 bytes at most are read; a heading further back than that is not found and
    // the figure is empty.
    in.seekg(std::max<std::streamoff>(0, size - 4096));
    std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string heading = "[Quality of sorting]";
    size_t at = tail.rfind(heading);
    if (at == std::string::npos) return {};
    // Line breaks after the heading are skipped; the figure is the next line up to its end, or to
    // the end of the tail when no break follows.
    at = tail.find_first_not_of("\r\n", at + heading.size());
    if (at == std::string::npos) return {};
    return tail.substr(at, tail.find_first_of("\r\n", at) - at);
}

long ruleCount(const std::string& rls) {
    std::ifstream in(rls);
    if (!in) return -1;
    std::string line;
    bool rules = false;
    long count = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Any line starting with '[' is a section heading. Counting starts after "[RULES]" and
        // stops at the next heading. For the test rules, "1: ..." before "[RULESINFO]" gives 1. A
        // file without that section gives 0; -1 means only that it cannot be opened.
        if (line.rfind("[", 0) == 0) {
            if (rules) break;
            rules = line == "[RULES]";
            continue;
        }
        // Only lines starting with a digit count, such as "1: ( A1 <= 1 ) => ...", so blank lines
        // do not.
        if (rules && !line.empty() && line[0] >= '0' && line[0] <= '9') ++count;
    }
    return count;
}

}  // namespace

std::string headline(ResultKind kind, const std::string& resultFile, const std::string& testTable,
                     const std::string& rulesFile) {
    switch (kind) {
        case ResultKind::Approximations: {
            std::string q = qualityOfSorting(resultFile);
            return q.empty() ? std::string() : "quality of sorting " + q;
        }
        case ResultKind::Reducts: {
            rdx::ReductSet set;
            if (!rdx::readReductFile(resultFile, set)) return {};
            return plural(static_cast<long>(set.reducts.size()), "reduct", "reducts");
        }
        case ResultKind::Rules:
        case ResultKind::RulesFiltered: {
            long n = ruleCount(resultFile);
            return n < 0 ? std::string() : plural(n, "rule", "rules");
        }
        case ResultKind::Classification: {
            SilentUi ui;
            fe::CRulesDoc doc;
            // Without a test table there is no figure; a classification that cannot be opened
            // gives none either.
            if (testTable.empty() || !doc.openClassification(testTable, rulesFile, resultFile, ui)) return {};
            fe::ConfusionMatrix m(doc.classNames());
            m.accumulate(doc.classification, doc.originalClasses());
            const fe::ConfusionSummary s = fe::summarize(m);
            // An empty sample is reported in words rather than as a percentage of zero examples.
            if (s.sampleSize == 0) return "no example classified";
            return "accuracy " + fe::percentText(s.accuracy) + " of " + plural(s.sampleSize, "example", "examples") +
                   " (" + formatGeneral(s.correct) + " correct, " + formatGeneral(s.incorrect) + " incorrect, " +
                   std::to_string(s.unclassified) + " unclassified)";
        }
        case ResultKind::Folds:
        case ResultKind::Table: return {};
    }
    return {};
}

TesselExit runModule(const Module& m, const std::string& program, const Arguments& given, Console console) {
    const bool approx = m.result == ResultKind::Approximations;
    bool quiet = false, cones = false, noCones = false;
    std::vector<std::string> args;
    for (const std::string& a : given) {
        if (a == "--quiet") quiet = true;
        else if (approx && a == "--cones") cones = true;
        else {
            // "-n" stays in the module's arguments and also marks that the user already chose;
            // --quiet and --cones never reach the module.
            noCones = noCones || a == "-n";
            args.push_back(a);
        }
    }
    if (approx && !cones && !noCones && !args.empty()) {
        const long examples = fe::countExampleLines(args[0]);
        const long threshold = conesThreshold();
        // With a threshold of 10000, a table of 12000 example lines gets a warning and "-n"
        // appended. The count is skipped when --cones or -n was given, and args[0] is taken as the
        // table.
        if (examples > threshold) {
            std::fprintf(console.err,
                         "tessel: %s has %ld examples (more than %ld): approx writes it without the dominance "
                         "cones (-n); --cones keeps them.\n",
                         args[0].c_str(), examples, threshold);
            args.push_back("-n");
        }
    }

    // The module runs in the counterpart of the current folder inside a scratch folder; the files
    // its arguments name are linked at their counterparts, so it sees the very names it was given.
    fe::ScratchFolder scratch;
    // An empty folder means either no scratch folder or no counterpart of the current folder; both
    // are reported from scratch.error().
    const std::string runFolder = scratch.ok() ? scratch.folderFor(".") : std::string();
    if (runFolder.empty()) {
        std::fprintf(console.err, "tessel: %s\n", scratch.error().c_str());
        return TesselExit::Failure;
    }
    // The trailing "/" keeps the prefix test from matching a sibling whose name only begins the
    // same, such as /tmp/abcd against /tmp/abc.
    const std::string root = fs::path(scratch.path()).lexically_normal().string() + "/";
    std::vector<std::string> argv = args;
    for (size_t i = 0; i < argv.size(); ++i) {
        std::string& a = argv[i];
        // Options, empty arguments and absolute paths pass unchanged; an absolute path points
        // outside the scratch folder, so the module reads and writes there directly.
        if (a.empty() || a[0] == '-' || a[0] == '/') continue;
        // A path that climbs above the root of the file system would leave the scratch folder.
        if ((fs::path(runFolder) / a).lexically_normal().string().rfind(root, 0) != 0) {
            std::error_code ec;
            // The argument becomes an absolute path to the real file, which the module then uses
            // as it is.
            a = fs::absolute(a, ec).string();
            continue;
        }
        const fs::path parent = fs::path(a).parent_path();
        // Existing regular input files are linked in. Outputs and names not yet existing are not
        // linked; for those, the counterpart of their parent folder is created so the module can
        // write there. args and argv share indices, so namesOutput sees the position as given.
        if (!namesOutput(m, args, i) && isRegularFile(a)) {
            if (!scratch.linkInput(".", a)) {
                std::fprintf(console.err, "tessel: %s\n", scratch.error().c_str());
                return TesselExit::Failure;
            }
        } else if (!parent.empty() && fs::is_directory(parent)) {
            scratch.folderFor(parent.string());
        }
    }

    // A result named by a whole path is written where it lies, not in the scratch folder: its stamp
    // tells whether it was.
    const std::string expected = mainResult(m, args);
    // The stamp is taken before the run, so comparing it afterwards tells whether the module
    // changed a result it wrote outside the scratch folder.
    const fe::FileStamp before = fe::FileStamp::of(expected);

    tessel::StartOptions options;
    options.workDir = runFolder;
    int rc = 0;
    // On failure rc receives an error number, which strerror turns into the message.
    const pid_t pid = tessel::startProcess(program, argv, options, rc);
    if (pid < 0) {
        std::fprintf(console.err, "tessel: cannot start %s: %s\n", program.c_str(), std::strerror(rc));
        return TesselExit::CannotStart;
    }
    const int status = tessel::waitForProcess(pid);
    // A module ended by a signal may have left a result cut short: nothing of it is kept.
    if (WIFSIGNALED(status)) return static_cast<TesselExit>(static_cast<int>(TesselExit::Signal) + WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    // The masking matches the 0 to 255 range the system reports; omnirule's success code 1 is
    // compared with 1.
    const bool succeeded = code == (m.success & 0xff);

    std::vector<std::string> written;
    // A failed delivery is reported, but the run goes on with whatever it listed in written.
    if (!scratch.deliver(written)) std::fprintf(console.err, "tessel: %s\n", scratch.error().c_str());
    std::error_code ec;
    const std::string expectedReal = expected.empty() ? std::string() : fs::absolute(expected, ec).lexically_normal().string();
    // The expected result is added only when delivery did not list it, its stamp differs from
    // before and it exists now; an unchanged existing file is not reported.
    if (!expected.empty() && std::find(written.begin(), written.end(), expectedReal) == written.end() &&
        !fe::FileStamp::of(expected).sameAs(before) && fe::FileStamp::of(expected).exists)
        written.push_back(expectedReal);

    // Whether paths are shown relative is decided from the first argument alone.
    const bool relative = !args.empty() && !args[0].empty() && args[0][0] != '/';
    auto shown = [&](const std::string& path) { return cli::shown(path, relative); };
    if (!quiet && !written.empty()) {
        std::string line = std::string(m.name) + " wrote ";
        if (m.result == ResultKind::Folds) {
            line += plural(static_cast<long>(written.size()), "file", "files") + ": " + shown(written.front());
            if (written.size() > 1) line += " ... " + shown(written.back());
        } else {
            // The main result first, then whatever else the module wrote.
            auto main = std::find(written.begin(), written.end(), expectedReal);
            // rotate moves the main result to the front and keeps the order of the rest.
            if (main != written.end()) std::rotate(written.begin(), main, main + 1);
            for (size_t i = 0; i < written.size(); ++i) line += (i ? ", " : "") + shown(written[i]);
            if (succeeded && main != written.end()) {
                // The test table (third argument) and the rules file (second) match the
                // classifier's command line; the other kinds ignore them.
                const std::string figure = headline(m.result, written.front(), argument(args, 2), argument(args, 1));
                if (!figure.empty()) line += ": " + figure;
            }
        }
        std::fflush(console.out);
        std::fprintf(console.out, "%s\n", line.c_str());
    }
    if (succeeded) return TesselExit::Done;
    // A failure with exit code 0 would read as success, so it becomes ModuleFailed (2); any other
    // code passes through, so a classifier ending with 255 makes tessel end with 255.
    return code == 0 ? TesselExit::ModuleFailed : static_cast<TesselExit>(code);
}

}  // namespace tessel::cli
