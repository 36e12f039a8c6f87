/*
 * Tests the RLS grammar through readRules and parseOnce. A Recorder turns every listener callback
 * into one log string, so a whole reading can be compared at once. The read helper writes a text
 * to a temporary file and returns the status, that log, the scratch file's contents and the
 * failure. A parameterised table sorts many small files into accepted and rejected. Further tests
 * cover rejection places and reasons, very large files, leadingDecimalOrZero and placeCondition.
 */
#include "formats/rls/rls_grammar.h"
#include "formats/rls/rls_conditions.h"
#include "infotable/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "testsupport/testsupport.h"

namespace tessel::rls {
namespace {

using test::readFile;
using test::TempDir;

const char* relationSign(Relation r) {
    switch (r) {
        case Relation::AtLeast: return ">=";
        case Relation::AtMost: return "<=";
        case Relation::Equal: return "=";
    }
    return "?";
}

// Blanks are left out on purpose, so the log shows what was read, not how it was spaced.
std::string conditionText(const WrittenCondition& c) {
    return "(" + c.attribute + relationSign(c.relation) + c.value + ")";
}

std::string ruleText(const WrittenRule& r) {
    std::string text = std::to_string(r.number) + ":";
    for (const WrittenCondition& c : r.premise) text += conditionText(c);
    return text + "=>" + conditionText(r.conclusion);
}

std::string listText(const std::vector<int>& list) {
    std::string text;
    // The numbers keep file order: "3, 1" logs as "3,1", not sorted.
    for (int n : list) text += (text.empty() ? "" : ",") + std::to_string(n);
    return text;
}

// Writes every callback into one log, so a whole reading can be compared at once.
class Recorder : public Listener {
public:
    std::string log;
    void counted(const Counts& c) override {
        log += "counted " + std::to_string(c.rules) + " " + std::to_string(c.remarks) + " " +
               std::to_string(c.infoEntries) + "\n";
    }
    void input(const std::string& text) override { log += "input[" + text + "]"; }
    void time(const std::string& text) override { log += "time[" + text + "]"; }
    void remark(const std::string& label, const std::string& text) override { log += label + "[" + text + "]"; }
    void rule(const WrittenRule& r) override { log += "rule " + ruleText(r) + "\n"; }
    void infoEntry(const InfoEntry& e) override {
        log += "entry " + ruleText(e.rule) + " c[" + e.confidence + "] s[" + e.strength + "] +[" +
               listText(e.positiveSupport) + "] -[" + listText(e.negativeSupport) + "]\n";
    }
};

struct Reading {
    int status = 0;
    std::string log;
    std::string scratch;
    ReadFailure failure;
};

// When a listener is given, the Recorder receives nothing, so the returned log is empty. The
// scratch path sits next to the rule file, so each reading gets its own scratch file.
Reading read(const std::string& text, Listener* listener = nullptr) {
    TempDir dir;
    const auto file = dir.write("r.rls", text);
    const std::string scratch = (dir / "output.tmp").string();
    Recorder recorder;
    Listener& l = listener ? *listener : recorder;
    std::FILE* in = std::fopen(file.c_str(), "r");
    Reading r;
    r.status = readRules(in, l, scratch.c_str(), &r.failure);
    std::fclose(in);
    r.log = recorder.log;
    r.scratch = readFile(scratch);
    return r;
}

// A file in the layout the mincover writer produces: two blanks before "=>", trailing blanks on
// the Input line, an empty Negative support, and a value with an exponent written with a plus sign
// and three digits.
const std::string kMincoverFile =
    "[FILEINFO]\n"
    "Input: t.isf t.apx certain 1  \n"
    "Time: 0 s\n"
    "Rem1: Minimal cover rules of t.isf.\n"
    "\n"
    "[RULES]\n"
    "1: ( price <= 12.5 ) & ( colour = red )  => ( rating >= good )\n"
    "2: ( price >= 1.5e+006 )  => ( rating <= bad )\n"
    "\n"
    "[RULESINFO]\n"
    "1: ( price <= 12.5 ) & ( colour = red )  => ( rating >= good )\n"
    "Confidence: 1\n"
    "Strength: 2\n"
    "Positive support: 3, 1\n"
    "Negative support: \n"
    "\n"
    "2: ( price >= 1.5e+006 )  => ( rating <= bad )\n"
    "Confidence: 0.666667\n"
    "Strength: 2\n"
    "Positive support: 4, 5\n"
    "Negative support: 2\n"
    "\n";

TEST(RlsGrammar, ReportsEverythingItReadsInFileOrder) {
    const Reading r = read(kMincoverFile);
    ASSERT_EQ(r.status, 1);
    // The "counted" line comes first because counted runs before the reporting pass. Line texts
    // keep their leading blank and line break, and the Input text keeps its two trailing blanks.
    EXPECT_EQ(r.log,
              "counted 2 1 2\n"
              "input[ t.isf t.apx certain 1  \n]time[ 0 s\n]Rem1:[ Minimal cover rules of t.isf.\n]"
              "rule 1:(price<=12.5)(colour=red)=>(rating>=good)\n"
              "rule 2:(price>=1.5e+006)=>(rating<=bad)\n"
              "entry 1:(price<=12.5)(colour=red)=>(rating>=good) c[ 1\n] s[ 2\n] +[3,1] -[]\n"
              "entry 2:(price>=1.5e+006)=>(rating<=bad) c[ 0.666667\n] s[ 2\n] +[4,5] -[2]\n");
}

TEST(RlsGrammar, CarriageReturnsAreDroppedFromLineTexts) {
    const Reading r = read("[FILEINFO]\r\nInput: a b \r\nTime: 0 s\r\nRem1: r\r\n[RULES]\r\n1: (a>=1) => (d>=x)\r\n");
    ASSERT_EQ(r.status, 1);
    // Each "\r\n" becomes "\n" in the texts.
    EXPECT_EQ(r.log, "counted 1 1 0\ninput[ a b \n]time[ 0 s\n]Rem1:[ r\n]rule 1:(a>=1)=>(d>=x)\n");
}

TEST(RlsGrammar, ScratchFileGetsTheSkippedCharactersOfBothPasses) {
    const std::string text = "[RULES]\n1: (a>=1) => (d >= x)\n";
    // The scratch file is truncated once when it is opened. Both passes then write to it, so each
    // pass's skipped characters appear one after the other.
    const Reading r = read(text);
    ASSERT_EQ(r.status, 1);
    // Skipped per pass: the line break after [RULES], the blank after "1:", the two around "=>",
    // the two around the second ">=", and the final line break.
    EXPECT_EQ(r.scratch, std::string("\n     \n") + "\n     \n");
}

TEST(RlsGrammar, LineBreaksOfLinesAndSupportListsAreNotCopied) {
    const std::string text =
        "[RULES]\n1: (a>=1) => (d>=x)\n[RULESINFO]\n1: (a>=1) => (d>=x)\nConfidence: 1\nStrength: 2\n"
        "Positive support: 1\nNegative support: \n";
    const Reading r = read(text);
    ASSERT_EQ(r.status, 1);
    // Per pass: "\n" after [RULES], " " " " around "=>", "\n" after the rule, "\n" after
    // [RULESINFO], the rule's blanks and line break again, and the blanks before the support
    // numbers; the Confidence and Strength lines and the support lists keep their line breaks.
    const std::string once = "\n   \n\n   \n  ";
    // Identical halves: the checking pass skips exactly the same characters as the reporting pass.
    EXPECT_EQ(r.scratch, once + once);
}

TEST(RlsGrammar, RejectedFileEndsTheScratchFileWithSyntaxError) {
    const Reading r = read("[RULES]\n1: (a >= 1) => (d > 2)\n");
    EXPECT_EQ(r.status, -1);
    // The scratch file holds one pass only, because the reporting pass never runs after a failed
    // check.
    EXPECT_EQ(r.log, "");  // the listener hears nothing of a rejected file
    // Everything up to the WORD "2" where a relation must stand, the lone ">" included.
    EXPECT_EQ(r.scratch, "\n      > syntax error\n");
}

TEST(RlsGrammar, ListenerCanRejectTheFile) {
    // Rejects on the second rule. Reading stops at once, so the third rule is never reported and
    // the count stays at 2.
    struct Refuser : Listener {
        int rules = 0;
        void rule(const WrittenRule&) override {
            if (++rules == 2) reject("no second rule");
        }
    } refuser;
    const Reading r = read("[RULES]\n1: (a>=1) => (d>=x)\n2: (a>=1) => (d>=x)\n3: (a>=1) => (d>=x)\n", &refuser);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(refuser.rules, 2);
    // The checking pass accepted the file, so the scratch file holds the skipped characters of the
    // full first pass and part of the second, then the message.
    EXPECT_TRUE(r.scratch.ends_with("no second rule\n"));
}

TEST(RlsGrammar, RejectionSaysWhereReadingStopped) {
    const struct {
        std::string text;
        int line;
        std::string reason;
    } cases[] = {
        {"[RULES]\n1: (a >= 1) => (d > 2)\n", 2, "syntax error"},
        {"[RULES]\n1: (a >= 1)\n\n=> (d >= 2)\n&", 5, "syntax error"},
        {"", 1, "unexpected end of file"},
        {"[RULES]\n\n\n", 3, "unexpected end of file"},
        // An approximations file given by mistake, and a header whose lines are out of order.
        {"[FILEINFO]\nDate: Fri Dec 11 19:00:00 2026\nFormat: 1.2\n", 2, "syntax error"},
        {"[FILEINFO]\nInput: x\nRem1: y\nTime: 0 s\n[RULES]\n1: (a>=1) => (d>=x)\n", 3, "syntax error"},
    };
    for (const auto& c : cases) {
        const Reading r = read(c.text);
        EXPECT_EQ(r.status, -1) << c.text;
        EXPECT_EQ(r.failure.line, c.line) << c.text;
        EXPECT_EQ(r.failure.reason, c.reason) << c.text;
    }
    ReadFailure failure{7, "syntax error"};
    // The file name goes into the message as given, blanks included.
    EXPECT_EQ(failureMessage("my rules.rls", failure), "Cannot read rules file my rules.rls, line 7: syntax error");
}

struct Case {
    const char* name;
    std::string text;
    int status;
    // Checked only for accepted files; a rejected file must report none.
    int rules;  // rules of [RULES] reported when accepted
};

class AcceptanceTable : public ::testing::TestWithParam<Case> {};

TEST_P(AcceptanceTable, Reads) {
    const Case& c = GetParam();
    struct Counter : Listener {
        int rules = 0;
        void rule(const WrittenRule&) override { ++rules; }
    } counter;
    const Reading r = read(c.text, &counter);
    EXPECT_EQ(r.status, c.status) << c.text;
    // A rejected file reports no rule because the reporting pass never starts.
    EXPECT_EQ(counter.rules, c.status == 1 ? c.rules : 0);
    if (c.status == -1) {
        // Counter never rejects, so every rejection here is a syntax error, and the scratch file
        // ends with it.
        EXPECT_TRUE(r.scratch.ends_with("syntax error\n"));
    }
}

// kRule uses mincover's spacing. kInfo is the body of an info entry without its repeated rule
// line, so kRule + kInfo makes a whole entry.
const std::string kRule = "1: ( a >= 3 )  => ( d >= good )\n";
const std::string kInfo = "Confidence: 1\nStrength: 1\nPositive support: 1\nNegative support: \n";

// Accepted cases show what the grammar tolerates: no FILEINFO or RULESINFO section, any number of
// Rem lines, a rule broken over several lines, empty or unspaced support lists, repeated or
// unordered rule numbers, an empty Confidence text, and a leading "+" that forms no token and is
// skipped. Rejected cases show what it needs: Input, Time and at least one Rem line, in that
// order; a RULES section with at least one rule; a premise and a conclusion; names made only of
// letters, digits, dots, dashes and underscores; "=>" unspaced; a colon after the rule number;
// whole info entries; upper-case section keywords.
INSTANTIATE_TEST_SUITE_P(
    RlsFiles, AcceptanceTable,
    ::testing::Values(
        Case{"MincoverLayout", kMincoverFile, 1, 2},
        Case{"NoFileinfo", "[RULES]\n" + kRule + "\n[RULESINFO]\n" + kRule + kInfo, 1, 1},
        Case{"NoRulesinfo", "[FILEINFO]\nInput: x\nTime: 0 s\nRem1: r\n\n[RULES]\n" + kRule, 1, 1},
        Case{"RulesOnly", "[RULES]\n" + kRule, 1, 1},
        Case{"OmniruleLayout",
             "[FILEINFO]\nInput: a b \nTime: 0 s\nRem1: File generated by Tessel Omnirule module Jul 23 2000\n\n"
             "[RULES]\n1: ( a >= 3 ) => ( d >= good )\n\n[RULESINFO]\n1: ( a >= 3 ) => ( d >= good )\n"
             "Confidence: \nStrength: 0\nPositive support: \nNegative support: \n\n",
             1, 1},
        Case{"SeveralRemLines", "[FILEINFO]\nInput: x\nTime: 0 s\nRem1: a\nRem2: b\nRem17: c\n[RULES]\n" + kRule, 1, 1},
        Case{"CompactRule", "[RULES]\n1:(a>=3)&(b<=2)=>(d>=2)\n", 1, 1},
        Case{"RuleOverSeveralLines", "[RULES]\n1:\n( a\n>= 3 )\n&\n( b <= 2 )\n=>\n( d >= 2 )\n", 1, 1},
        Case{"EmptySupports", "[RULES]\n" + kRule + "[RULESINFO]\n" + kRule +
                                  "Confidence: 1\nStrength: 1\nPositive support:\nNegative support:\n", 1, 1},
        Case{"SupportsWithoutBlanks", "[RULES]\n" + kRule + "[RULESINFO]\n" + kRule +
                                          "Confidence: 1\nStrength: 1\nPositive support:1,2,3\nNegative support:4\n", 1, 1},
        Case{"UncheckedRuleNumbers", "[RULES]\n7: (a>=1) => (d>=x)\n7: (a>=1) => (d>=x)\n2: (a>=1) => (d>=x)\n", 1, 3},
        Case{"NegativeAndSmallNumbers", "[RULES]\n1: (a >= -0.5) & (b <= 1.5e-3) => (d >= x)\n", 1, 1},
        Case{"ExponentWithPlus", "[RULES]\n1: (a >= 1e+006) & (b <= -2.5E+010) => (d >= x)\n", 1, 1},
        Case{"WindowsLineBreaks", "[FILEINFO]\r\nInput: x\r\nTime: 0 s\r\nRem1: r\r\n\r\n[RULES]\r\n" \
                                  "1: ( a >= 3 ) => ( d >= good )\r\n\r\n[RULESINFO]\r\n" \
                                  "1: ( a >= 3 ) => ( d >= good )\r\nConfidence: 1\r\nStrength: 1\r\n" \
                                  "Positive support: 1, 2\r\nNegative support: \r\n", 1, 1},
        Case{"NamesWithDotsDashesUnderscores", "[RULES]\n1: (my_attr.x-1 = v-2.b_c) => (d_1 >= x)\n", 1, 1},
        Case{"FileinfoWithoutRem", "[FILEINFO]\nInput: x\nTime: 0 s\n\n[RULES]\n" + kRule, -1, 0},
        Case{"FileinfoOutOfOrder", "[FILEINFO]\nTime: 0 s\nInput: x\nRem1: r\n[RULES]\n" + kRule, -1, 0},
        Case{"NoRulesSection", "[FILEINFO]\nInput: x\nTime: 0 s\nRem1: r\n", -1, 0},
        Case{"RulesSectionWithoutRules", "[RULES]\n\n[RULESINFO]\n", -1, 0},
        Case{"RuleWithoutPremise", "[RULES]\n1: => ( d >= good )\n", -1, 0},
        Case{"RuleWithoutConclusion", "[RULES]\n1: ( a >= 3 ) =>\n", -1, 0},
        Case{"NameWithBlank", "[RULES]\n1: ( my attr >= 3 ) => ( d >= good )\n", -1, 0},
        Case{"NameWithPlus", "[RULES]\n1: ( a+b >= 3 ) => ( d >= good )\n", -1, 0},
        Case{"NameWithSlash", "[RULES]\n1: ( a/b >= 3 ) => ( d >= good )\n", -1, 0},
        Case{"NameWithAccent", "[RULES]\n1: ( r\xc3\xa9sum\xc3\xa9 >= 3 ) => ( d >= good )\n", -1, 0},
        Case{"PlusOutsideAnExponent", "[RULES]\n1: ( a >= 3+4 ) => ( d >= good )\n", -1, 0},
        Case{"LeadingPlusIsSkipped", "[RULES]\n1: ( a >= +3 ) => ( d >= good )\n", 1, 1},
        Case{"LoneGreaterThan", "[RULES]\n1: ( a > 3 ) => ( d >= good )\n", -1, 0},
        Case{"SpacedArrow", "[RULES]\n1: ( a >= 3 ) = > ( d >= good )\n", -1, 0},
        Case{"RuleNumberWithoutColon", "[RULES]\n1 ( a >= 3 ) => ( d >= good )\n", -1, 0},
        Case{"EntryWithoutStrength", "[RULES]\n" + kRule + "[RULESINFO]\n" + kRule +
                                         "Confidence: 1\nPositive support: 1\nNegative support: \n", -1, 0},
        Case{"EntryWithoutRule", "[RULES]\n" + kRule + "[RULESINFO]\n" + kInfo, -1, 0},
        Case{"TrailingWord", "[RULES]\n" + kRule + "end\n", -1, 0},
        Case{"LowerCaseKeyword", "[rules]\n" + kRule, -1, 0},
        Case{"EmptyFile", "", -1, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RlsGrammar, NoStackLimitOnLargeFiles) {
    // Many rules, long premises and long support lists: every list is read without a depth limit.
    std::string text = "[RULES]\n";
    const int rules = 20000;
    std::string premise;
    for (int c = 0; c < 300; ++c) premise += (c ? " & " : "") + std::string("( a") + std::to_string(c) + " >= 1 )";
    // Only the first rule carries the 300-condition premise; the other 19999 have one condition
    // each.
    for (int i = 1; i <= rules; ++i) text += std::to_string(i) + ": " + (i == 1 ? premise : "( a >= 1 )") + " => ( d >= x )\n";
    text += "[RULESINFO]\n1: ( a >= 1 ) => ( d >= x )\nConfidence: 1\nStrength: 1\nPositive support: ";
    // One support list of 200000 numbers, in a file whose RULES section already holds 20000 rules.
    for (int i = 1; i <= 200000; ++i) text += (i > 1 ? ", " : "") + std::to_string(i);
    text += "\nNegative support: \n";

    struct Sizes : Listener {
        int rules = 0;
        size_t firstPremise = 0, support = 0;
        void rule(const WrittenRule& r) override {
            // Records the premise size of the first rule only, which is the long one.
            if (rules++ == 0) firstPremise = r.premise.size();
        }
        void infoEntry(const InfoEntry& e) override { support = e.positiveSupport.size(); }
    } sizes;
    const Reading r = read(text, &sizes);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(sizes.rules, rules);
    EXPECT_EQ(sizes.firstPremise, 300u);
    EXPECT_EQ(sizes.support, 200000u);
}

TEST(RlsGrammar, ParseOnceChecksWithoutListener) {
    TempDir dir;
    const auto file = dir.write("r.rls", "[RULES]\n" + kRule + kRule);
    std::FILE* in = std::fopen(file.c_str(), "r");
    Counts counts;
    // Null listener and null scratch: a checking pass alone. kRule twice gives two rules in RULES
    // and no info section.
    EXPECT_EQ(parseOnce(in, nullptr, nullptr, &counts), 1);
    std::fclose(in);
    EXPECT_EQ(counts.rules, 2);
}

TEST(RlsGrammar, DecimalValueTakesTheLongestDecimalPrefix) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},      {"-0.5", -0.5},     {"1.5e-3", 0.0015}, {"1.5e+006", 1.5e6}, {"1e+006", 1e6},
        {".5", 0.5},         {"5.", 5.0},        {"12abc", 12},      {"3e", 3},           {"3e+", 3},
        {"2.5.7", 2.5},      {"abc", 0},         {"", 0},            {"-", 0},            {".", 0},
        {"inf", 0},          {"nan", 0},         {"0x1A", 0},        {"-infinity", 0},    {" 0.666667\n", 0.666667},
        {"1e-400", 0},       {"007", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingDecimalOrZero(c.text), c.value) << c.text;
    // Overflow is not turned into 0: "1e999" gives infinity.
    EXPECT_TRUE(std::isinf(leadingDecimalOrZero("1e999")));
}

TEST(RlsGrammar, EqualIgnoringCase) {
    EXPECT_TRUE(equalIgnoringCase("Good", "GOOD"));
    EXPECT_TRUE(equalIgnoringCase("", ""));
    EXPECT_FALSE(equalIgnoringCase("good", "goods"));
    // Only letter case is ignored; "_" and "-" stay different.
    EXPECT_FALSE(equalIgnoringCase("a_b", "a-b"));
}

}  // namespace
}  // namespace tessel::rls

namespace tessel::rls {
namespace {

TEST(PlaceCondition, FindsTheAttributeAndReadsTheValueByItsKind) {
    // "Price" and "price" differ only in case, which shows how each matching mode picks an
    // attribute.
    std::vector<Attribute> attributes(3);
    attributes[0].name = "Price";
    attributes[0].kind = AttributeKind::Continuous;
    attributes[1].name = "Colour";
    attributes[1].kind = AttributeKind::Qualitative;
    attributes[1].values = {"red", "Green"};
    attributes[2].name = "price";
    attributes[2].kind = AttributeKind::Integer;
    const struct {
        const char* attribute;
        const char* value;
        bool ignoringCase;
        int position;  // -1: no such attribute
        double placed;
    } cases[] = {
        {"Price", "0.25", false, 0, 0.25}, {"price", "7x", false, 2, 7},     {"PRICE", "1e2", true, 0, 100},
        {"PRICE", "1", false, -1, 0},      {"colour", "GREEN", true, 1, 1},  {"Colour", "blue", false, 1, -1},
        {"Price", "abc", false, 0, 0},     {"Weight", "1", true, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + c.value);
        const std::optional<PlacedCondition> placed =
            placeCondition(WrittenCondition{c.attribute, Relation::AtLeast, c.value}, attributes,
                           c.ignoringCase ? NameMatch::IgnoringCase : NameMatch::Exact);
        ASSERT_EQ(placed.has_value(), c.position >= 0);
        if (!placed) continue;
        EXPECT_EQ(placed->attribute, c.position);
        EXPECT_EQ(placed->value, c.placed);
    }
}

}  // namespace
}  // namespace tessel::rls
