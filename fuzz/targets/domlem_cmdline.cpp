// domlem's command line (the one mincover shares), one argument a line, run whole in a folder that
// holds the students table (t.isf) and its approximations at levels 1 (t.apx) and 0.8 (t08.apx).
#include <string>
#include <vector>

#include "approx/approx_run.h"
#include "fuzz/fuzz_support.h"
#include "rules/domlem/domlem_run.h"

namespace {

void makeTableAndApproximations() {
    static bool made = false;
    if (made) return;
    made = true;
    tessel::fuzz::writeInput(reinterpret_cast<const uint8_t*>(tessel::fuzz::kStudentsTable),
                             std::char_traits<char>::length(tessel::fuzz::kStudentsTable), "t.isf");
    for (const tessel::Arguments& args : {tessel::Arguments{"t.isf", "-l", "1", "-o", "t.apx"},
                                          tessel::Arguments{"t.isf", "-l", "0.8", "-o", "t08.apx"}})
        (void)tessel::runApprox(args, {tessel::fuzz::sink(), tessel::fuzz::sink()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessel::fuzz::enterWorkFolder();
    makeTableAndApproximations();
    const std::vector<std::string> args = tessel::fuzz::argumentLines(data, size);
    (void)tessel::runDomlem(args, {tessel::fuzz::sink(), tessel::fuzz::sink()});
    return 0;
}
