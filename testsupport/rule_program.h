// The rule programs with mincover's command line (mincover, domlem) run as a user runs them, in a
// folder that holds a small consistent table (t.isf) and its approximations (t.apx).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel::test {

// Three good examples, pairwise incomparable, and two bad ones below them; consistent.
inline std::string fiveExamplesIsf(const std::string& preferences = "x1: gain\nx2: gain\n") {
    return "**ATTRIBUTES\n+ x1: (integer)\n+ x2: (integer)\n+ class: [BAD, GOOD]\ndecision: class\n"
           "**PREFERENCES\n" + preferences + "class: gain\n"
           "**EXAMPLES\n3 1 GOOD\n2 2 GOOD\n1 3 GOOD\n2 1 BAD\n1 2 BAD\n**END\n";
}

// The approximations of the five examples at level 1.
inline const char* const kFiveExamplesApx =
    "[Cumulated decision classes]\nAt most BAD\n4 5 \n\nAt least GOOD\n1 2 3 \n\n"
    "[Approximations]\n"
    "At most BAD\nLower Approximation\n4 5 \nUpper Approximation\n4 5 \nBoundary\n\n\n"
    "At least GOOD\nLower Approximation\n1 2 3 \nUpper Approximation\n1 2 3 \nBoundary\n\n\n"
    "[Accuracy of approximation]\n";

// The first line a rule program prints: "Tessel TITLE module version DATE".
inline std::string ruleProgramBanner(const std::string& title) {
    return "Tessel " + title + " module version " + buildDate() + "\n";
}

// The syntax a rule program prints after a command line it refuses.
inline std::string ruleProgramSyntax(const std::string& name) {
    return "Correct syntax:\n" + name + " <isf-file> <apx-file> <rule-type> [<consist-lev>]\n";
}

// What rewinds the progress counter "[ 50% examples analyzed]".
inline const std::string kProgressBack(24, '\b');

// The messages of a refused command line, in the order the program checks it.
struct RuleCommandLineMessages {
    std::string count = "Invalid number of command line parameters.\n";
    std::string type = "Rule type must be either \"certain\" or \"possible\".\n";
    std::string need = "You must specify consistency level when generating certain rules.\n";
    std::string range = "Consistency level must be a number between 0 and 1.\n";
    std::string extra = "You cannot specify consistency level when generating possible rules.\n";
    std::string extension = "You must specify file with extension '.isf' as first argument.\n";
};

// A table or approximation file that cannot be read: the exit code and what follows the banner.
struct RuleProgramReadFailure {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
};

inline std::vector<RuleProgramReadFailure> ruleProgramReadFailures() {
    return {
        {"missing table", {"none.isf", "t.apx", "possible"}, 888 % 256, "Unable to open file: none.isf\n"},
        {"missing approximations", {"t.isf", "none.apx", "possible"}, 3, "Unable to open file: none.apx\n"},
        // The characters of the table that the scanner cannot use come out first.
        {"approximations that do not parse", {"t.isf", "t.isf", "possible"}, 3,
         "**()(),******Above statement unrecognised.\nError while parsing file: t.isf\n"},
    };
}

// A command line the program refuses with the message.
struct RefusedCommandLine {
    std::vector<std::string> args;
    std::string message;
};

// A rule program's test in a folder of its own that holds t.isf (the five examples) and t.apx.
class RuleProgramFolder : public ::testing::Test {
protected:
    // name: the program ("mincover"); title: its banner's ("Minimal Cover Rules").
    RuleProgramFolder(const std::string& name, const std::string& title)
        : banner(ruleProgramBanner(title)), syntax(ruleProgramSyntax(name)), name_(name) {}

    void SetUp() override {
        dir.write("t.isf", fiveExamplesIsf());
        dir.write("t.apx", kFiveExamplesApx);
    }

    // Runs the program in the folder.
    RunResult runProgram(const std::vector<std::string>& args) const { return run(program(name_), args, dir.path()); }

    // Each command line ends with code 1 and the banner, the message and the syntax on standard output.
    void expectRefused(const std::vector<RefusedCommandLine>& cases) const {
        for (const RefusedCommandLine& c : cases) {
            const RunResult r = runProgram(c.args);
            std::string shown;
            for (const std::string& a : c.args) shown += "[" + a + "]";
            EXPECT_EQ(r.exitCode, 1) << shown;
            EXPECT_EQ(r.out, banner + c.message + syntax) << shown;
        }
    }

    // Each table or approximation file that cannot be read ends the run with its code and text.
    void expectReadFailures() const {
        for (const RuleProgramReadFailure& c : ruleProgramReadFailures()) {
            const RunResult r = runProgram(c.args);
            EXPECT_EQ(r.exitCode, c.exitCode) << c.what;
            EXPECT_EQ(r.out, banner + c.out) << c.what;
        }
    }

    TempDir dir;
    const std::string banner;  // the first line the program prints
    const std::string syntax;  // what it prints after a command line it refuses

private:
    std::string name_;
};

}  // namespace tessel::test
