/*
 * Drives one reducts run. It checks the arguments, reads the ISF table and, for the APX build, the
 * boundary list, then builds the decision table and marks the boundary objects. It then runs the
 * search and writes the RDX file, a temporary count file and a log line. Failures before the
 * decision table is built are printed to the console and return an exit code directly. From then
 * on, errors go through PrunusLog, whose RunStop is caught in run and turned back into the exit
 * code.
 */
#include "reducts/reducts_run.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"
#include "formats/apx/apx_boundary.h"
#include "formats/rdx/rdx_writer.h"
#include "reducts/decision_table.h"
#include "reducts/prunus_log.h"
#include "reducts/reduct_search.h"

namespace tessel::reducts {

namespace {

// ReductsExit values double as RunStop codes, so a caught stop converts back to an exit with a
// cast.
constexpr int codeOf(ReductsExit exit) { return static_cast<int>(exit); }

// Tolerances of continuous attributes are beta times their range; this program uses beta 0.
constexpr double kBeta = 0.0;

// Only the syntax line differs: the APX build takes four arguments, the self-found build three.
const char* syntaxText(BoundarySource source) {
    return source == BoundarySource::ApxFile
               ? "Invalid number of command line parameters\n"
                 "Syntax: reducts input.isf input.apx output decision\n"
                 "Calculates reducts for isf file 'input' with decision attribute 'decision'\n"
                 "and writes output to file 'output'\n"
               : "Invalid number of command line parameters\n"
                 "Syntax: reducts input output decision\n"
                 "Calculates reducts for isf file 'input' with decision attribute 'decision'\n"
                 "and writes output to file 'output'\n";
}

// Prints one tolerance per condition attribute. For a continuous attribute it is beta times the
// attribute's range; it is 0 for other attributes or when there are no objects. With kBeta 0 every
// value is 0: a range from 3.5 to 9 gives 0 × 5.5, printed "0.00".
void printToleranceLine(const DecisionTable& t, std::FILE* out) {
    std::fputs("ToleranceTable:\n", out);
    for (std::size_t j = 0; j < t.n; ++j) {
        double tolerance = 0.0;
        if (t.continuous[j] && t.m > 0) {
            double low = t.row(0)[j], high = low;
            for (std::size_t i = 1; i < t.m; ++i) {
                low = std::min(low, t.row(i)[j]);
                high = std::max(high, t.row(i)[j]);
            }
            tolerance = kBeta * (high - low);
        }
        // "%-3.2f ": two decimals are never narrower than three characters.
        std::fprintf(out, "%s ", formatFixed(tolerance, 2).c_str());
    }
    std::fputs("\n\n", out);
}

// Writes the formatted reducts to the output file, then the reduct count to "$ersie.tmp", then
// logs the count, as "Result 1 reduct" or "Result 3 reducts".
void writeResults(const DecisionTable& t, const SearchResult& result, const std::string& isfName,
                  const std::string& outputName, const std::string& decisionName, PrunusLog& log) {
    std::string text = rdx::formatRdx(result.core, result.reducts, t.names, isfName, decisionName, kBeta, ctimeNow());
    std::FILE* rdx = std::fopen(outputName.c_str(), "w");
    // An error with a non-zero code throws RunStop, which ends the run here.
    if (!rdx) log.error("Can't open the output file '" + outputName + "'", codeOf(ReductsExit::CannotWriteOutput));
    bool written = std::fwrite(text.data(), 1, text.size(), rdx) == text.size();
    // A failed close counts as a failed write, since buffered text is flushed at close.
    if (std::fclose(rdx) != 0 || !written) log.error("Can't write the output file '" + outputName + "'", codeOf(ReductsExit::CannotWriteOutput));

    unsigned long count = result.reducts.size();
    std::FILE* tmp = std::fopen("$ersie.tmp", "w");
    if (!tmp) log.error("Can't open the temporary file", codeOf(ReductsExit::LogFailure));
    written = std::fprintf(tmp, "%lu\n", count) > 0;
    if (std::fclose(tmp) != 0 || !written) log.error("Can't write the temporary file", codeOf(ReductsExit::LogFailure));

    log.report(kInformation, "Result " + std::to_string(count) + " reduct" + (count == 1 ? "" : "s"));
}

ReductsExit run(BoundarySource source, const Arguments& arguments, Console console) {
    std::fprintf(console.out, "Tessel Reducts module version %s\n", buildDate().c_str());
    std::fflush(console.out);

    // Both forms end with output and decision, so these sit at expected-2 and expected-1. With
    // three arguments that is arguments[1] and arguments[2]; with four, arguments[2] and
    // arguments[3].
    const size_t expected = source == BoundarySource::ApxFile ? 4 : 3;
    if (arguments.size() != expected) {
        std::fputs(syntaxText(source), console.err);
        return ReductsExit::Failure;
    }
    const std::string& isfName = arguments[0];
    const std::string apxName = source == BoundarySource::ApxFile ? arguments[1] : "";
    const std::string& outputName = arguments[expected - 2];
    const std::string& decisionName = arguments[expected - 1];

    IsfReader reader(IsfTextVariant::Plain);
    if (!reader.read(isfName)) {
        std::fprintf(console.err, "Error occured while parsing file %s\n", isfName.c_str());
        std::fputs(formatIsfErrors(reader.errors(), IsfTextVariant::Plain).c_str(), console.err);
        return ReductsExit::Failure;
    }
    const InformationTable& table = reader.table();

    std::vector<long long> boundary;
    if (source == BoundarySource::ApxFile) {
        // Fills boundary from the APX file. A file that cannot be opened or ends early stops the
        // run with its own exit code, before the decision attribute is even looked up.
        switch (apx::readBoundary(apxName, boundary)) {
            case apx::BoundaryStatus::CannotOpen:
                std::fprintf(console.out, "Error!\nUnable to open file: %s.\n", apxName.c_str());
                return ReductsExit::CannotOpenApx;
            case apx::BoundaryStatus::UnexpectedEnd:
                std::fprintf(console.out, "Error!\nUnexpected end of file: %s.\n", apxName.c_str());
                return ReductsExit::UnexpectedEndOfApx;
            case apx::BoundaryStatus::Ok: break;
        }
    }

    int decisionIndex = findAttributeByName(table, decisionName);
    if (decisionIndex < 0) {
        std::fprintf(console.err, "Decisive attribute '%s' not found.\n", decisionName.c_str());
        return ReductsExit::Failure;
    }

    std::vector<AttributeRecord> records;
    if (!buildAttributeRecords(table, decisionIndex, records)) {
        std::fputs("Za Dlugi wektor!!!\n", console.out);
        return ReductsExit::VectorTooLong;
    }
    ExampleRows rows = buildExampleRows(table, records);

    // From here on, messages are also appended to Prunus.log, and the progress countdowns go to
    // the error stream.
    PrunusLog log(console.out);
    Progress progress(console.err);
    try {
        DecisionTable decisionTable = prepareDecisionTable(records, rows, decisionName, log, console.out);
        // The example rows are not needed once the decision table holds the objects.
        rows = ExampleRows();
        if (decisionTable.m == 0) log.error("No objects", codeOf(ReductsExit::LogFailure));
        // Boundary objects come either from the APX list or from the program's own search. The
        // weak dominance table later skips every pair in which both objects are boundary objects.
        if (source == BoundarySource::ApxFile)
            markBoundary(decisionTable, boundary);
        else
            markBoundaryBySelf(decisionTable, console.out);
        printToleranceLine(decisionTable, console.out);
        SearchResult result = runSearch(decisionTable, console.out, &progress);
        writeResults(decisionTable, result, isfName, outputName, decisionName, log);
    } catch (const RunStop& stop) {
        std::fflush(console.out);
        // The stop's code becomes the exit code, whichever stage raised it.
        return static_cast<ReductsExit>(stop.code);
    }
    std::fflush(console.out);
    return ReductsExit::Done;
}

}  // namespace

ReductsExit runReducts(BoundarySource source, const Arguments& arguments, Console console) {
    return run(source, arguments, console);
}

// Logs "Low Memory" through a fresh log. The error either throws RunStop with its code or, for a
// zero code, returns; both paths give the LowMemory code.
int reportLowMemory(Console console) {
    // Whatever was allocated at the time is gone by now, so the message can still be logged.
    PrunusLog log(console.out);
    try {
        log.error("Low Memory", codeOf(ReductsExit::LowMemory));
    } catch (const RunStop& stop) {
        return stop.code;
    }
    return codeOf(ReductsExit::LowMemory);
}

}  // namespace tessel::reducts
