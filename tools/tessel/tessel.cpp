// tessel: one command for people and scripts. "tessel <module> ARGS..." runs a module of the suite
// (the programs installed beside this one) and ends with 0 when the module succeeded;
// "tessel cv" runs the front-end's 10-fold cross-validation without a window; "tessel import"
// turns CSV or ARFF data into an ISF table.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/core/commands.h"
#include "frontend/core/module_commands.h"
#include "infotable/numbers.h"
#include "infotable/out_of_memory.h"
#include "tools/tessel/import.h"
#include "tools/tessel/module_run.h"

namespace {

namespace fe = tessel::frontend;

using tessel::cli::Module;

const char kCvUsage[] =
    "Usage: tessel cv FILE.isf [--level L] [--rule-type certain|possible] [--rules mincover|domlem]\n"
    "                [--scheme score|simple] [--project OUT.brx] [--keep-traces] [--verbose]\n"
    "  10-fold cross-validation of minimal cover rules, as the front-end runs it: foldtest splits\n"
    "  FILE.isf into FILE_01_l.isf ... FILE_10_t.isf beside it; for every fold approx and mincover\n"
    "  induce rules from the learning file and classifier classifies the testing file. Prints the\n"
    "  information-bar text and the final confusion matrix; writes the results to FILE.res.\n"
    "  --level L        consistency level, 0 to 1 (default 1)\n"
    "  --rule-type T    certain (default) or possible; used only at level 1\n"
    "  --rules R        the rules of every fold: mincover (minimal cover, default) or domlem\n"
    "                   (sequential covering)\n"
    "  --scheme S       the classifier's decision scheme: score (default) or simple\n"
    "  --project F      also save the project with the folds and their results as F\n"
    "  --keep-traces    keep the classifier's trace of every example (FILE_NN_t.dbg, which can run to\n"
    "                   gigabytes); without it the classifier writes no trace\n"
    "  --verbose        show what the modules print (on standard error)\n"
    "Exit code 0 when all ten folds were counted.\n";

void usage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: tessel <command> ARGS...     (tessel <command> --help for details)\n"
                 "Commands:\n"
                 "  cv FILE.isf [options]                     10-fold cross-validation of minimal cover rules\n"
                 "  import DATA.csv|DATA.arff -o TABLE.isf    make an ISF table from CSV or ARFF data\n");
    for (const Module& m : tessel::cli::modules())
        std::fprintf(to, "  %-41s run the %s module (exit code 0 on success)\n", (std::string(m.name) + " ARGS...").c_str(),
                     m.name);
    std::fprintf(to,
                 "A module ends with a line saying what it wrote and what it found (--quiet leaves it out).\n"
                 "Modules run in a scratch folder of their own: only their results reach your folders.\n");
}

std::filesystem::path selfDir(const char* argv0) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) p = std::filesystem::absolute(argv0, ec);
    return p.parent_path();
}

bool wantsHelp(int argc, char** argv) {
    for (int i = 2; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) return true;
    return false;
}

// The front-end's questions answered from the command line, its texts written as plain text.
class TextUi : public fe::FrontEndUi {
public:
    bool verbose = false;

    void showMessage(const std::string& text, fe::MessageIcon) override {
        std::fflush(stdout);
        std::fprintf(stderr, "tessel: %s\n", plain(text).c_str());
    }
    bool askYesNo(const std::string&) override { return false; }
    std::optional<double> askConsistencyLevel() override { return std::nullopt; }
    std::optional<std::string> askRuleType() override { return std::nullopt; }
    std::optional<fe::RuleLimits> askRuleLimits() override { return std::nullopt; }
    std::optional<std::string> chooseDecisiveAttribute(const std::vector<std::string>& names) override {
        return names.front();
    }
    std::optional<fe::FilterSettings> askFilterSettings(int) override { return std::nullopt; }
    std::optional<std::string> openFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> saveFileDialog(const fe::FileDialogSpec&) override { return std::nullopt; }
    void appendInfo(const std::string& text) override { std::fputs(plain(text).c_str(), stdout); }
    std::unique_ptr<fe::ResultWindow> openResultWindow(std::unique_ptr<fe::ResultDocument>,
                                                       fe::ProblemFile&) override {
        // No window: the documents are dropped once read.
        return nullptr;
    }
    void showConfusionMatrix(const fe::ConfusionMatrix& m) override {
        // The confusion matrix dialog as text: the grid, then its figures.
        const double n = m.sampleSize();
        const double u = m.unclassified(), i = m.incorrect();
        std::printf("Confusion matrix (rows: original class, columns: assigned class)\n");
        std::printf("%-12s", "");
        for (const std::string& c : m.classNames()) std::printf(" %12s", c.c_str());
        std::printf("\n");
        for (int o = 0; o < m.classCount(); ++o) {
            std::printf("%-12s", m.classNames()[static_cast<size_t>(o)].c_str());
            for (int a = 0; a < m.classCount(); ++a) {
                std::string cell = std::to_string(a == o ? m.classTotals()[static_cast<size_t>(o)] : 0) + "/" +
                                   std::to_string(m.cell(o, a));
                std::printf(" %12s", cell.c_str());
            }
            std::printf("\n");
        }
        std::printf("Overall classification error: %s\n", tessel::formatFixed(n > 0 ? (u + i) / n : 0.0).c_str());
        std::printf("Correct decision: %d\n", static_cast<int>(n - i - u));
        std::printf("Unclassifed examples: %d\n", m.unclassified());
        std::printf("Incorrect decision: %d\n", static_cast<int>(i));
        std::printf("Ambiguous decision: %d\n", m.ambiguous());
    }
    void moduleOutput(const std::string& text) override {
        if (verbose) std::fputs(text.c_str(), stderr);
    }

private:
    static std::string plain(const std::string& text) {
        std::string out;
        out.reserve(text.size());
        for (size_t k = 0; k < text.size(); ++k)
            if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) out += text[k];
        return out;
    }
};

int crossValidation(int argc, char** argv, const std::filesystem::path& appDir) {
    std::string isf, project;
    double level = 1;
    std::string ruleType = "certain";
    std::string rulesMethod = "mincover", scheme = "score";
    bool keepTraces = false;
    TextUi ui;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* option) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tessel cv: %s needs a value\n", option);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--level") {
            std::string v = value("--level");
            if (!tessel::readDecimal(v, level) || !(level >= 0 && level <= 1)) {
                std::fprintf(stderr, "tessel cv: the level must be a number from 0 to 1, not '%s'\n", v.c_str());
                return 2;
            }
        } else if (a == "--rule-type") {
            ruleType = value("--rule-type");
            if (ruleType != "certain" && ruleType != "possible") {
                std::fprintf(stderr, "tessel cv: the rule type is certain or possible, not '%s'\n", ruleType.c_str());
                return 2;
            }
        } else if (a == "--rules") {
            rulesMethod = value("--rules");
            if (rulesMethod != "mincover" && rulesMethod != "domlem") {
                std::fprintf(stderr, "tessel cv: the rules are mincover or domlem, not '%s'\n", rulesMethod.c_str());
                return 2;
            }
        } else if (a == "--scheme") {
            scheme = value("--scheme");
            if (scheme != "score" && scheme != "simple") {
                std::fprintf(stderr, "tessel cv: the scheme is score or simple, not '%s'\n", scheme.c_str());
                return 2;
            }
        } else if (a == "--project") {
            project = value("--project");
        } else if (a == "--keep-traces") {
            keepTraces = true;
        } else if (a == "--verbose") {
            ui.verbose = true;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "tessel cv: unknown option '%s'\n%s", a.c_str(), kCvUsage);
            return 2;
        } else if (isf.empty()) {
            isf = a;
        } else {
            std::fprintf(stderr, "tessel cv: one table only\n%s", kCvUsage);
            return 2;
        }
    }
    if (isf.empty()) {
        std::fputs(kCvUsage, stderr);
        return 2;
    }
    std::error_code ec;
    isf = std::filesystem::absolute(isf, ec).lexically_normal().string();

    fe::CProjectDoc doc;
    fe::ProjectTree tree;
    fe::PathnameSettings paths = fe::PathnameSettings::defaults(appDir.string());
    paths.keepTraces = keepTraces;
    fe::ProjectCommands commands(doc, tree, ui, paths);
    if (rulesMethod == "domlem") commands.foldRules = fe::ProjectCommands::FoldRules::Domlem;
    commands.simpleScheme = scheme == "simple";
    fe::ItemId root = commands.addProblemFileIfNew(isf);
    if (!root) {
        std::fprintf(stderr, "tessel cv: cannot find %s\n", isf.c_str());
        return 1;
    }
    fe::CRulesDoc::Parameters parameters;
    parameters.level = level;
    // Below level 1 the rules are certain whatever was asked, as in the front-end.
    parameters.ruleType = level == 1 ? ruleType : "certain";
    fe::CrossValidationResult result = commands.crossValidate(root, parameters);
    std::fflush(stdout);
    if (!project.empty()) {
        std::string error;
        if (!doc.save(project, error)) {
            std::fprintf(stderr, "tessel cv: %s\n", error.c_str());
            return 1;
        }
    }
    return result.completed ? 0 : 1;
}

int runCommand(int argc, char** argv) {
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    std::string command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        usage(stdout);
        return 0;
    }
    if (command == "import") {
        std::vector<std::string> args(argv + 2, argv + argc);
        std::string out, err;
        int code = tessel::import::runImport(args, out, err);
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return code;
    }
    if (command == "cv") {
        if (wantsHelp(argc, argv)) {
            std::fputs(kCvUsage, stdout);
            return 0;
        }
        return crossValidation(argc, argv, selfDir(argv[0]));
    }
    for (const Module& m : tessel::cli::modules()) {
        if (command != m.name) continue;
        if (wantsHelp(argc, argv)) {
            std::printf("Usage: tessel %s\n  --quiet  no closing line about what the module wrote\n"
                        "Exit code 0 when the module succeeded, non-zero otherwise.\n",
                        m.usage);
            return 0;
        }
        return tessel::cli::runModule(m, (selfDir(argv[0]) / m.name).string(),
                                      std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "tessel: unknown command '%s'\n", command.c_str());
    usage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Out of memory in the command itself: a failure like any other.
    return tessel::runOrReportOutOfMemory(1, [&] { return runCommand(argc, argv); });
}
