#include "approx/approx_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>

#include "approx/approximations.h"
#include "approx/apx_writer.h"
#include "approx/command_line.h"
#include "approx/dominance.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"

namespace tessel {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitRejected = 255;  // -1 as the system reports it

constexpr const char* kUsage =
    "Usage:\napprox [path]file1.isf [[path]file2.isf] [-l confidence level] [-r [report_file]] "
    "[-d decision_attribute] [-o [output_file]]\n";

void outOfMemory() {
    // No allocation here: the heap is what failed.
    std::fputs("Out of memory!\n", stdout);
    std::fflush(stdout);
    std::_Exit(kExitFailure);
}

int cannotCreate(const std::string& name) {
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot create file %s: %s\n", name.c_str(), std::strerror(errno));
    return kExitFailure;
}

// A result name can name the table itself (a table called "t.apx" or "t.err", or "-o" given the
// table's own name); writing there would destroy the table, so such a run stops instead.
bool isTheTable(const std::string& name, const std::string& table) {
    std::error_code ec;
    return std::filesystem::equivalent(name, table, ec) && !ec;
}

int wouldReplaceTable(const std::string& name) {
    std::fflush(stdout);
    std::fprintf(stderr, "Cannot write %s: it is the table being read\n", name.c_str());
    return kExitFailure;
}

// Writes the arguments to the scratch file and scans them back; false when a scratch file cannot be
// made.
bool scanArguments(int argc, char** argv, ApproxCommandLine& commandLine) {
    std::FILE* arguments = std::fopen("wejscie.lex", "w");
    if (!arguments) return false;
    for (int i = 1; i < argc; ++i) {
        // A line break inside an argument would split it into two arguments; a carriage return
        // keeps it one line and, being in no pattern, keeps it unrecognised.
        std::string text = argv[i];
        for (char& c : text)
            if (c == '\n') c = '\r';
        std::fprintf(arguments, "%s\n", text.c_str());
    }
    if (std::fclose(arguments) != 0) return false;

    std::FILE* unmatched = std::fopen("wyjscie.lex", "w");
    if (!unmatched) return false;
    std::FILE* in = std::fopen("wejscie.lex", "r");
    if (!in) {
        std::fclose(unmatched);
        return false;
    }
    commandLine = scanApproxArguments(in, unmatched);
    std::fclose(in);
    return std::fclose(unmatched) == 0;
}

}  // namespace

int runApprox(int argc, char** argv) {
    std::set_new_handler(outOfMemory);
    std::printf("Tessel approx module version %s\n", kApproxVersion);
    if (argc < 2) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    ApproxCommandLine commandLine;
    if (!scanArguments(argc, argv, commandLine)) return cannotCreate("wejscie.lex or wyjscie.lex");
    if (!commandLine.ok) {
        std::fputs(kUsage, stdout);
        return kExitFailure;
    }
    if (!commandLine.firstFileGiven) {
        std::fputs("Incorrect isf file name.\n", stdout);
        return kExitFailure;
    }

    const double level = commandLine.levelGiven ? commandLine.level : 1.0;
    // A consistency level is a share of consistent examples: anything outside (0, 1] is refused.
    if (!(level > 0.0 && level <= 1.0)) {
        std::fputs("Consistency level must be a number between 0 and 1.\n", stdout);
        return kExitFailure;
    }
    const std::string outputName =
        commandLine.outputGiven ? commandLine.outputFile : resultNameBeside(commandLine.firstFile, "apx");
    std::string reportName;
    if (commandLine.reportSeen) reportName = commandLine.reportGiven ? commandLine.reportFile : outputName;

    IsfReader reader(IsfTextVariant::Wrapped);
    if (!reader.read(commandLine.firstFile)) {
        const std::string text = formatIsfErrors(reader.errors(), IsfTextVariant::Wrapped);
        std::fputs(text.c_str(), stdout);
        std::printf("Error occured while parsing file %s\n", commandLine.firstFile.c_str());
        const std::string errorName = resultNameBeside(commandLine.firstFile, "err");
        if (isTheTable(errorName, commandLine.firstFile)) return wouldReplaceTable(errorName);
        std::FILE* errors = std::fopen(errorName.c_str(), "w");
        if (!errors) return cannotCreate(errorName);
        bool written = std::fwrite(text.data(), 1, text.size(), errors) == text.size();
        if (std::fclose(errors) != 0 || !written) return cannotCreate(errorName);
        return kExitRejected;
    }
    const InformationTable table = reader.takeTable();
    for (const std::string& name : {outputName, reportName})
        if (!name.empty() && isTheTable(name, commandLine.firstFile)) return wouldReplaceTable(name);

    const DominanceRelation relation = buildDominance(table);
    const std::vector<DecisionUnion> unions = buildUnions(table);
    const std::vector<UnionApproximation> approximations = computeApproximations(relation, unions, level);
    const ApxContent content{table,
                             relation,
                             unions,
                             approximations,
                             level,
                             qualityOfSorting(relation, unions, approximations),
                             ctimeNow()};

    if (!writeApxFile(outputName, content, reportName == outputName)) return cannotCreate(outputName);
    // With "-r" alone the report is the output file itself, already written in the report form.
    if (!reportName.empty() && reportName != outputName && !writeApxFile(reportName, content, true))
        return cannotCreate(reportName);
    return 0;
}

}  // namespace tessel
