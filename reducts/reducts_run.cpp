#include "reducts/reducts_run.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"
#include "reducts/apx_boundary.h"
#include "reducts/decision_table.h"
#include "reducts/prunus_log.h"
#include "reducts/rdx_writer.h"
#include "reducts/reduct_search.h"

namespace tessel::reducts {

namespace {

// Tolerances of continuous attributes are beta times their range; this program uses beta 0.
constexpr double kBeta = 0.0;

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

void writeResults(const DecisionTable& t, const SearchResult& result, const std::string& isfName,
                  const std::string& outputName, const std::string& decisionName, PrunusLog& log) {
    std::string text = formatRdx(result.core, result.reducts, t.names, isfName, decisionName, kBeta, ctimeNow());
    std::FILE* rdx = std::fopen(outputName.c_str(), "w");
    if (!rdx) log.error("Can't open the output file '" + outputName + "'", 1004);
    bool written = std::fwrite(text.data(), 1, text.size(), rdx) == text.size();
    if (std::fclose(rdx) != 0 || !written) log.error("Can't write the output file '" + outputName + "'", 1004);

    unsigned long count = result.reducts.size();
    std::FILE* tmp = std::fopen("$ersie.tmp", "w");
    if (!tmp) log.error("Can't open the temporary file", 1011);
    written = std::fprintf(tmp, "%lu\n", count) > 0;
    if (std::fclose(tmp) != 0 || !written) log.error("Can't write the temporary file", 1011);

    log.report(kInformation, "Result " + std::to_string(count) + " reduct" + (count == 1 ? "" : "s"));
}

int run(int argc, char** argv, BoundarySource source) {
    std::printf("Tessel Reducts module version %s\n", buildDate().c_str());
    std::fflush(stdout);

    const int expected = source == BoundarySource::ApxFile ? 4 : 3;
    if (argc - 1 != expected) {
        std::fputs(syntaxText(source), stderr);
        return 1;
    }
    const std::string isfName = argv[1];
    const std::string apxName = source == BoundarySource::ApxFile ? argv[2] : "";
    const std::string outputName = argv[expected - 1];
    const std::string decisionName = argv[expected];

    IsfReader reader(IsfTextVariant::Plain);
    if (!reader.read(isfName)) {
        std::fprintf(stderr, "Error occured while parsing file %s\n", isfName.c_str());
        std::fputs(formatIsfErrors(reader.errors(), IsfTextVariant::Plain).c_str(), stderr);
        return 1;
    }
    const InformationTable& table = reader.table();

    std::vector<long long> boundary;
    if (source == BoundarySource::ApxFile) {
        switch (readApxBoundary(apxName, boundary)) {
            case ApxBoundaryStatus::CannotOpen:
                std::printf("Error!\nUnable to open file: %s.\n", apxName.c_str());
                return 99;
            case ApxBoundaryStatus::UnexpectedEnd:
                std::printf("Error!\nUnexpected end of file: %s.\n", apxName.c_str());
                return 1323;
            case ApxBoundaryStatus::Ok: break;
        }
    }

    int decisionIndex = findAttributeByName(table, decisionName);
    if (decisionIndex < 0) {
        std::fprintf(stderr, "Decisive attribute '%s' not found.\n", decisionName.c_str());
        return 1;
    }

    std::vector<AttributeRecord> records;
    if (!buildAttributeRecords(table, decisionIndex, records)) {
        std::fputs("Za Dlugi wektor!!!\n", stdout);
        return -1;
    }
    ExampleRows rows = buildExampleRows(table, records);

    PrunusLog log(stdout);
    Progress progress(stderr);
    try {
        DecisionTable decisionTable = prepareDecisionTable(records, rows, decisionName, log, stdout);
        rows = ExampleRows();
        if (decisionTable.m == 0) log.error("No objects", 1011);
        if (source == BoundarySource::ApxFile)
            markBoundary(decisionTable, boundary);
        else
            markBoundaryBySelf(decisionTable, stdout);
        printToleranceLine(decisionTable, stdout);
        SearchResult result = runSearch(decisionTable, stdout, &progress);
        writeResults(decisionTable, result, isfName, outputName, decisionName, log);
    } catch (const RunStop& stop) {
        std::fflush(stdout);
        return stop.code;
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace

int runReducts(int argc, char** argv, BoundarySource source) {
    int code = 0;
    try {
        code = run(argc, argv, source);
    } catch (const std::bad_alloc&) {
        // Whatever was allocated at the time is gone by now, so the message can still be logged.
        PrunusLog log(stdout);
        try {
            log.error("Low Memory", 1010);
        } catch (const RunStop& stop) {
            code = stop.code;
        }
    }
    std::fflush(stdout);
    std::fflush(stderr);
    return code;
}

}  // namespace tessel::reducts
