/*
 * Runs the built foldtest and foldtest-random programs in temporary folders and checks their exit
 * codes, their console text and the files they leave. Most cases use a 23-example table with a
 * two-class decision, so the fair assignment makes the fold contents predictable: one example of
 * each class per fold and three left over. The cases cover fold counts and output bases, refused
 * command lines, and rejected tables with their error files. They also cover an undefined decision
 * value and a fold file that cannot be created.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

// The fair program's banner, which begins every run's output.
const std::string kBanner = "Foldtest module version fair " + tessel::buildDate() + "\n";
// Has to match the usage text printed by the run code.
const std::string kUsage = "Usage:\nfoldtest [path]file.isf \n";

// 23 examples, 12 of class bad and 11 of class good, interleaved; the id tells them apart.
std::string table23() {
    // Odd ids are bad and even ones good, giving 12 bad and 11 good examples; every third id is
    // green.
    std::string text =
        "**ATTRIBUTES\n+ ID: (integer)\n+ W: (continuous)\n- C: [red, green]\n+ CLASS: [bad, good]\n"
        "decision: CLASS\n**PREFERENCES\nID: gain\nW: cost\nC: none\nCLASS: gain\n**EXAMPLES\n";
    for (int i = 1; i <= 23; ++i)
        text += std::to_string(i) + " " + std::to_string(i) + ".5 " + (i % 3 ? "red " : "green ") +
                (i % 2 ? "bad" : "good") + "\n";
    return text + "**END\n";
}

// Example lines of the examples section of an ISF file written by the suite.
std::vector<std::string> exampleLines(const std::string& file) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    std::string line;
    bool inExamples = false;
    // Only non-empty lines between **EXAMPLES and **END are kept, so the blank line the writer
    // puts before **END is skipped.
    while (std::getline(in, line)) {
        if (line == "**EXAMPLES") inExamples = true;
        else if (line == "**END") inExamples = false;
        else if (inExamples && !line.empty()) lines.push_back(line);
    }
    return lines;
}

TEST(FoldtestProgram, TenFoldsOfTwentyThreeExamples) {
    TempDir dir;
    dir.write("data.isf", table23());
    // The second argument 10 is consumed as a second file word, not as a fold count, so the
    // default of 10 folds applies.
    const RunResult r = run(program("foldtest"), {"data.isf", "10"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(r.out, kBanner);

    // The writer prints qualitative values in capitals and puts a blank line after each section.
    const std::string header =
        "**ATTRIBUTES\n+ ID: (integer)\n+ W: (continuous)\n- C: [RED, GREEN]\n+ CLASS: [BAD, GOOD]\n"
        "decision: CLASS\n\n**PREFERENCES\nID: gain\nW: cost\nC: none\nCLASS: gain\n\n**EXAMPLES\n";
    std::map<std::string, int> seenInTesting;
    std::vector<std::string> allSorted;
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        // With 10 folds the fold numbers pad to two digits: _01 to _09, then _10.
        const std::string part = k < 10 ? "_0" + std::to_string(k) : "_10";
        const std::string learning = readFile(dir / ("data" + part + "_l.isf"));
        const std::string testing = readFile(dir / ("data" + part + "_t.isf"));
        EXPECT_EQ(testing.substr(0, header.size()), header);
        EXPECT_EQ(learning.substr(0, header.size()), header);
        EXPECT_EQ(testing.substr(testing.size() - 8), "\n\n**END\n");

        const std::vector<std::string> test = exampleLines(testing), learn = exampleLines(learning);
        // One of each class per fold; the three left over (two bad, one good) go to folds 1, 2, 3.
        int bad = 0, good = 0;
        for (const std::string& line : test) (line.find("BAD") != std::string::npos ? bad : good)++;
        // The bad leftovers sit at sorted positions 10 and 11 and go to folds 1 and 2; the good
        // leftover at 22 goes to fold 3.
        EXPECT_EQ(bad, k <= 2 ? 2 : 1);
        EXPECT_EQ(good, k == 3 ? 2 : 1);
        EXPECT_EQ(test.size() + learn.size(), 23u);
        for (const std::string& line : test) ++seenInTesting[line];
        for (const std::string& line : learn) EXPECT_EQ(std::count(test.begin(), test.end(), line), 0);
        if (k == 1) {
            allSorted = learn;
            allSorted.insert(allSorted.end(), test.begin(), test.end());
            // Sorted by class: in the learning file every bad line comes before every good line.
            bool goodSeen = false;
            for (const std::string& line : learn) {
                if (line.find("GOOD") != std::string::npos) goodSeen = true;
                else EXPECT_FALSE(goodSeen) << line;
            }
        }
    }
    // 23 distinct lines, each seen once, mean every example is tested in exactly one fold.
    EXPECT_EQ(seenInTesting.size(), 23u);
    for (const auto& [line, count] : seenInTesting) EXPECT_EQ(count, 1) << line;
    // Values as the writer prints them: integer, six decimals, qualitative name, a blank at the end.
    EXPECT_EQ(seenInTesting.count("1 1.500000 RED BAD "), 1u);
    EXPECT_EQ(seenInTesting.count("3 3.500000 GREEN BAD "), 1u);
}

TEST(FoldtestProgram, FoldCountAndOutputBaseOptions) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> expectedFiles;
        std::vector<std::string> absentFiles;
    };
    // -l 2.9 truncates to 2 folds; -l 20 pads folds 1 to 19 with zeros but not fold 20; -o with no
    // value leaves the ISF path as the base.
    const Case cases[] = {
        {"-l 5", {"data.isf", "-l", "5"}, {"data_1_t.isf", "data_5_l.isf"}, {"data_6_t.isf", "data_01_t.isf"}},
        {"-l 2.9 gives 2", {"data.isf", "-l", "2.9"}, {"data_1_t.isf", "data_2_l.isf"}, {"data_3_t.isf"}},
        {"-l 20", {"data.isf", "-l", "20"}, {"data_001_t.isf", "data_019_l.isf", "data_20_t.isf"}, {}},
        {"-o base with extension", {"data.isf", "-o", "out.txt", "-l", "2"}, {"out_1_l.txt", "out_2_t.txt"}, {}},
        {"-o base without extension", {"data.isf", "-l", "2", "-o", "fold"}, {"fold_1_l", "fold_2_t"}, {}},
        {"-o without base", {"data.isf", "-o", "-l", "2"}, {"data_1_l.isf", "data_2_t.isf"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("data.isf", table23());
        const RunResult r = run(program("foldtest"), c.args, dir.path());
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        EXPECT_EQ(r.out, kBanner);
        for (const std::string& f : c.expectedFiles) EXPECT_TRUE(fs::exists(dir / f)) << f;
        for (const std::string& f : c.absentFiles) EXPECT_FALSE(fs::exists(dir / f)) << f;
    }
}

TEST(FoldtestProgram, RefusedCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    };
    // Each refusal exits with 1 before the table is read. "bad name.isf" has a blank in its own
    // name, so no ISF path is recognised; 0.9 is below 1 and 99999999999 lies beyond an int.
    const Case cases[] = {
        {"-l without number", {"data.isf", "-l"}, 1, kBanner + kUsage},
        {"-d without word", {"data.isf", "-d"}, 1, kBanner + kUsage},
        {"option twice", {"data.isf", "-o", "a.isf", "-o", "b.isf"}, 1, kBanner + kUsage},
        {"no isf name", {"bad name.isf"}, 1, kBanner + "Incorrect isf file name.\n"},
        {"zero folds", {"data.isf", "-l", "0"}, 1, kBanner + "Incorrect number of folds.\n"},
        {"below one", {"data.isf", "-l", "0.9"}, 1, kBanner + "Incorrect number of folds.\n"},
        {"beyond an int", {"data.isf", "-l", "99999999999"}, 1, kBanner + "Incorrect number of folds.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("data.isf", table23());
        const RunResult r = run(program("foldtest"), c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.out, c.out);
        int files = 0;
        // Scanning leaves its two scratch files even when the line is refused, so exactly two
        // files besides the table mean that no fold file was written.
        for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path().filename() != "data.isf";
        EXPECT_EQ(files, 2) << "only the scratch files are written";
    }
}

// The usage is printed before any scanning, so not even the scratch files appear.
TEST(FoldtestProgram, NoArgumentPrintsUsageAndWritesNothing) {
    TempDir dir;
    const RunResult r = run(program("foldtest"), {}, dir.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, kBanner + kUsage);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(FoldtestProgram, PathWithBlankInItsOwnNameLetsTheFoldNumberBecomeTheIsfName) {
    TempDir dir;
    fs::create_directory(dir / "My Documents");
    // The blank stops the first argument from matching, so "10" is taken as the ISF path and
    // reading it fails.
    const RunResult r = run(program("foldtest"), {"My Documents/my data.isf", "10"}, dir.path());
    // TableRejected is -1, which the process reports as exit status 255.
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_EQ(readFile(dir / "wyjscie.lex"), "My Documents/my data.isf\n\n");
    EXPECT_EQ(readFile(dir / "wejscie.lex"), "My Documents/my data.isf\n10\n");
    // "10" has no ".", so its error file is named "err".
    EXPECT_NE(r.out.find("(Line 1) Description: Unable to open selected file. \nReason: "), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("Error occured while parsing file 10\n")) << r.out;
    EXPECT_TRUE(fs::exists(dir / "err"));
}

TEST(FoldtestProgram, FoldersWithBlanksAndDotsHoldTheFoldsAndTheErrorFile) {
    TempDir dir;
    fs::create_directories(dir / "my data.v2" / "run");
    dir.write("my data.v2/data.isf", table23());
    // Run from a subfolder with ../data.isf: the base keeps that path, so the fold files land
    // beside the table in the folder whose name has a blank and a dot.
    const RunResult r = run(program("foldtest"), {"../data.isf", "-l", "2"}, dir / "my data.v2" / "run");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    for (const char* name : {"data_1_l.isf", "data_1_t.isf", "data_2_l.isf", "data_2_t.isf"})
        EXPECT_TRUE(fs::exists(dir / "my data.v2" / name)) << name;

    dir.write("my data.v2/bad.isf", "**ATTRIBUTES\n+ A: (integer)\n**END\n");
    // The error file takes the table's name and sits beside it in the same folder.
    const RunResult bad = run(program("foldtest"), {"my data.v2/bad.isf"}, dir.path());
    EXPECT_EQ(bad.exitCode, 255);
    EXPECT_TRUE(fs::exists(dir / "my data.v2" / "bad.err"));
}

TEST(FoldtestProgram, RejectedTableGoesToTheErrorFile) {
    TempDir dir;
    dir.write("bad.isf", "**ATTRIBUTES\n+ A: (integer)\n**END\n");
    const RunResult r = run(program("foldtest"), {"bad.isf"}, dir.path());
    EXPECT_EQ(r.exitCode, 255);
    const std::string errText = readFile(dir / "bad.err");
    ASSERT_FALSE(errText.empty());
    // The console carries the same error blocks as the file, between the banner and the closing
    // message.
    EXPECT_EQ(r.out, kBanner + errText + "Error occured while parsing file bad.isf\n");
    EXPECT_EQ(errText.rfind("(Line ", 0), 0u);
    // A rejected table leaves no fold file behind.
    EXPECT_FALSE(fs::exists(dir / "bad_01_t.isf"));
}

TEST(FoldtestProgram, UndefinedDecisionCountsAsTheFirstClass) {
    TempDir dir;
    dir.write("q.isf",
              "**ATTRIBUTES\n+ A: (integer)\n+ D: [lo, hi]\ndecision: D\n**PREFERENCES\nA: gain\nD: gain\n"
              "**EXAMPLES\n1 hi\n2 lo\n3 ?\n4 hi\n5 lo\n**END\n");
    const RunResult r = run(program("foldtest"), {"q.isf", "-l", "2"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    // Sorted: 2 lo, 3 (?, code 0), 5 lo, 1 hi, 4 hi. Fold 1 takes the first of each slice and the leftover.
    // The "?" is written back as "?", so the example stays inactive in its fold.
    EXPECT_EQ(exampleLines(readFile(dir / "q_1_t.isf")), (std::vector<std::string>{"2 LO ", "5 LO ", "1 HI "}));
    EXPECT_EQ(exampleLines(readFile(dir / "q_2_t.isf")), (std::vector<std::string>{"3 ? ", "4 HI "}));
}

TEST(FoldtestProgram, UnwritableFoldFileIsReported) {
    TempDir dir;
    dir.write("data.isf", table23());
    // The missing folder makes the first learning file fail to open. It is the file named because
    // fold 1 is written first, and the message goes to err with exit 1.
    const RunResult r = run(program("foldtest"), {"data.isf", "-o", "missing/fold.isf"}, dir.path());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "Cannot create file: missing/fold_01_l.isf\n");
}

TEST(FoldtestRandomProgram, BannerWorkingAndCompleteFolds) {
    TempDir dir;
    dir.write("data.isf", table23());
    const RunResult r = run(program("foldtest-random"), {"data.isf", "-l", "4"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    // The random program's banner has no "fair". Its working lists run 0 ending at 12 with 12
    // examples, share 3 and remainder 0, and run 1 ending at 23 with 11, share 2 and remainder 3.
    // Then come 23 % 4 = 3 and 23 / 4 = 5.
    EXPECT_EQ(r.out.rfind("Foldtest module version " + tessel::buildDate() + "\n0 -> 12, 12, 3, 0\n1 -> 23, 11, 2, 3\n--\n"
                          "3\n--\n5\n--\n\n--0--\n\n",
                          0),
              0u)
        << r.out;
    std::map<std::string, int> seen;
    for (int k = 1; k <= 4; ++k)
        for (const std::string& line : exampleLines(readFile(dir / ("data_" + std::to_string(k) + "_t.isf"))))
            ++seen[line];
    // Each of the 23 lines appears in exactly one testing file, so the random folds cover every
    // example once.
    EXPECT_EQ(seen.size(), 23u);
    for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
}

}  // namespace
}  // namespace tessel::test
