// The tessel command and its commands called in this process on a console of the test's own: what
// each says goes to the console it is given, with its named exit code.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/captured_console.h"
#include "testsupport/testsupport.h"
#include "tools/tessel/cv.h"
#include "tools/tessel/tessel_program.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// Every case calls runTessel in this process with a console of its own and noModules as the
// modules folder; that folder is never created, so the approx case fails to start its module with
// No such file or directory.
TEST(TesselConsole, EveryCommandSpeaksOnTheConsoleItIsGiven) {
    test::TempDir dir;
    const fs::path missingTable = dir / "absent.isf";
    const fs::path noModules = dir / "no modules";
    struct Case {
        Arguments args;
        TesselExit code;
        // Only a prefix is compared; an empty prefix means the stream must stay empty, as checked
        // at the end of the loop.
        std::string out;  // what standard output starts with
        std::string err;  // what standard error starts with
    } cases[] = {
        {{}, TesselExit::CommandLine, "", "Usage: tessel <command> ARGS..."},
        {{"--help"}, TesselExit::Done, "Usage: tessel <command> ARGS...", ""},
        {{"frobnicate"}, TesselExit::CommandLine, "", "tessel: unknown command 'frobnicate'\nUsage: tessel"},
        {{"mincover", "--help"}, TesselExit::Done, "Usage: tessel mincover FILE.isf FILE.apx", ""},
        {{"cv"}, TesselExit::CommandLine, "", "tessel cv: which table? (tessel cv FILE.isf)\nUsage: tessel cv"},
        {{"cv", "t.isf", "--scheme", "vote"}, TesselExit::CommandLine, "",
         "tessel cv: the scheme is score, coverage, interval or simple, not 'vote'\n"},
        {{"cv", "--help"}, TesselExit::Done, cv::usageText(), ""},
        {{"cv", missingTable.string()}, TesselExit::Failure, "", "tessel cv: cannot find " + missingTable.string() + "\n"},
        {{"import"}, TesselExit::CommandLine, "", "tessel import: no input file\nUsage: tessel import"},
        {{"import", missingTable.string(), "-o", (dir / "t.isf").string()}, TesselExit::Failure, "",
         "tessel import: cannot open " + missingTable.string() + ": No such file or directory\n"},
        {{"approx", "t.isf"}, TesselExit::CannotStart, "",
         "tessel: cannot start " + (noModules / "approx").string() + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The arguments in brackets, e.g. "[cv][t.isf]", label each failure; the case with no
        // arguments gets an empty label.
        for (const std::string& a : c.args) shown += "[" + a + "]";
        test::CapturedConsole console;
        EXPECT_EQ(runTessel(c.args, console.console(), noModules), c.code) << shown;
        const std::string out = console.out(), err = console.err();
        // substr(0, size) takes at most the whole output, so output shorter than the expected
        // prefix fails to match.
        EXPECT_EQ(out.substr(0, c.out.size()), c.out) << shown << "\n" << out;
        EXPECT_EQ(err.substr(0, c.err.size()), c.err) << shown << "\n" << err;
        // An empty expected prefix would match anything, so the stream is checked to be wholly
        // empty.
        if (c.out.empty()) {
            EXPECT_EQ(out, "") << shown;
        }
        if (c.err.empty()) {
            EXPECT_EQ(err, "") << shown;
        }
    }
}

}  // namespace
}  // namespace tessel
