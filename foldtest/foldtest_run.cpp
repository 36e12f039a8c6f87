/*
 * Drives one foldtest run from the command-line arguments to the fold files, and serves both the
 * fair and the random programs. It prints the banner, then scans and checks the arguments and
 * reads and validates the ISF table. It then sorts the examples by decision so that equal decision
 * values sit together, collects those values, assigns a fold to each example and writes the
 * learning and testing files of every fold. Each check that fails returns at once with its own
 * exit code, so nothing is written after a refused command line or a rejected table.
 */
#include "foldtest/foldtest_run.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "foldtest/command_line.h"
#include "foldtest/folds.h"
#include "foldtest/random_folds.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"

namespace tessel::foldtest {

namespace {

// Printed both when no argument is given (exit Done) and when the scanned command line is not ok
// (exit Failure).
const char kUsage[] = "Usage:\nfoldtest [path]file.isf \n";

// Reports a rejected table on the console and in the error file beside it.
void reportRejected(const std::string& isfPath, const std::vector<IsfError>& errors, Console console) {
    const std::string blocks = formatIsfErrors(errors, IsfTextVariant::Wrapped);
    const std::string errName = resultNameBeside(isfPath, "err");
    // written ends true only when every byte reached the file and fclose succeeded; fclose still
    // runs after a short write, so an opened file is closed either way.
    bool written = false;
    if (std::FILE* err = std::fopen(errName.c_str(), "w")) {
        written = std::fwrite(blocks.data(), 1, blocks.size(), err) == blocks.size();
        written = std::fclose(err) == 0 && written;
    }
    // The error blocks reach the console whether or not the error file could be written.
    std::fwrite(blocks.data(), 1, blocks.size(), console.out);
    std::fprintf(console.out, "Error occured while parsing file %s\n", isfPath.c_str());
    if (!written) {
        // Flushing out first keeps the console text ahead of the message on err when both streams
        // go to one terminal.
        std::fflush(console.out);
        std::fprintf(console.err, "Cannot write file: %s\n", errName.c_str());
    }
}

}  // namespace

FoldtestExit runFoldtest(Assignment assignment, const Arguments& arguments, Console console) {
    // Only the random assignment draws numbers, and the clock seed gives it a different split on
    // each run; the fair split of one input never changes.
    if (assignment == Assignment::Random) std::srand(static_cast<unsigned>(std::time(nullptr)));

    std::fprintf(console.out,
                 assignment == Assignment::Fair ? "Foldtest module version fair %s\n" : "Foldtest module version %s\n",
                 buildDate().c_str());
    // With no argument the usage is printed before anything is scanned or read, and the exit is
    // Done.
    if (arguments.empty()) {
        std::fputs(kUsage, console.out);
        return FoldtestExit::Done;
    }

    FoldCommandLine cl;
    std::string error;
    if (!scanCommandLine(arguments, cl, error)) {
        std::fflush(console.out);
        std::fprintf(console.err, "%s\n", error.c_str());
        return FoldtestExit::Failure;
    }
    if (!cl.ok) {
        std::fputs(kUsage, console.out);
        return FoldtestExit::Failure;
    }
    if (!cl.isfGiven) {
        std::fputs("Incorrect isf file name.\n", console.out);
        return FoldtestExit::Failure;
    }
    // The count is read as a float; one that is not at least 1, or does not fit an int, divides nothing.
    if (cl.foldsGiven && !(cl.foldCount >= 1.0f && cl.foldCount < 2147483648.0f)) {
        std::fputs("Incorrect number of folds.\n", console.out);
        return FoldtestExit::Failure;
    }
    // The float is truncated, so -l 2.9 gives 2 folds; with no -l the count is 10.
    const int n = cl.foldsGiven ? static_cast<int>(cl.foldCount) : 10;
    // Without -o the fold names come from the ISF path, e.g. data.isf with 10 folds gives
    // data_01_l.isf.
    const std::string base = cl.outputGiven ? cl.outputBase : cl.isfPath;

    IsfReader reader(IsfTextVariant::Wrapped);
    if (!reader.read(cl.isfPath)) {
        reportRejected(cl.isfPath, reader.errors(), console);
        return FoldtestExit::TableRejected;
    }
    InformationTable table = reader.takeTable();

    // The sort must come first: both assignments find classes as runs of equal neighbouring
    // values, and the fold list is indexed in the sorted example order that writeFoldFiles walks.
    sortByDecision(table);
    const int decisionPos = decisionPosition(table);
    std::vector<int> decisions;
    decisions.reserve(table.examples.size());
    // With no active decision attribute every example counts as value 0, which makes a single
    // class.
    for (const Example& e : table.examples) decisions.push_back(decisionPos < 0 ? 0 : decisionValue(e, decisionPos));

    const std::vector<int> folds =
        assignment == Assignment::Fair ? assignFolds(decisions, n) : assignFoldsRandom(decisions, n, console.out, libraryRandom);

    if (!writeFoldFiles(table, folds, n, base, error)) {
        std::fflush(console.out);
        std::fprintf(console.err, "%s\n", error.c_str());
        return FoldtestExit::Failure;
    }
    return FoldtestExit::Done;
}

}  // namespace tessel::foldtest
