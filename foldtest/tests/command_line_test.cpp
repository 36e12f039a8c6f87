/*
 * Tests the command-line scanner. The table test feeds each argument list to scanCommandLineStream
 * as newline-separated lines. It compares the parsed fields and the text the scanner copies out,
 * which has one line per argument: empty for an argument that was used, and the argument itself
 * for one that was not. The second test calls scanCommandLine in a fresh temporary folder and
 * reads the two scratch files it leaves there.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foldtest/command_line.h"

namespace tessel::foldtest {
namespace {

// The parsed command line together with the text the scanner copied for unused arguments.
struct Scanned {
    FoldCommandLine cl;
    std::string unmatched;
};

// fmemopen is POSIX; the output goes to a temporary file that is rewound before it is read back
// into unmatched.
Scanned scan(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += a + "\n";
    Scanned s;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    std::FILE* out = std::tmpfile();
    scanCommandLineStream(in, out, s.cl);
    std::fclose(in);
    std::rewind(out);
    char buf[256];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, out)) > 0) s.unmatched.append(buf, got);
    std::fclose(out);
    return s;
}

// folds is the expected foldCount, which stays 10 whenever no count was accepted.
struct Case {
    const char* name;
    std::vector<std::string> args;
    bool ok;
    const char* isf;  // nullptr: no ISF path recognised
    bool foldsGiven;
    float folds;
    const char* output;  // nullptr: no output base given
    const char* unmatched;
};

TEST(FoldCommandLine, CasesOfTheArguments) {
    // An option consumes its value line, and a missing or repeated value clears ok. Only the first
    // argument that matches the name pattern becomes the ISF path: in "options before the file"
    // the stray -l is copied and 5 becomes the path. A second match is consumed without setting
    // anything, which is why "10" in the front-end call sets no fold count, and a third is copied.
    const Case cases[] = {
        {"front-end call, number as second file", {"data.isf", "10"}, true, "data.isf", false, 10, nullptr, "\n\n"},
        {"fold count", {"data.isf", "-l", "5"}, true, "data.isf", true, 5, nullptr, "\n\n\n"},
        {"fractional count", {"data.isf", "-l", "2.9"}, true, "data.isf", true, 2.9f, nullptr, "\n\n\n"},
        {"windows path", {"C:\\Data\\test.isf", "-l", "3"}, true, "C:\\Data\\test.isf", true, 3, nullptr, "\n\n\n"},
        {"-l without number", {"data.isf", "-l"}, false, "data.isf", false, 10, nullptr, "\n\n"},
        {"-l with bad number", {"data.isf", "-l", ".5"}, false, "data.isf", false, 10, nullptr, "\n\n.5\n"},
        {"-l glued to value", {"data.isf", "-l5"}, true, "data.isf", false, 10, nullptr, "\n-l5\n"},
        {"-l twice", {"data.isf", "-l", "5", "-l", "6"}, false, "data.isf", true, 5, nullptr, "\n\n\n\n6\n"},
        {"-d with word", {"data.isf", "-d", "CLASS"}, true, "data.isf", false, 10, nullptr, "\n\n\n"},
        {"-d without word", {"data.isf", "-d"}, false, "data.isf", false, 10, nullptr, "\n\n"},
        {"-d twice", {"data.isf", "-d", "a", "-d", "b"}, false, "data.isf", false, 10, nullptr, "\n\n\n\nb\n"},
        {"-o with base", {"data.isf", "-o", "out/fold.isf"}, true, "data.isf", false, 10, "out/fold.isf", "\n\n\n"},
        {"-o without base, then -l", {"data.isf", "-o", "-l", "4"}, true, "data.isf", true, 4, nullptr, "\n\n\n\n"},
        {"-o twice", {"data.isf", "-o", "a.isf", "-o"}, false, "data.isf", false, 10, "a.isf", "\n\n\n\n"},
        {"-o in its value mode is copied", {"data.isf", "-o", "-o"}, true, "data.isf", false, 10, nullptr, "\n\n-o\n"},
        {"-r with and without value", {"data.isf", "-r", "rep.txt", "-l", "3"}, true, "data.isf", true, 3, nullptr,
         "\n\n\n\n\n"},
        {"-r twice", {"data.isf", "-r", "-d", "x", "-r"}, false, "data.isf", false, 10, nullptr, "\n\n\n\n\n"},
        // The name pattern holds for the file's own name only: its folders may hold blanks and dots.
        {"blank in a folder", {"My Documents/data.isf", "10"}, true, "My Documents/data.isf", false, 10, nullptr,
         "\n\n"},
        {"dot in a folder", {"my.dir/data.isf", "-l", "5"}, true, "my.dir/data.isf", true, 5, nullptr, "\n\n\n"},
        {"relative folders", {"../data/./t.isf", "-o", "./out.v2/f.isf"}, true, "../data/./t.isf", false, 10,
         "./out.v2/f.isf", "\n\n\n"},
        {"blank in the own name", {"My Documents/my data.isf", "10"}, true, "10", false, 10, nullptr,
         "My Documents/my data.isf\n\n"},
        {"second dot in the own name", {"dir/data.v2.isf", "x.isf"}, true, "x.isf", false, 10, nullptr,
         "dir/data.v2.isf\n\n"},
        {"folder alone", {"dir/", "x.isf"}, true, "x.isf", false, 10, nullptr, "dir/\n\n"},
        {"leading dot", {".data.isf", "x.isf"}, true, "x.isf", false, 10, nullptr, ".data.isf\n\n"},
        {"dot without extension", {"data.", "10"}, true, "10", false, 10, nullptr, "data.\n\n"},
        {"options before the file", {"-l", "5", "data.isf"}, true, "5", false, 10, nullptr, "-l\n\n\n"},
        {"third file is copied", {"a.isf", "b.isf", "c.isf"}, true, "a.isf", false, 10, nullptr, "\n\nc.isf\n"},
        {"empty argument", {"", "a.isf"}, true, "a.isf", false, 10, nullptr, "\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Scanned s = scan(c.args);
        EXPECT_EQ(s.cl.ok, c.ok);
        EXPECT_EQ(s.cl.isfGiven, c.isf != nullptr);
        if (c.isf) {
            EXPECT_EQ(s.cl.isfPath, c.isf);
        }
        EXPECT_EQ(s.cl.foldsGiven, c.foldsGiven);
        // foldCount is a float, so cases such as 2.9f are compared within float rounding.
        EXPECT_FLOAT_EQ(s.cl.foldCount, c.folds);
        EXPECT_EQ(s.cl.outputGiven, c.output != nullptr);
        if (c.output) {
            EXPECT_EQ(s.cl.outputBase, c.output);
        }
        EXPECT_EQ(s.unmatched, c.unmatched);
    }
}

TEST(FoldCommandLine, ScratchFilesHoldTheArgumentsAndWhatWasNotUsed) {
    // mkdtemp gives a fresh folder, and the chdir into it puts the scratch files there; the old
    // working folder is restored and the files removed at the end.
    char folder[] = "/tmp/foldcmdXXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(folder), 0);

    FoldCommandLine cl;
    std::string error;
    // A line break inside one argument must not split it into two arguments.
    ASSERT_TRUE(scanCommandLine({"bad name", "data.isf\n-l", "x.isf"}, cl, error)) << error;
    EXPECT_TRUE(cl.ok);
    // "bad name" holds a blank and "data.isf\n-l" stays one unmatched argument, so x.isf is the
    // first accepted name and -l is never read as an option.
    EXPECT_EQ(cl.isfPath, "x.isf");
    EXPECT_FALSE(cl.foldsSeen);

    auto slurp = [](const char* name) {
        std::string text;
        if (std::FILE* f = std::fopen(name, "r")) {
            int c;
            while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
            std::fclose(f);
        }
        return text;
    };
    // The first scratch file lists every argument, with the inner line break written as \r; the
    // second copies the unmatched ones and leaves the used x.isf as an empty line.
    EXPECT_EQ(slurp("wejscie.lex"), "bad name\ndata.isf\r-l\nx.isf\n");
    EXPECT_EQ(slurp("wyjscie.lex"), "bad name\ndata.isf\r-l\n\n");

    ASSERT_EQ(chdir(cwd), 0);
    std::remove((std::string(folder) + "/wejscie.lex").c_str());
    std::remove((std::string(folder) + "/wyjscie.lex").c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace tessel::foldtest
