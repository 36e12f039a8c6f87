#include "approx/approx_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <sys/statvfs.h>

#include "approx/approximations.h"
#include "formats/apx/apx_writer.h"
#include "approx/command_line.h"
#include "approx/dominance.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"

namespace tessel {

namespace {

constexpr const char* kUsage =
    "Usage:\napprox [path]file1.isf [[path]file2.isf] [-l confidence level] [-r [report_file]] "
    "[-d decision_attribute] [-o [output_file]] [-n]\n";

ApproxExit cannotCreate(const std::string& name, Console console) {
    std::fflush(console.out);
    std::fprintf(console.err, "Cannot create file %s: %s\n", name.c_str(), std::strerror(errno));
    return ApproxExit::Failure;
}

// A result name can name the table itself (a table called "t.apx" or "t.err", or "-o" given the
// table's own name); writing there would destroy the table, so such a run stops instead.
bool isTheTable(const std::string& name, const std::string& table) {
    std::error_code ec;
    return std::filesystem::equivalent(name, table, ec) && !ec;
}

ApproxExit wouldReplaceTable(const std::string& name, Console console) {
    std::fflush(console.out);
    std::fprintf(console.err, "Cannot write %s: it is the table being read\n", name.c_str());
    return ApproxExit::Failure;
}

// Free bytes for a file that will be created or replaced (the new file is written beside the old one,
// which keeps its room until the new one is complete); no value when the file system cannot say.
std::optional<uint64_t> spaceFor(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path path(name);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    return static_cast<uint64_t>(info.f_bavail) * static_cast<uint64_t>(info.f_frsize);
}

// An upper bound of everything but the cones and the report's matrix: each example number is
// written at most once per class, union and approximation list.
uint64_t restOfFileBytes(const InformationTable& table) {
    const uint64_t n = table.examples.size(), K = static_cast<uint64_t>(std::max(table.classCount(), 0));
    const uint64_t number = std::to_string(n).size() + 1;
    const uint64_t lists = 1 + (2 * K) + 3 * (2 * K);
    uint64_t names = 0;
    for (const Attribute& a : table.attributes) {
        names += a.name.size() + 32;
        for (const std::string& v : a.values) names += v.size();
    }
    return n * lists * number + names * (8 * K + 8) + 4096;
}

// The report's matrix: a heading of n numbers and a line per example with six bytes per active one.
uint64_t matrixBytes(const InformationTable& table) {
    const uint64_t n = table.examples.size(), active = static_cast<uint64_t>(table.activeExampleCount());
    return 6 * (n + 1) + n * (7 + 6 * active) + 1;
}

std::string megabytes(uint64_t bytes) {
    return formatFixed(static_cast<double>(bytes) / 1e6, 1) + " MB";
}

// Writes the arguments to the scratch file and scans them back; false when a scratch file cannot be
// made.
bool scanArguments(const Arguments& given, ApproxCommandLine& commandLine) {
    std::FILE* arguments = std::fopen("wejscie.lex", "w");
    if (!arguments) return false;
    for (std::string text : given) {
        // A line break inside an argument would split it into two arguments; a carriage return
        // keeps it one line and, being in no pattern, keeps it unrecognised.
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

ApproxExit runApprox(const Arguments& arguments, Console console) {
    std::fprintf(console.out, "Tessel approx module version %s\n", kApproxVersion);
    if (arguments.empty()) {
        std::fputs(kUsage, console.out);
        return ApproxExit::Done;
    }

    ApproxCommandLine commandLine;
    if (!scanArguments(arguments, commandLine)) return cannotCreate("wejscie.lex or wyjscie.lex", console);
    if (!commandLine.ok) {
        std::fputs(kUsage, console.out);
        return ApproxExit::Failure;
    }
    if (!commandLine.firstFileGiven) {
        std::fputs("Incorrect isf file name.\n", console.out);
        return ApproxExit::Failure;
    }

    const double level = commandLine.levelGiven ? commandLine.level : 1.0;
    // A consistency level is a share of consistent examples: anything outside (0, 1] is refused.
    if (!(level > 0.0 && level <= 1.0)) {
        std::fputs("Consistency level must be a number between 0 and 1.\n", console.out);
        return ApproxExit::Failure;
    }
    const std::string outputName =
        commandLine.outputGiven ? commandLine.outputFile : resultNameBeside(commandLine.firstFile, "apx");
    std::string reportName;
    if (commandLine.reportSeen) reportName = commandLine.reportGiven ? commandLine.reportFile : outputName;

    IsfReader reader(IsfTextVariant::Wrapped);
    if (!reader.read(commandLine.firstFile)) {
        const std::string text = formatIsfErrors(reader.errors(), IsfTextVariant::Wrapped);
        std::fputs(text.c_str(), console.out);
        std::fprintf(console.out, "Error occured while parsing file %s\n", commandLine.firstFile.c_str());
        const std::string errorName = resultNameBeside(commandLine.firstFile, "err");
        if (isTheTable(errorName, commandLine.firstFile)) return wouldReplaceTable(errorName, console);
        std::FILE* errors = std::fopen(errorName.c_str(), "w");
        if (!errors) return cannotCreate(errorName, console);
        bool written = std::fwrite(text.data(), 1, text.size(), errors) == text.size();
        if (std::fclose(errors) != 0 || !written) return cannotCreate(errorName, console);
        return ApproxExit::TableRejected;
    }
    const InformationTable table = reader.takeTable();
    for (const std::string& name : {outputName, reportName})
        if (!name.empty() && isTheTable(name, commandLine.firstFile)) return wouldReplaceTable(name, console);

    const Dominance dominance(table);
    const std::vector<DecisionUnion> unions = buildUnions(table);
    const bool cones = !commandLine.noCones;
    // With the cones, their sizes are needed before writing, and counting them gives the
    // approximations at any level as well.
    ConeCounts counts;
    if (cones) {
        counts = countCones(dominance);
        uint64_t conesBytes = dominance.coneSectionBytes(counts.dominating, counts.dominated);
        const bool reportIsOutput = reportName == outputName;
        struct Planned {
            std::string name;
            uint64_t bytes;
        };
        std::vector<Planned> files{{outputName, conesBytes + restOfFileBytes(table) +
                                                    (reportIsOutput ? matrixBytes(table) : 0)}};
        if (!reportName.empty() && !reportIsOutput)
            files.push_back({reportName, conesBytes + restOfFileBytes(table) + matrixBytes(table)});
        // Both files usually share a file system: ask for the sum on each.
        uint64_t total = 0;
        for (const Planned& f : files) total += f.bytes;
        for (const Planned& f : files) {
            const std::optional<uint64_t> free = spaceFor(f.name);
            if (free && *free < total) {
                std::fflush(console.out);
                std::fprintf(console.err,
                             "Not enough disk space for %s: with the dominance cones it takes about %s, "
                             "and %s are free.\nThe option -n writes the file without the cones.\n",
                             f.name.c_str(), megabytes(total).c_str(), megabytes(*free).c_str());
                return ApproxExit::Failure;
            }
        }
    }
    const std::vector<UnionApproximation> approximations =
        computeApproximations(dominance, unions, level, cones ? &counts : nullptr);
    ApxContent content{table,
                       dominance,
                       unions,
                       approximations,
                       level,
                       qualityOfSorting(dominance, unions, approximations),
                       ctimeNow()};
    content.cones = cones;

    if (!writeApxFile(outputName, content, reportName == outputName)) return cannotCreate(outputName, console);
    // With "-r" alone the report is the output file itself, already written in the report form.
    if (!reportName.empty() && reportName != outputName && !writeApxFile(reportName, content, true))
        return cannotCreate(reportName, console);
    return ApproxExit::Done;
}

}  // namespace tessel
