// Times the steps of approx on one table without the program around them: reading, the dominance
// structure (ranks, groups, blocks), unions and approximations, and the APX text with its cones.
// Prints one line of seconds per step.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "approx/approximations.h"
#include "formats/apx/apx_writer.h"
#include "approx/dominance.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "infotable/format.h"

namespace {

// Elapsed seconds on the monotonic clock, so changes to the system clock do not affect the
// timings.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: approx-bench-relation TABLE.isf [LEVEL] [REPEATS]\n");
        return 2;
    }
    // LEVEL defaults to 1.0, and text that atof cannot parse becomes 0. REPEATS is at least 1 and
    // defaults to 3.
    const double level = argc > 2 ? std::atof(argv[2]) : 1.0;
    const int repeats = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;

    auto start = std::chrono::steady_clock::now();
    tessel::IsfReader reader(tessel::IsfTextVariant::Wrapped);
    if (!reader.read(argv[1])) {
        std::fputs(tessel::formatIsfErrors(reader.errors(), tessel::IsfTextVariant::Wrapped).c_str(), stderr);
        return 1;
    }
    // The read time covers one read of the file; it is not repeated.
    const double readTime = secondsSince(start);
    const tessel::InformationTable table = reader.takeTable();

    // Best of a few runs: the machine is shared.
    double relationTime = 1e30, approxTime = 1e30;
    std::vector<tessel::DecisionUnion> unions;
    std::vector<tessel::UnionApproximation> approximations;
    // Each run rebuilds the relation, unions and approximations, and only the fastest time of each
    // step is kept. The unions and approximations of the last run go to the writer.
    for (int r = 0; r < repeats; ++r) {
        start = std::chrono::steady_clock::now();
        const tessel::Dominance probe(table);
        relationTime = std::min(relationTime, secondsSince(start));
        start = std::chrono::steady_clock::now();
        unions = tessel::buildUnions(table);
        approximations = tessel::computeApproximations(probe, unions, level);
        approxTime = std::min(approxTime, secondsSince(start));
    }
    // probe lives only inside the loop, so the writer gets a relation built again outside the
    // timings.
    const tessel::Dominance relation(table);
    const tessel::ApxContent content{table, relation, unions, approximations, level,
                                     tessel::qualityOfSorting(relation, unions, approximations), tessel::ctimeNow()};
    // Output goes to /dev/null, so the write time measures formatting and output calls without
    // keeping a file.
    std::FILE* sink = std::fopen("/dev/null", "w");
    start = std::chrono::steady_clock::now();
    tessel::writeApx(sink, content, false);
    const double writeTime = secondsSince(start);
    std::fclose(sink);

    std::printf("examples %d  read %.3f s  relation %.3f s  approximations %.3f s  write %.3f s  quality %.4f\n",
                table.exampleCount(), readTime, relationTime, approxTime, writeTime, content.quality);
    return 0;
}
