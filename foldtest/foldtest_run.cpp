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

const char kUsage[] = "Usage:\nfoldtest [path]file.isf \n";

[[noreturn]] void outOfMemory() {
    std::fputs("Out of memory!\n", stdout);
    std::fflush(stdout);
    std::_Exit(1);
}

// Reports a rejected table on the console and in the error file beside it.
void reportRejected(const std::string& isfPath, const std::vector<IsfError>& errors) {
    const std::string blocks = formatIsfErrors(errors, IsfTextVariant::Wrapped);
    const std::string errName = resultNameBeside(isfPath, "err");
    bool written = false;
    if (std::FILE* err = std::fopen(errName.c_str(), "w")) {
        written = std::fwrite(blocks.data(), 1, blocks.size(), err) == blocks.size();
        written = std::fclose(err) == 0 && written;
    }
    std::fwrite(blocks.data(), 1, blocks.size(), stdout);
    std::printf("Error occured while parsing file %s\n", isfPath.c_str());
    if (!written) {
        std::fflush(stdout);
        std::fprintf(stderr, "Cannot write file: %s\n", errName.c_str());
    }
}

}  // namespace

int runFoldtest(int argc, const char* const* argv, Assignment assignment) {
    std::set_new_handler(outOfMemory);
    if (assignment == Assignment::Random) std::srand(static_cast<unsigned>(std::time(nullptr)));

    std::printf(assignment == Assignment::Fair ? "Foldtest module version fair %s\n" : "Foldtest module version %s\n",
                buildDate().c_str());
    if (argc < 1) {
        std::fputs(kUsage, stdout);
        return 0;
    }

    FoldCommandLine cl;
    std::string error;
    if (!scanCommandLine(std::vector<std::string>(argv, argv + argc), cl, error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!cl.ok) {
        std::fputs(kUsage, stdout);
        return 1;
    }
    if (!cl.isfGiven) {
        std::fputs("Incorrect isf file name.\n", stdout);
        return 1;
    }
    // The count is read as a float; one that is not at least 1, or does not fit an int, divides nothing.
    if (cl.foldsGiven && !(cl.foldCount >= 1.0f && cl.foldCount < 2147483648.0f)) {
        std::fputs("Incorrect number of folds.\n", stdout);
        return 1;
    }
    const int n = cl.foldsGiven ? static_cast<int>(cl.foldCount) : 10;
    const std::string base = cl.outputGiven ? cl.outputBase : cl.isfPath;

    IsfReader reader(IsfTextVariant::Wrapped);
    if (!reader.read(cl.isfPath)) {
        reportRejected(cl.isfPath, reader.errors());
        return -1;
    }
    InformationTable table = reader.takeTable();

    sortByDecision(table);
    const int decisionPos = decisionPosition(table);
    std::vector<int> decisions;
    decisions.reserve(table.examples.size());
    for (const Example& e : table.examples) decisions.push_back(decisionPos < 0 ? 0 : decisionValue(e, decisionPos));

    const std::vector<int> folds =
        assignment == Assignment::Fair ? assignFolds(decisions, n) : assignFoldsRandom(decisions, n, stdout, libraryRandom);

    if (!writeFoldFiles(table, folds, n, base, error)) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tessel::foldtest
