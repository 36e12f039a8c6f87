// Every program that writes or replaces a user's file, stopped half way: by SIGKILL at points spread
// over its run, and by a full disk (a file-size limit). After each stop every file of the user's folder
// is whole, either as it was or as the complete run writes it; nothing half-written is left under a
// result's name, and nothing else is left where the user would see it (the modules' fixed scratch
// files aside, which every run writes again). A full disk also ends the program with a failure code and
// a message that names the file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/testsupport.h"

namespace fs = std::filesystem;
using tessel::test::program;
using tessel::test::readFile;
using tessel::test::TempDir;

namespace {

using Files = std::map<std::string, std::string>;  // file name in the user's folder -> content

// The modules' own scratch files: fixed names in the working folder, written again by every run.
const std::set<std::string> kScratch = {"wejscie.lex", "wyjscie.lex", "output.tmp", "cmd_in.tmp", "cmd_out.tmp"};

// A random table: six integer and two continuous criteria, a qualitative one, and three classes that
// follow the criteria with some noise (so that approximations, cones and rules are many).
std::string generatedTable(int examples, uint32_t seed) {
    uint32_t x = seed;
    auto next = [&x] { return x ^= x << 13, x ^= x >> 17, x ^= x << 5; };
    std::string t =
        "**ATTRIBUTES\n"
        "+ A1: (integer)\n+ A2: (integer)\n+ A3: (integer)\n+ A4: (integer)\n+ A5: (integer)\n+ A6: (integer)\n"
        "+ C1: (continuous)\n+ C2: (continuous)\n"
        "+ Q: [low, mid, high]\n"
        "+ CLASS: [bad, fair, good]\n"
        "decision: CLASS\n"
        "**PREFERENCES\n"
        "A1: gain\nA2: gain\nA3: cost\nA4: gain\nA5: gain\nA6: gain\nC1: gain\nC2: cost\nQ: gain\nCLASS: gain\n"
        "**EXAMPLES\n";
    static const char* const kQ[] = {"low", "mid", "high"};
    static const char* const kClass[] = {"bad", "fair", "good"};
    for (int e = 0; e < examples; ++e) {
        const int score = static_cast<int>(next() % 100);
        int sum = 0;
        for (int a = 0; a < 6; ++a) {
            const int v = (score + static_cast<int>(next() % 40)) / 14;
            sum += a == 2 ? -v : v;
            t += std::to_string(v) + " ";
        }
        t += std::to_string(score + static_cast<int>(next() % 1000) / 100.0) + " ";
        t += std::to_string(100 - score + static_cast<int>(next() % 1000) / 250.0) + " ";
        t += std::string(kQ[(score + next() % 30) / 44]) + " ";
        const int cls = next() % 10 == 0 ? static_cast<int>(next() % 3) : (score < 35 ? 0 : score < 70 ? 1 : 2);
        t += std::string(kClass[cls]) + "\n";
        (void)sum;
    }
    return t + "**END\n";
}

std::string generatedCsv(int rows, uint32_t seed) {
    uint32_t x = seed;
    auto next = [&x] { return x ^= x << 13, x ^= x >> 17, x ^= x << 5; };
    std::string t = "price,rooms,garden,class\n";
    static const char* const kClass[] = {"low", "middle", "high"};
    for (int r = 0; r < rows; ++r) {
        const int score = static_cast<int>(next() % 100);
        t += std::to_string(score * 1.5 + next() % 100 / 7.0) + "," + std::to_string(score / 20 + 1) + "," +
             (next() % 2 ? "yes" : "no") + "," + kClass[score < 40 ? 0 : score < 75 ? 1 : 2] + "\n";
    }
    return t;
}

// The rules of a rule file repeated (and numbered on), for a rule file as large as needed.
std::string repeatedRules(const std::string& rls, int copies) {
    const size_t rulesAt = rls.find("[RULES]\n"), infoAt = rls.find("[RULESINFO]\n");
    if (rulesAt == std::string::npos || infoAt == std::string::npos) return rls;
    const size_t rulesStart = rulesAt + 8, infoStart = infoAt + 12;
    const std::string head = rls.substr(0, rulesStart);
    const std::string rules = rls.substr(rulesStart, infoAt - rulesStart);  // "N: ..." lines, a blank line
    const std::string info = rls.substr(infoStart);                         // blocks that start "N: ..."
    int count = 0;
    for (size_t at = 0; at < rules.size(); at = rules.find('\n', at) + 1)
        if (rules[at] != '\n') ++count;
    // Renumbers the lines that start with "N: " by adding offset.
    auto renumbered = [](const std::string& text, int offset) {
        std::string out;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(at, end - at);
            const size_t colon = line.find(": ");
            if (colon != std::string::npos && colon > 0 && line.find_first_not_of("0123456789") == colon)
                out += std::to_string(std::stoi(line.substr(0, colon)) + offset) + line.substr(colon);
            else
                out += line;
            at = end;
        }
        return out;
    };
    std::string ruleLines, infoBlocks;
    const std::string ruleBody = rules.substr(0, rules.rfind("\n\n") + 1);
    for (int c = 0; c < copies; ++c) {
        ruleLines += renumbered(ruleBody, c * count);
        infoBlocks += renumbered(info, c * count);
    }
    return head + ruleLines + "\n[RULESINFO]\n" + infoBlocks;
}

// Replaces every line that starts with one of the prefixes by the prefix alone.
std::string masked(std::string text, const std::vector<std::string>& prefixes) {
    for (const std::string& p : prefixes) text = tessel::test::maskLines(text, p);
    return text;
}

struct Case {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    int success;                                 // exit code of a completed run
    std::vector<std::string> outputs;            // the files the run writes or replaces
    std::vector<std::string> volatilePrefixes;   // lines that differ from run to run (dates, times)
    std::function<Files()> userFiles;            // the folder before the run
    std::string lastOutput = {};                 // once this result is new, every result is (if given)
};

// Test names in gtest's messages, not the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Runs a program in a folder, without waiting; its console output is thrown away.
pid_t start(const fs::path& exe, const std::vector<std::string>& args, const fs::path& folder) {
    std::vector<std::string> argv{exe.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
        execv(exe.c_str(), raw.data());
        _exit(127);
    }
    return pid;
}

void restore(const fs::path& folder, const Files& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, content] : files) tessel::test::writeFile(folder / name, content);
}

bool isHiddenTemporary(const std::string& name, const std::vector<std::string>& outputs) {
    for (const std::string& out : outputs) {
        const std::string prefix = "." + out + ".";
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

// Checks the folder after a stopped run: the user's files and the results are whole, as before or as
// the complete run writes them. Returns the hidden unfinished files found (none is allowed after a run
// that ended by itself).
std::vector<std::string> checkFolder(const Case& c, const fs::path& folder, const Files& before,
                                     const Files& complete, const std::string& when) {
    std::vector<std::string> hidden;
    std::set<std::string> seen;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        seen.insert(name);
        const auto wasThere = before.find(name);
        const auto result = complete.find(name);
        if (result != complete.end()) {
            const std::string now = readFile(entry.path());
            const bool asBefore = wasThere != before.end() && now == wasThere->second;
            const bool asComplete = masked(now, c.volatilePrefixes) == masked(result->second, c.volatilePrefixes);
            EXPECT_TRUE(asBefore || asComplete)
                << c.name << ", " << when << ": " << name << " is neither the old file nor the complete result ("
                << now.size() << " bytes; old " << (wasThere == before.end() ? 0 : wasThere->second.size())
                << ", complete " << result->second.size() << ")";
        } else if (wasThere != before.end()) {
            EXPECT_EQ(readFile(entry.path()), wasThere->second) << c.name << ", " << when << ": " << name << " changed";
        } else if (isHiddenTemporary(name, c.outputs)) {
            hidden.push_back(name);
        } else {
            EXPECT_TRUE(kScratch.count(name)) << c.name << ", " << when << ": left " << name;
        }
    }
    for (const auto& [name, content] : before)
        EXPECT_TRUE(seen.count(name)) << c.name << ", " << when << ": " << name << " is gone";
    if (!c.lastOutput.empty() && readFile(folder / c.lastOutput) == complete.at(c.lastOutput)) {
        for (const auto& [name, content] : complete) {
            EXPECT_EQ(masked(readFile(folder / name), c.volatilePrefixes), masked(content, c.volatilePrefixes))
                << c.name << ", " << when << ": " << c.lastOutput << " is new but " << name << " is not";
        }
    }
    return hidden;
}

constexpr const char* kOld = "an earlier result that must survive whole\n";

// Tables, approximations and rules, made once for the cases that need them (each sized for a run of
// about half a second here).
struct Inputs {
    std::string table;      // approx, with the cones
    std::string ruleTable;  // mincover
    std::string ruleApx;
    std::string bigTable;   // foldtest and discretisator
    std::string rules;      // the filter
};

const Inputs& inputs() {
    static const Inputs in = [] {
        Inputs out;
        out.table = generatedTable(4000, 7);
        out.ruleTable = generatedTable(5000, 11);
        out.bigTable = generatedTable(40000, 13);
        TempDir dir;
        dir.write("r.isf", out.ruleTable);
        tessel::test::run(program("approx"), {"r.isf", "-l", "0.9", "-n"}, dir.path());
        out.ruleApx = readFile(dir / "r.apx");
        tessel::test::run(program("mincover"), {"r.isf", "r.apx", "certain", "1"}, dir.path());
        out.rules = repeatedRules(readFile(dir / "r.rls"), 300);
        return out;
    }();
    return in;
}

const std::string kCuts = "C1: {\n0 40\n40 80\n80 200\n}\nC2: {\n0 50\n50 200\n}\n";

const std::vector<Case>& cases() {
    static const std::vector<Case> list = {
        {"discretisator_in_place", "discretisator", {"t.isf", "cuts.dsc"}, 1, {"t.isf"}, {},
         [] { return Files{{"t.isf", inputs().bigTable}, {"cuts.dsc", kCuts}}; }},
        {"discretisator_output", "discretisator", {"t.isf", "cuts.dsc", "-o", "d.isf"}, 1, {"d.isf"}, {},
         [] {
             return Files{{"t.isf", inputs().bigTable}, {"cuts.dsc", kCuts}, {"d.isf", kOld}};
         }},
        {"project_save", "project-save-driver", {"p.brx", "5000", "40"}, 0, {"p.brx"}, {},
         [] { return Files{{"p.brx", kOld}}; }},
        {"import", "tessel", {"import", "data.csv", "-o", "t.isf"}, 0, {"t.isf"}, {},
         [] { return Files{{"data.csv", generatedCsv(100000, 5)}, {"t.isf", kOld}}; }},
        {"filter", "filter", {"r.rls", "0", "100000", "0", "1", "1", "10", "-o", "out.rls"}, 0, {"out.rls"}, {},
         [] { return Files{{"r.rls", inputs().rules}, {"out.rls", kOld}}; }},
        {"filter_in_place", "filter", {"r.rls", "0", "100000", "0", "1", "1", "10", "-o", "r.rls"}, 0, {"r.rls"},
         {}, [] { return Files{{"r.rls", inputs().rules}}; }},
        {"approx", "approx", {"t.isf", "-l", "0.8"}, 0, {"t.apx"}, {"Date"},
         [] { return Files{{"t.isf", inputs().table}, {"t.apx", kOld}}; }},
        {"mincover", "mincover", {"t.isf", "t.apx", "certain", "1"}, 0, {"t.rls"}, {"Date", "Time"},
         [] {
             return Files{{"t.isf", inputs().ruleTable}, {"t.apx", inputs().ruleApx}, {"t.rls", kOld}};
         }},
        {"foldtest", "foldtest", {"t.isf", "10"}, 0,
         {"t_01_l.isf", "t_01_t.isf", "t_02_l.isf", "t_02_t.isf", "t_03_l.isf", "t_03_t.isf", "t_04_l.isf",
          "t_04_t.isf", "t_05_l.isf", "t_05_t.isf", "t_06_l.isf", "t_06_t.isf", "t_07_l.isf", "t_07_t.isf",
          "t_08_l.isf", "t_08_t.isf", "t_09_l.isf", "t_09_t.isf", "t_10_l.isf", "t_10_t.isf"},
         {},
         [] {
             return Files{{"t.isf", inputs().bigTable}, {"t_01_l.isf", kOld}, {"t_05_t.isf", kOld},
                          {"t_10_l.isf", kOld}};
         },
         "t_01_l.isf"},  // the file the front-end watches for a new set of folds
    };
    return list;
}

class Faults : public ::testing::TestWithParam<Case> {
protected:
    // The user's folder, and the results of a complete run of the case in it.
    void SetUp() override {
        const Case& c = GetParam();
        before_ = c.userFiles();
        restore(folder(), before_);
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = tessel::test::run(program(c.program), c.args, folder());
        seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ASSERT_EQ(r.exitCode, c.success) << c.name << ": " << r.out << r.err;
        for (const std::string& out : c.outputs) {
            ASSERT_TRUE(fs::exists(folder() / out)) << c.name << ": no " << out;
            complete_[out] = readFile(folder() / out);
        }
        ASSERT_TRUE(checkFolder(c, folder(), before_, complete_, "a complete run").empty())
            << c.name << ": a complete run left a hidden file";
    }

    // The folder has blanks and dots in its name, as users' folders do.
    fs::path folder() const { return root_ / "my tables.v2"; }

    TempDir root_;
    Files before_;
    Files complete_;
    double seconds_ = 0;  // the length of the complete run
};

// SIGKILL at twelve points spread over the run; after each, the folder is checked, and a hidden
// unfinished file (where one can be left) must be gone after the next run.
TEST_P(Faults, KilledAnywhereLeavesEveryFileWhole) {
    const Case& c = GetParam();
    constexpr int kPoints = 12;
    int stoppedMidway = 0;
    for (int i = 0; i < kPoints; ++i) {
        restore(folder(), before_);
        const auto after = std::chrono::duration<double>(seconds_ * (i + 0.5) / kPoints);
        const pid_t pid = start(program(c.program), c.args, folder());
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(after);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++stoppedMidway;
        const std::string when = "killed after " + std::to_string(after.count()) + " s";
        const std::vector<std::string> hidden = checkFolder(c, folder(), before_, complete_, when);
        if (!hidden.empty()) {
            const auto r = tessel::test::run(program(c.program), c.args, folder());
            EXPECT_EQ(r.exitCode, c.success) << c.name << ", the run after: " << r.out << r.err;
            for (const std::string& name : hidden)
                EXPECT_FALSE(fs::exists(folder() / name)) << c.name << ", " << when << ": the next run left " << name;
        }
    }
    // The points must fall within the run, or the test shows nothing (a loaded machine may have made
    // the complete run slower than these, so not all of them need to).
    EXPECT_GE(stoppedMidway, kPoints / 4) << c.name << ": the run took " << seconds_ << " s";
}

// A full disk, at the first byte (the scratch files fail) and half way through the smallest result:
// the program ends with a failure code and a message naming the file it could not write, and leaves
// the folder as it was (a result already complete and renamed may stay).
TEST_P(Faults, FullDiskIsReportedAndLeavesEveryFileWhole) {
    const Case& c = GetParam();
    size_t smallest = SIZE_MAX;
    for (const auto& [name, content] : complete_) smallest = std::min(smallest, content.size());
    ASSERT_GT(smallest, 1000u);
    for (const size_t limit : {size_t{1}, smallest / 2}) {
        restore(folder(), before_);
        const std::string when = "a full disk at " + std::to_string(limit) + " bytes";
        const auto r = tessel::test::run(program(c.program), c.args, folder(), {}, 0, limit);
        EXPECT_NE(r.exitCode, c.success) << c.name << ", " << when << ": " << r.out << r.err;
        EXPECT_NE(r.exitCode, -1) << c.name << ", " << when << ": ended by a signal";
        bool named = false;
        for (const std::string& out : c.outputs) named = named || (r.out + r.err).find(out) != std::string::npos;
        for (const std::string& out : kScratch) named = named || (r.out + r.err).find(out) != std::string::npos;
        EXPECT_TRUE(named) << c.name << ", " << when << ": the message names no file:\n" << r.out << r.err;
        EXPECT_TRUE(checkFolder(c, folder(), before_, complete_, when).empty())
            << c.name << ", " << when << ": left a hidden file";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Faults, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
