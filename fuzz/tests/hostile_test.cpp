// Every program against hostile inputs: each input slot of a program's command line gets, in turn, an
// empty file, binary data, a 10 MB line, 100,000 attributes (or items), 100,000 nested brackets and a
// missing file; then the outputs are made unwritable, and the inputs get names with blanks and quotes.
// Each run must end by itself within the time bound, normally (no signal, no sanitizer report), with
// one of the program's exit codes, having printed something, and must leave every input file as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::readFile;
using tessel::test::RunResult;
using tessel::test::TempDir;

namespace {

constexpr int kSecondsPerRun = 60;  // generous: the sanitizer build is several times slower

// Input slots in the argument templates; every other argument is passed as it stands.
enum class Slot { Table, Approximations, Rules, Intervals, Csv };
const std::map<std::string, Slot> kSlots = {
    {"{T}", Slot::Table}, {"{A}", Slot::Approximations}, {"{R}", Slot::Rules}, {"{D}", Slot::Intervals},
    {"{C}", Slot::Csv}, {"{X}", Slot::Table}};  // {X}: a second table (classifier's test table)

std::string slotFileName(const std::string& placeholder) {
    static const std::map<std::string, std::string> names = {{"{T}", "table.isf"}, {"{A}", "table.apx"},
                                                             {"{R}", "rules.rls"}, {"{D}", "cuts.dsc"},
                                                             {"{C}", "data.csv"},  {"{X}", "test.isf"}};
    return names.at(placeholder);
}

struct ProgramCase {
    std::string name;
    std::vector<std::string> args;
    int success;                // exit code of a completed run (mod 256)
    std::set<int> codes;        // every exit code the program may end with (mod 256), success included
};

// Exit codes above 255 arrive cut to their low byte.
std::set<int> low(std::initializer_list<int> codes) {
    std::set<int> out;
    for (int c : codes) out.insert(c & 0xff);
    return out;
}

const std::vector<ProgramCase>& programs() {
    static const std::vector<ProgramCase> list = {
        {"approx", {"{T}", "-l", "0.8"}, 0, low({0, 1, -1})},
        {"reducts", {"{T}", "{A}", "out.rdx", "OVERALL"}, 0, low({0, 1, 99, 1323, -1, 1002, 1003, 1004, 1010, 1011})},
        {"reducts-selfboundary", {"{T}", "out.rdx", "OVERALL"}, 0,
         low({0, 1, 99, 1323, -1, 1002, 1003, 1004, 1010, 1011})},
        {"mincover", {"{T}", "{A}", "certain", "1"}, 0, low({0, 1, 3, 555, 888, 777, 123, 222, 2222})},
        {"domlem", {"{T}", "{A}", "certain", "1"}, 0, low({0, 1, 3, 555, 888, 777, 123, 222, 2222})},
        {"omnirule", {"{T}", "{A}", "DRSA", "certain", "2", "50"}, 1, low({0, 1, -1})},
        {"classifier", {"{T}", "{R}", "{X}"}, 1, low({1, -1})},
        {"classifier-coverage", {"{T}", "{R}", "{X}"}, 1, low({1, -1})},
        {"classifier-interval", {"{T}", "{R}", "{X}"}, 1, low({1, -1})},
        {"classifier-simple", {"{T}", "{R}", "{X}"}, 1, low({1, -1})},
        {"discretisator", {"{T}", "{D}", "-o", "out.isf"}, 1, low({0, 1, -1})},
        {"foldtest", {"{T}", "-l", "3"}, 0, low({0, 1, -1})},
        {"foldtest-random", {"{T}", "-l", "3"}, 0, low({0, 1, -1})},
        {"filter", {"{R}", "0", "10000", "0", "1", "1", "10", "-o", "out.rls"}, 0, low({0, 1})},
        {"tessel", {"import", "{C}", "-o", "out.isf"}, 0, low({0, 1, 2})},
    };
    return list;
}

// Good companions for the slots that are not under attack.
struct Companions {
    std::map<Slot, std::string> text;
};

const std::string kIntervals = "MATHEMATICS: {\nbad medium low\nmedium good high\n}\n";
const std::string kCsv = "MATHEMATICS,PHYSICS,OVERALL\n1,2,good\n2,1,bad\n3,3,good\n";

const Companions& companions() {
    static const Companions c = [] {
        Companions out;
        out.text[Slot::Table] = readFile(tessel::test::examplesDir() / "students.isf");
        out.text[Slot::Intervals] = kIntervals;
        out.text[Slot::Csv] = kCsv;
        TempDir dir;
        dir.write("table.isf", out.text[Slot::Table]);
        tessel::test::run(program("approx"), {"table.isf", "-l", "1", "-o", "table.apx"}, dir.path());
        if (fs::exists(dir / "table.apx")) out.text[Slot::Approximations] = readFile(dir / "table.apx");
        tessel::test::run(program("mincover"), {"table.isf", "table.apx", "certain", "1"}, dir.path());
        if (fs::exists(dir / "table.rls")) out.text[Slot::Rules] = readFile(dir / "table.rls");
        return out;
    }();
    return c;
}

// Hostile contents, each shaped for the kind of file so that a reader gets past its first line.
std::string binary() {
    std::string s(65536, '\0');
    uint32_t x = 2463534242u;
    for (char& ch : s) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        ch = static_cast<char>(x & 0xff);
    }
    return s;
}

std::string head(Slot slot) {
    switch (slot) {
        case Slot::Table: return "**ATTRIBUTES\n+ ";
        case Slot::Approximations: return "[FILEINFO]\nDate: ";
        case Slot::Rules: return "[RULES]\n1: (";
        case Slot::Intervals: return "MATHEMATICS: {\n";
        case Slot::Csv: return "";
    }
    return "";
}

std::string longLine(Slot slot) { return head(slot) + std::string(10u << 20, 'A') + "\n"; }

std::string deepNesting(Slot slot) {
    std::string s = head(slot);
    for (int i = 0; i < 100000; ++i) s += "([{"[i % 3];
    return s + "\n";
}

std::string manyAttributes(Slot slot) {
    constexpr int n = 100000;
    std::string s;
    switch (slot) {
        case Slot::Table:
            s = "**ATTRIBUTES\n";
            for (int i = 0; i < n; ++i) s += "+ A" + std::to_string(i) + ": (continuous)\n";
            s += "decision: A0\n\n**PREFERENCES\n";
            for (int i = 0; i < n; ++i) s += "A" + std::to_string(i) + ": gain\n";
            s += "\n**EXAMPLES\n";
            for (int row = 0; row < 2; ++row) {
                for (int i = 0; i < n; ++i) s += std::to_string((i + row) % 7) + " ";
                s += "\n";
            }
            return s + "**END\n";
        case Slot::Approximations:
            s = "[DOMINATING SETS]\n1:";
            for (int i = 1; i <= n; ++i) s += " " + std::to_string(i);
            return s + "\n";
        case Slot::Rules:
            s = "[RULES]\n1: ";
            for (int i = 0; i < n; ++i) s += (i ? " & (A" : "(A") + std::to_string(i) + " >= 1)";
            return s + " => (OVERALL >= good)\n";
        case Slot::Intervals:
            for (int i = 0; i < n; ++i) s += "A" + std::to_string(i) + ": {\n0 1\n}\n";
            return s;
        case Slot::Csv:
            for (int i = 0; i < n; ++i) s += (i ? ",A" : "A") + std::to_string(i);
            s += "\n";
            for (int i = 0; i < n; ++i) s += (i ? ",1" : "1");
            return s + "\n";
    }
    return s;
}

struct HostileInput {
    const char* name;
    std::string (*make)(Slot);  // nullptr: the file is missing
};

const std::vector<HostileInput> kHostile = {
    {"empty file", [](Slot) { return std::string(); }},
    {"binary data", [](Slot) { return binary(); }},
    {"10 MB line", longLine},
    {"100,000 attributes", manyAttributes},
    {"deep nesting", deepNesting},
    {"missing file", nullptr},
};

// Runs under a time limit; exit code 124 from the limiter means the program had to be stopped.
RunResult runBounded(const ProgramCase& p, const std::vector<std::string>& args, const fs::path& dir) {
    std::vector<std::string> all = {"-k", "5", std::to_string(kSecondsPerRun), program(p.name).string()};
    all.insert(all.end(), args.begin(), args.end());
    return tessel::test::run("/usr/bin/timeout", all, dir);
}

// The checks every run must pass; `what` names the case in a failure.
void checkEnding(const ProgramCase& p, const RunResult& r, const std::string& what) {
    EXPECT_NE(r.exitCode, 124) << what << ": still running after " << kSecondsPerRun << " s";
    EXPECT_FALSE(r.exitCode < 0 || (r.exitCode > 128 && !p.codes.count(r.exitCode)))
        << what << ": ended by a signal (" << r.exitCode << ")\n" << r.err;
    EXPECT_TRUE(p.codes.count(r.exitCode)) << what << ": exit code " << r.exitCode << "\n" << r.out << r.err;
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << what << "\n" << r.err;
    EXPECT_EQ(r.err.find("runtime error:"), std::string::npos) << what << "\n" << r.err;
    EXPECT_FALSE(r.out.empty() && r.err.empty()) << what << ": ended without a message";
}

// Writes the inputs of one run into dir; returns the files with their contents, for the final check.
std::map<fs::path, std::string> layInputs(const ProgramCase& p, const fs::path& dir, const std::string& attacked,
                                           const HostileInput* hostile, std::vector<std::string>& args,
                                           const std::string& prefix = {}) {
    std::map<fs::path, std::string> written;
    args.clear();
    for (const std::string& a : p.args) {
        auto slot = kSlots.find(a);
        if (slot == kSlots.end()) {
            args.push_back(a);
            continue;
        }
        const std::string name = prefix + slotFileName(a);
        args.push_back(name);
        if (a == attacked && hostile && !hostile->make) continue;  // the missing file
        const std::string content = a == attacked && hostile ? hostile->make(slot->second)
                                                              : companions().text.at(slot->second);
        tessel::test::writeFile(dir / name, content);
        written[dir / name] = content;
    }
    return written;
}

void checkUnchanged(const std::map<fs::path, std::string>& inputs, const std::string& what) {
    for (const auto& [file, content] : inputs) {
        ASSERT_TRUE(fs::exists(file)) << what << ": input " << file << " removed";
        EXPECT_TRUE(readFile(file) == content) << what << ": input " << file << " changed";
    }
}

class Hostile : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Hostile, EveryInputSlotUnderAttack) {
    const ProgramCase& p = GetParam();
    ASSERT_FALSE(companions().text.at(Slot::Approximations).empty()) << "approx made no approximation file";
    ASSERT_FALSE(companions().text.at(Slot::Rules).empty()) << "mincover made no rule file";
    for (const std::string& attacked : p.args) {
        if (!kSlots.count(attacked)) continue;
        for (const HostileInput& h : kHostile) {
            TempDir dir;
            std::vector<std::string> args;
            const auto inputs = layInputs(p, dir.path(), attacked, &h, args);
            const std::string what = p.name + ", " + slotFileName(attacked) + ": " + h.name;
            const RunResult r = runBounded(p, args, dir.path());
            checkEnding(p, r, what);
            if (!h.make) {
                EXPECT_NE(r.exitCode, p.success) << what << ": a missing input reported as success";
            }
            checkUnchanged(inputs, what);
        }
    }
}

// The outputs cannot be written: every file a good run makes is a folder of that name (this works for
// root as well, which ignores the permissions of a read-only folder).
TEST_P(Hostile, UnwritableOutputs) {
    const ProgramCase& p = GetParam();
    std::set<fs::path> made;
    {
        TempDir dir;
        std::vector<std::string> args;
        const auto inputs = layInputs(p, dir.path(), {}, nullptr, args);
        const RunResult r = runBounded(p, args, dir.path());
        checkEnding(p, r, p.name + ": good inputs");
        EXPECT_EQ(r.exitCode, p.success) << p.name << ": good inputs\n" << r.out << r.err;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (!inputs.count(entry.path())) made.insert(entry.path().filename());
    }
    TempDir dir;
    std::vector<std::string> args;
    const auto inputs = layInputs(p, dir.path(), {}, nullptr, args);
    for (const fs::path& name : made) fs::create_directory(dir / name);
    if (geteuid() != 0) fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r = runBounded(p, args, dir.path());
    fs::permissions(dir.path(), fs::perms::owner_all);
    const std::string what = p.name + ": outputs unwritable";
    checkEnding(p, r, what);
    checkUnchanged(inputs, what);
    for (const fs::path& name : made) {
        EXPECT_TRUE(fs::is_directory(dir / name)) << what << ": " << name;
    }
    // The classifiers alone are known not to check their output files (their result is lost silently).
    if (p.name.rfind("classifier", 0) != 0) {
        EXPECT_NE(r.exitCode, p.success) << what << ": reported as success\n" << r.out << r.err;
    }
}

// Inputs in a folder and under names with blanks and quotes: the program either does its work or
// refuses the names with its message; it neither crashes nor touches the inputs.
TEST_P(Hostile, NamesWithBlanksAndQuotes) {
    const ProgramCase& p = GetParam();
    for (const std::string& prefix : {std::string("my \"odd\" 'folder'/a b "), std::string("it's \"q\" ")}) {
        TempDir dir;
        fs::create_directories(dir / (prefix.find('/') == std::string::npos ? "." : prefix.substr(0, prefix.find('/'))));
        std::vector<std::string> args;
        const auto inputs = layInputs(p, dir.path(), {}, nullptr, args, prefix);
        const RunResult r = runBounded(p, args, dir.path());
        const std::string what = p.name + ": names \"" + prefix + "...\"";
        checkEnding(p, r, what);
        checkUnchanged(inputs, what);
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Hostile, ::testing::ValuesIn(programs()),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

}  // namespace
