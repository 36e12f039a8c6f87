// The APX grammar: what it reports for a file as approx writes it, which variations it accepts and
// which it rejects, and the two-pass frame with its scratch file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/apx/apx_grammar.h"
#include "testsupport/apx_fixtures.h"
#include "testsupport/testsupport.h"

namespace tessel::apx {
namespace {

using test::kSmallApx;
using test::replaced;

// Puts a space before each number, so an empty list adds nothing and 1 2 3 becomes " 1 2 3"; this
// is why an empty lower approximation shows as ": |" in the expected log.
std::string joined(Numbers numbers) {
    std::string text;
    for (long long n : numbers) text += " " + std::to_string(n);
    return text;
}

// Downward unions are the "At most" ones, every other direction the "At least" ones.
const char* kindText(UnionDirection direction) { return direction == UnionDirection::Downward ? "most" : "least"; }

// Writes every report as one line, so a whole parse compares as one text.
class Recorder : public GrammarHandler {
public:
    // One line for each report, in the order the parser made them.
    std::string log;
    // Every message passed to syntaxError, one per line.
    std::string errors;
    // At the default of -1 no report is refused, because the counter starts at 0 and only goes up.
    int stopAfter = -1;  // refuse the n-th report (counted from 0)

    // Logs the line even when it refuses it; the post-increment compares the count before this
    // report, so with stopAfter 3 reports 0 to 2 return true and the fourth returns false.
    bool note(const std::string& line) {
        log += line + "\n";
        return reports++ != stopAfter;
    }
    bool infoLine(InfoLine kind, std::string_view text) override {
        // Indexed by the enumerator's integer value, so this array has to follow the declaration
        // order of InfoLine.
        static const char* names[] = {"date", "format", "level", "rem"};
        return note(std::string(names[static_cast<int>(kind)]) + " [" + std::string(text) + "]");
    }
    bool dominanceRow(Cone cone, long long row, Numbers members) override {
        return note(std::string(cone == Cone::Dominating ? "dominating " : "dominated ") + std::to_string(row) + ":" +
                    joined(members));
    }
    bool decisionClass(std::string_view name, Numbers members) override {
        return note("class " + std::string(name) + ":" + joined(members));
    }
    bool cumulatedUnion(UnionDirection direction, std::string_view name, Numbers members) override {
        return note(std::string("union ") + kindText(direction) + " " + std::string(name) + ":" + joined(members));
    }
    bool approximation(UnionDirection direction, std::string_view name, Numbers lower, Numbers upper,
                       Numbers boundary) override {
        return note(std::string("approximation ") + kindText(direction) + " " + std::string(name) + ":" + joined(lower) +
                    " |" + joined(upper) + " |" + joined(boundary));
    }
    // An absent value prints as "none"; std::to_string prints six decimals, so 1/3 shows as
    // 0.333333.
    bool accuracy(UnionDirection direction, std::string_view name, std::optional<double> value, Numbers counts) override {
        return note(std::string("accuracy ") + kindText(direction) + " " + std::string(name) + ": " +
                    (value ? std::to_string(*value) : std::string("none")) + joined(counts));
    }
    bool qualityOfSorting(double value) override { return note("quality " + std::to_string(value)); }
    // The stream argument is ignored; only the message text is kept.
    void syntaxError(std::string_view message, std::FILE*) override { errors += std::string(message) + "\n"; }

private:
    // How many reports have come in so far, refused ones included.
    int reports = 0;
};

// What one parse leaves behind: its result, the recorder's two texts, and all that was written to
// the scratch stream.
struct Parsed {
    ParseResult result;
    std::string log;
    std::string errors;
    std::string scratch;
};

// Parses an in-memory text through POSIX memory streams, so no file is touched.
Parsed parseText(const std::string& text, int stopAfter = -1) {
    Recorder recorder;
    recorder.stopAfter = stopAfter;
    // fmemopen takes a non-const buffer; the stream is opened read-only, so the text is not
    // changed.
    std::FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    char* scratchText = nullptr;
    size_t scratchSize = 0;
    // Everything the parser writes to its scratch stream builds up in a buffer that the stream
    // allocates.
    std::FILE* scratch = open_memstream(&scratchText, &scratchSize);
    ParseResult result = parse(in, recorder, scratch);
    std::fclose(in);
    // open_memstream sets scratchText and scratchSize only on a flush or close, so the stream must
    // be closed before the buffer is copied.
    std::fclose(scratch);
    Parsed parsed{result, recorder.log, recorder.errors, std::string(scratchText, scratchSize)};
    // The memory stream's buffer belongs to the caller and is released with free once it has been
    // copied.
    std::free(scratchText);
    return parsed;
}

TEST(ApxGrammar, ReportsEveryRecordOfAFileAsApproxWritesIt) {
    Parsed parsed = parseText(kSmallApx);
    ASSERT_EQ(parsed.result, ParseResult::Accepted) << parsed.errors << parsed.log;
    EXPECT_EQ(parsed.log,
              "date [ Fri Dec 11 19:00:00 2026]\n"
              "format [ 1.2]\n"
              "level [ 1.000000]\n"
              "rem [ File genterated by approx module Jul 11 2000]\n"
              "dominating 1: 1 2 3\n"
              "dominating 2: 2 3\n"
              "dominating 3: 2 3\n"
              "dominated 1: 1\n"
              "dominated 2: 1 2 3\n"
              "dominated 3: 1 2 3\n"
              "class BAD: 1 3\n"
              "class GOOD: 2\n"
              "union most BAD: 1 3\n"
              "union least GOOD: 2\n"
              "approximation most BAD: 1 | 1 2 3 | 2 3\n"
              "approximation least GOOD: | 2 3 | 2 3\n"
              "accuracy most BAD: 0.333333 2 1 3\n"
              "accuracy least GOOD: 0.000000 1 0 2\n"
              "quality 0.333333\n");
    // An accepted parse reports no message at all.
    EXPECT_EQ(parsed.errors, "");
    // Blanks are not tokens: they go to the scratch file.
    EXPECT_NE(parsed.scratch.find(' '), std::string::npos);
    // Together these two checks mean the scratch output holds at least one blank and nothing but
    // blanks.
    EXPECT_EQ(parsed.scratch.find_first_not_of(' '), std::string::npos);
}

// Puts a carriage return before each line feed and expects exactly the same reports as the plain
// text.
TEST(ApxGrammar, WindowsLineBreaksReadTheSame) {
    std::string crlf;
    for (char c : kSmallApx) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    Parsed plain = parseText(kSmallApx);
    Parsed windows = parseText(crlf);
    ASSERT_EQ(windows.result, ParseResult::Accepted) << windows.errors;
    EXPECT_EQ(windows.log, plain.log);
}

struct Variation {
    const char* what;
    std::string text;
    ParseResult expected;
};

// Each variation edits the worked file and states whether the grammar must still accept it.
TEST(ApxGrammar, AcceptsAndRejectsVariations) {
    const std::string s = kSmallApx;
    // Adds a second upward union with an empty member list; it is the "empty union" case below.
    std::string twoUpward = replaced(s, "At least GOOD\n2 \n\n", "At least GOOD\n2 \n\nAt least BEST\n\n\n");
    const std::vector<Variation> cases = {
        {"no Rem line", replaced(s, "Rem1: File genterated by approx module Jul 11 2000\n", ""),
         ParseResult::Accepted},
        {"two Rem lines", replaced(s, "\n\n[P-dominating", "\nRem2: more\n\n[P-dominating"), ParseResult::Accepted},
        {"inactive example: no number after the colon", replaced(s, "3 : 2 3 \n\n[P-dominated", "3 : \n\n[P-dominated"),
         ParseResult::Accepted},
        {"class without examples", replaced(s, "Class GOOD\n2 \n", "Class GOOD\n\n"), ParseResult::Accepted},
        {"empty union", twoUpward, ParseResult::Accepted},
        {"names with - + _", replaced(replaced(s, "Class GOOD", "Class VERY-GOOD+_1"), "At least GOOD\n2",
                                      "At least VERY-GOOD+_1\n2"),
         ParseResult::Accepted},
        {"integer form of an empty accuracy", replaced(s, "0.000000 1 0 2", "0 1 0 2"), ParseResult::Accepted},
        {"missing section", replaced(s, "[Quality of sorting]\n0.333333\n\n", ""), ParseResult::SyntaxError},
        {"missing dominated sets",
         replaced(s, "[P-dominated sets]\n1 : 1 \n2 : 1 2 3 \n3 : 1 2 3 \n\n", ""), ParseResult::SyntaxError},
        {"example information section",
         replaced(s, "[P-dominating sets]", "[Example info]\nNumber of decision classes: 2\n\n[P-dominating sets]"),
         ParseResult::SyntaxError},
        {"no upward union", replaced(s, "At least GOOD\n2 \n\n[Approximations]", "[Approximations]"),
         ParseResult::SyntaxError},
        {"upward before downward",
         replaced(s, "At most BAD\n1 3 \n\nAt least GOOD\n2 \n\n", "At least GOOD\n2 \n\nAt most BAD\n1 3 \n\n"),
         ParseResult::SyntaxError},
        {"class name with a point after a number", replaced(s, "Class GOOD", "Class 1.5"), ParseResult::SyntaxError},
        {"missing Boundary", replaced(s, "Boundary\n2 3 \n\nAt least", "\nAt least"), ParseResult::SyntaxError},
        {"line after [END]", s + "\n", ParseResult::SyntaxError},
        {"truncated file", s.substr(0, s.size() / 2), ParseResult::SyntaxError},
        {"empty file", "", ParseResult::SyntaxError},
    };
    for (const Variation& c : cases) {
        Parsed parsed = parseText(c.text);
        EXPECT_EQ(parsed.result, c.expected) << c.what << "\n" << parsed.errors;
        // Every rejected variation gives exactly one message, "syntax error", with nothing else.
        if (c.expected == ParseResult::SyntaxError) {
            EXPECT_EQ(parsed.errors, "syntax error\n") << c.what;
        }
    }
}

// Both places that name the upward union are changed, the cumulated list and the approximation
// block, so the file stays consistent.
TEST(ApxGrammar, APointEndsAClassNameAndTheRestIsSkipped) {
    std::string text = replaced(replaced(kSmallApx, "At least GOOD\n2", "At least VERY.GOOD\n2"), "At least GOOD\nLower",
                                "At least VERY.GOOD\nLower");
    Parsed parsed = parseText(text);
    ASSERT_EQ(parsed.result, ParseResult::Accepted) << parsed.errors;
    // The name stops at the point, so the union is reported as VERY.
    EXPECT_NE(parsed.log.find("union least VERY: 2\n"), std::string::npos) << parsed.log;
    // The text after the point goes to the scratch output instead of becoming part of the name.
    EXPECT_NE(parsed.scratch.find(".GOOD"), std::string::npos);
}

TEST(ApxGrammar, AHandlerCanStopTheParse) {
    // The fourth report is the Rem line; nothing after it is reported.
    Parsed parsed = parseText(kSmallApx, 3);
    // A refused report gives Stopped, not SyntaxError, and writes no message.
    EXPECT_EQ(parsed.result, ParseResult::Stopped);
    EXPECT_EQ(parsed.errors, "");
    EXPECT_EQ(parsed.log.find("dominating"), std::string::npos);
}

// A table far beyond any fixed parser stack: long lists and many rows must parse.
TEST(ApxGrammar, ParsesLargeFiles) {
    // 60000 rows in each cone section and lists 60000 numbers long.
    const int n = 60000;
    std::string all;
    for (int i = 1; i <= n; ++i) all += std::to_string(i) + " ";
    std::string rows;
    for (int i = 1; i <= n; ++i) rows += std::to_string(i) + " : " + std::to_string(i) + " \n";
    std::string text = "[FILEINFO]\nDate: x\nFormat: 1.2\nConsistency level: 1.000000\n\n[P-dominating sets]\n" + rows +
                       "\n[P-dominated sets]\n" + rows + "\n[Decision classes]\nClass A\n" + all + "\n\nClass B\n\n\n" +
                       "[Cumulated decision classes]\nAt most A\n" + all + "\n\nAt least B\n\n\n" +
                       "[Approximations]\nAt most A\nLower Approximation\n" + all + "\nUpper Approximation\n" + all +
                       "\nBoundary\n\n\nAt least B\nLower Approximation\n\nUpper Approximation\n\nBoundary\n\n\n" +
                       "[Accuracy of approximation]\nAt most A\n1.000000 60000 60000 60000\n\nAt least B\n0 0 0 0\n\n" +
                       "[Quality of sorting]\n1.000000\n\n[END]\n";
    // Counts only dominance rows and lower-approximation sizes; every other report falls to the
    // base handler.
    struct Counter : GrammarHandler {
        long long rows = 0, lower = 0;
        // The comma operator bumps the count and then returns true, so the parse goes on.
        bool dominanceRow(Cone, long long, Numbers) override { return ++rows, true; }
        bool approximation(UnionDirection, std::string_view, Numbers l, Numbers, Numbers) override {
            lower += static_cast<long long>(l.size());
            return true;
        }
    } counter;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    // No scratch stream is given here.
    EXPECT_EQ(parse(in, counter, nullptr), ParseResult::Accepted);
    std::fclose(in);
    // Both cone sections have n rows each.
    EXPECT_EQ(counter.rows, 2 * n);
    // Only the At most A block has a lower approximation, with all n numbers; the block for B is
    // empty.
    EXPECT_EQ(counter.lower, n);
}

// readTwoPass parses the same input twice, calls betweenPasses in between, and returns 1 when both
// passes succeed or -1 when either the handler or the grammar stops it.
TEST(ApxGrammar, TwoPassFrameRewindsAndKeepsOneScratchFile) {
    test::TempDir dir;
    std::string scratchName = (dir / "output.tmp").string();
    struct Passes : TwoPassHandler {
        std::vector<std::string> seen;
        bool refuseBetween = false;
        bool betweenPasses() override { return !refuseBetween; }
        bool decisionClass(std::string_view name, Numbers) override {
            // pass() tells which of the two passes is running, so each name is tagged 1 or 2.
            seen.push_back(std::to_string(pass()) + std::string(name));
            return true;
        }
    };
    // kSmallApx is const, but fmemopen needs a non-const buffer; the stream only reads it.
    std::FILE* in = fmemopen(const_cast<char*>(kSmallApx.data()), kSmallApx.size(), "r");
    Passes passes;
    EXPECT_EQ(readTwoPass(in, passes, scratchName.c_str()), 1);
    EXPECT_EQ(passes.seen, (std::vector<std::string>{"1BAD", "1GOOD", "2BAD", "2GOOD"}));
    // Both passes wrote their skipped blanks to the same file.
    std::string blanks = Parsed{parseText(kSmallApx)}.scratch;
    // One scratch file is kept across both passes, so it holds one parse's blanks twice over.
    EXPECT_EQ(test::readFile(scratchName), blanks + blanks);

    // The first call leaves the stream at the end of the input, so it has to be rewound before the
    // next one.
    std::rewind(in);
    Passes refusing;
    refusing.refuseBetween = true;
    EXPECT_EQ(readTwoPass(in, refusing, scratchName.c_str()), -1);
    // Refusing between passes leaves only the first pass's two classes.
    EXPECT_EQ(refusing.seen.size(), 2u);
    std::fclose(in);

    // With [FIN] in place of [END] the grammar rejects the file, and the message is expected on
    // standard error.
    std::string bad = replaced(kSmallApx, "[END]", "[FIN]");
    in = fmemopen(bad.data(), bad.size(), "r");
    Passes rejected;
    testing::internal::CaptureStderr();
    EXPECT_EQ(readTwoPass(in, rejected, scratchName.c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "syntax error\n");
    std::fclose(in);
}

}  // namespace
}  // namespace tessel::apx
