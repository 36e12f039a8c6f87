/*
 * Tests the two-pass ISF reader. readTableHeader parses the ATTRIBUTES and PREFERENCES sections
 * into a TableHeader. readExampleList then reads the EXAMPLES section against that header into an
 * ExampleList. Each call returns an empty optional on success, or a StreamError carrying a message
 * and an exit code. The Strict and Lenient variants differ in value-list limits, in how they
 * handle a bad kind, and in the exit code, which the lenient cases expect to be -1. readBoth
 * writes a table to a temporary file, runs both passes in order and masks the path in messages.
 * The cases cover header syntax, refusal messages, separators, end markers, '?' cells, number
 * forms and, where present, real tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "infotable/stream_reader.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

using test::TempDir;

constexpr StreamVariant kStrict = StreamVariant::Strict;
constexpr StreamVariant kLenient = StreamVariant::Lenient;

// A small well-formed table; most cases change one piece of it.
const std::string kHeader =
    "**ATTRIBUTES\n"
    "+ size: (integer)\n"
    "+ weight: (continuous)\n"
    "- colour: [red, green , blue]\n"
    "+ class: [bad, good]\n"
    "decision: class\n"
    "\n"
    "**PREFERENCES\n"
    "size: gain\n"
    "weight: cost\n"
    "colour: none\n"
    "class: gain\n"
    "\n";

// The result of readBoth. header and list keep whatever the passes left, even after an error.
struct Read {
    TableHeader header;
    ExampleList list;
    std::optional<StreamError> error;
};

// Runs the header pass and, when it succeeds, the examples pass.
Read readBoth(const std::string& content, StreamVariant variant, const std::string& name = "t.isf") {
    // Each call has its own temporary directory, so the path changes from call to call and must be
    // masked in messages.
    TempDir dir;
    std::string path = dir.write(name, content).string();
    Read r;
    r.error = readTableHeader(path, variant, r.header);
    // The examples pass runs only after a clean header pass, since it needs the kinds and value
    // lists that pass fills in.
    if (!r.error) r.error = readExampleList(path, variant, r.header, r.list);
    if (r.error) {
        // Messages name the file; tests compare them with a fixed name.
        std::string& m = r.error->message;
        // Every occurrence of the path is replaced, not just the first one.
        for (size_t at; (at = m.find(path)) != std::string::npos;) m.replace(at, path.size(), "FILE");
    }
    return r;
}

// Collects only the number of each cell. A qualitative cell holds its value's index in the
// declared list, so 'red' is 0 and 'good' is 1.
std::vector<double> row(const Read& r, size_t k) {
    std::vector<double> v;
    for (const ExampleValue& x : r.list.examples.at(k).values) v.push_back(x.number);
    return v;
}

TEST(StreamReaderHeader, ReadsDeclarationsKindsDecisionAndPreferences) {
    for (StreamVariant variant : {kStrict, kLenient}) {
        // Text before **ATTRIBUTES is skipped by both variants.
        Read r = readBoth("comment before the table\n" + kHeader + "**EXAMPLES\n3 2.5 red good\n**END\n", variant);
        ASSERT_FALSE(r.error) << r.error->message;
        const auto& a = r.header.attributes;
        ASSERT_EQ(a.size(), 4u);
        EXPECT_EQ(a[0].name, "size");
        EXPECT_EQ(a[0].kind, AttributeKind::Integer);
        EXPECT_EQ(a[1].kind, AttributeKind::Continuous);
        EXPECT_EQ(a[1].preference, Preference::Cost);
        EXPECT_FALSE(a[2].active);
        EXPECT_EQ(a[2].kind, AttributeKind::Qualitative);
        EXPECT_EQ(a[2].values, (std::vector<std::string>{"red", "green", "blue"}));
        EXPECT_EQ(a[2].preference, Preference::NoPreference);
        EXPECT_TRUE(a[3].decision);
        EXPECT_EQ(r.header.decisionAttribute(), &a[3]);
        // Positions follow declaration order.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].position, k);
        ASSERT_EQ(r.list.examples.size(), 1u);
        // The list keeps a pointer to the header it was read against, so that header must outlive
        // the list.
        EXPECT_EQ(r.list.header, &r.header);
        EXPECT_EQ(row(r, 0), (std::vector<double>{3, 2.5, 0, 1}));
        EXPECT_TRUE(r.list.examples[0].active);
        EXPECT_EQ(r.list.examples[0].values[0].code, 0);  // this reader fills the number only
    }
}

TEST(StreamReaderHeader, SplitsValueListsAtCommasDroppingBlanksAndTabs) {
    struct Case {
        const char* list;
        // Blanks and tabs are removed inside a value. '[]' yields one empty value, and a trailing
        // comma adds an empty last value.
        std::vector<std::string> values;
    } cases[] = {
        {"[a b,c]", {"ab", "c"}},
        {"[]", {""}},
        {"[x,]", {"x", ""}},
        {"[ very good ,\tbad ]", {"verygood", "bad"}},
        {"[a,\nb]", {"a", "\nb"}},  // a line break belongs to the value
        {"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The table has a single attribute and no decision line, and the header pass alone accepts
        // it.
        std::string path = dir.write("t.isf", std::string("**ATTRIBUTES\n+ q: ") + c.list +
                                                  "\n**PREFERENCES\nq: gain\n").string();
        TableHeader h;
        ASSERT_FALSE(readTableHeader(path, kStrict, h)) << c.list;
        ASSERT_EQ(h.attributes.size(), 1u) << c.list;
        EXPECT_EQ(h.attributes[0].values, c.values) << c.list;
    }
}

TEST(StreamReaderHeader, DecisionLinesPreferenceLinesAndKindSpelling) {
    Read r = readBoth(
        "**ATTRIBUTES\n"
        "+ a: ( integer)\n"       // blank after "(" is skipped like any blank before a word
        "- b: [x, y]\n"
        "+ c: [p, q]\n"
        "+ d: (continuous)\n"
        "decision: b\n"
        "decision: c\n"
        "decision: nobody\n"
        "**PREFERENCES\n"
        "d: gain\n"
        "ghost:\n"                // unknown name: its preference word is not read, so the next line counts
        "c: Gain\n"               // keywords are case-sensitive
        "a: cost\n"
        "**EXAMPLES\n1 x p 0.5\n**END\n",
        kStrict);
    ASSERT_FALSE(r.error) << r.error->message;
    const auto& a = r.header.attributes;
    // '( integer)' is accepted because the blank comes before the word, not after it.
    EXPECT_EQ(a[0].kind, AttributeKind::Integer);
    // Each decision line marks its attribute, and a name that matches no attribute is ignored.
    EXPECT_TRUE(a[1].decision);
    EXPECT_TRUE(a[2].decision);
    EXPECT_EQ(r.header.decisionAttribute(), &a[2]);  // b is inactive
    EXPECT_EQ(a[0].preference, Preference::Cost);
    // b has no preference line and stays Unset. c's 'Gain' is not the keyword 'gain', and it gives
    // NoPreference.
    EXPECT_EQ(a[1].preference, Preference::Unset);
    EXPECT_EQ(a[2].preference, Preference::NoPreference);
    EXPECT_EQ(a[3].preference, Preference::Gain);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(a[k].position, k);
}

TEST(StreamReaderHeader, WindowsLineEndsReadTheSame) {
    std::string unix = kHeader + "**EXAMPLES\n3 2.5 red good\n1 0 blue bad\n**END\n";
    std::string dos;
    // Each '\n' becomes '\r\n'. Values and rows must match the Unix reading, so no '\r' ends up in
    // a value.
    for (char c : unix) dos += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Read a = readBoth(unix, kStrict), b = readBoth(dos, kStrict);
    ASSERT_FALSE(b.error) << b.error->message;
    EXPECT_EQ(b.header.attributes[2].values, a.header.attributes[2].values);
    ASSERT_EQ(b.list.examples.size(), 2u);
    EXPECT_EQ(row(b, 1), row(a, 1));
}

TEST(StreamReaderHeader, GluedNameAndKind) {
    const std::string file =
        "**ATTRIBUTES\n"
        "+ price:(continuous)\n"
        "+ size: (integer)\n"
        "+ class: [lo, hi]\n"
        "decision: class\n"
        "**PREFERENCES\nprice(continuous): gain\nsize: gain\nclass: gain\n"
        "**EXAMPLES\n1 2 lo\n**END\n";
    Read strict = readBoth(file, kStrict);
    ASSERT_TRUE(strict.error);
    // With no blank after the colon, the name read is 'price(continuous)', as this message and the
    // matching preferences line show.
    EXPECT_EQ(strict.error->message, "Error: Bad character after atribute 'price(continuous)'.\nExpected '(' or '['");
    EXPECT_EQ(strict.error->exitCode, 222);

    // The lenient variant takes the next line's "+" as the bad character and skips that line too.
    TempDir dir;
    std::string path = dir.write("t.isf", file).string();
    TableHeader h;
    // Lenient keeps the glued attribute with kind Unknown and loses the size line, leaving two
    // attributes.
    ASSERT_FALSE(readTableHeader(path, kLenient, h));
    ASSERT_EQ(h.attributes.size(), 2u);
    EXPECT_EQ(h.attributes[0].name, "price(continuous)");
    EXPECT_EQ(h.attributes[0].kind, AttributeKind::Unknown);
    EXPECT_EQ(h.attributes[1].name, "class");
    ExampleList list;
    auto e = readExampleList(path, kLenient, h, list);
    ASSERT_TRUE(e);
    // The first cell, '1', is refused for the Unknown attribute, and the list stays empty.
    EXPECT_EQ(e->message, "Error: Bad value of attribute 'price(continuous)' in example 1 of file: " + path);
    EXPECT_TRUE(list.examples.empty());
}

TEST(StreamReaderHeader, LenientLeavesBadKindsUnknownAndSkipsTheLine) {
    TempDir dir;
    std::string path = dir.write("t.isf",
                                 "**ATTRIBUTES\n"
                                 "+ a: (integer ) + ignored: (integer)\n"
                                 "+ b: {x}\n"
                                 "+ c: [p, q]\n"
                                 "**PREFERENCES\na: gain\nb: gain\nc: gain\n")
                           .string();
    TableHeader h;
    ASSERT_FALSE(readTableHeader(path, kLenient, h));
    ASSERT_EQ(h.attributes.size(), 3u);
    // '(integer )' has a blank before ')', and '{x}' is neither kind form. Lenient keeps both as
    // Unknown and drops the rest of the first line, so 'ignored' is never declared.
    EXPECT_EQ(h.attributes[0].kind, AttributeKind::Unknown);
    EXPECT_EQ(h.attributes[1].kind, AttributeKind::Unknown);
    EXPECT_EQ(h.attributes[2].kind, AttributeKind::Qualitative);
    // There is no decision line, so no decision attribute exists.
    EXPECT_EQ(h.decisionAttribute(), nullptr);
}

// Every way a file can be refused, with the strict message and exit code; the lenient variant
// returns the same text with -1, except where it only leaves a kind Unknown.
TEST(StreamReaderErrors, MessagesAndExitCodes) {
    const std::string prefs = "**PREFERENCES\nsize: gain\nweight: cost\ncolour: none\nclass: gain\n";
    const std::string attrs =
        "**ATTRIBUTES\n+ size: (integer)\n+ weight: (continuous)\n- colour: [red, green , blue]\n+ class: [bad, good]\n"
        "decision: class\n";
    // A strictCode of 777 marks a refusal by the examples pass. Every other code comes from the
    // header pass, which then keeps no attributes. The strict value-list limit is 999 characters,
    // so 1000 is refused.
    struct Case {
        const char* what;
        std::string file;
        std::string message;
        int strictCode;
        bool lenientAccepts;  // lenient variant reads the file without an error
    } cases[] = {
        {"no attributes marker", "**ATTRIBUTES_\n" + prefs + "**EXAMPLES\n**END\n",
         "Error: There is no '**ATTRIBUTES' in file: FILE", 888, false},
        {"no preferences marker", attrs + "**EXAMPLES\n1 2 red bad\n**END\n",
         "Error: There is no '**PREFERENCES' in file: FILE", 888, false},
        {"too few preference lines", attrs + "**PREFERENCES\nsize: gain\nweight: cost\n",
         "Error: Not enough lines in '**PREFERENCES' section of file: FILE", 888, false},
        {"last preference word missing", attrs + "**PREFERENCES\nsize: gain\nweight: cost\ncolour: none\nclass:",
         "Error: Not enough lines in '**PREFERENCES' section of file: FILE", 888, false},
        {"name without colon", "**ATTRIBUTES\n+ size (integer)\n" + prefs,
         "Error: There is no ':' after attribute name 'size'.", 222, false},
        {"bad kind", "**ATTRIBUTES\n+ size: (integer )\n" + prefs, "Error: Bad attribute type.", 123, true},
        {"kind word of another spelling", "**ATTRIBUTES\n+ size: (Integer)\n" + prefs, "Error: Bad attribute type.", 123,
         true},
        {"bad character after name", "**ATTRIBUTES\n+ size: <integer>\n" + prefs,
         "Error: Bad character after atribute 'size'.\nExpected '(' or '['", 222, true},
        {"list without closing bracket", "**ATTRIBUTES\n+ q: [a, b\n" + prefs,
         "Error: There is no ']' at the end of possible values list at attribute 'q'", 2222, false},
        {"list of 1000 characters", "**ATTRIBUTES\n+ q: [" + std::string(1000, 'v') + "]\n" + prefs,
         "Error: There is no ']' at the end of possible values list at attribute 'q'", 2222, false},
        {"no attribute declared", "**ATTRIBUTES\n**PREFERENCES\n**EXAMPLES\n1\n**END\n",
         "Error: No attribute declared in file: FILE", 777, false},
        {"no examples marker", attrs + prefs + "1 2 red bad\n**END\n", "Error: There is no '**EXAMPLES' in file: FILE",
         777, false},
        {"no example at all", attrs + prefs + "**EXAMPLES\n\n**END\n",
         "Error: Unexpected end of file in '**EXAMPLES' section of file: FILE", 777, false},
        {"examples marker at the end", attrs + prefs + "**EXAMPLES",
         "Error: Unexpected end of file in '**EXAMPLES' section of file: FILE", 777, false},
        {"no end marker", attrs + prefs + "**EXAMPLES\n1 2 red bad\n",
         "Error: Unexpected end of file in '**EXAMPLES' section of file: FILE", 777, false},
        {"file ends inside an example", attrs + prefs + "**EXAMPLES\n1 2 red bad\n3 4 red",
         "Error: Unexpected end of file in '**EXAMPLES' section of file: FILE", 777, false},
        {"undeclared qualitative value", attrs + prefs + "**EXAMPLES\n1 2 red bad\n3 4 pink good\n**END\n",
         "Error: Bad value of attribute 'colour' in example 2 of file: FILE", 777, false},
        {"unreadable integer", attrs + prefs + "**EXAMPLES\nx 2 red bad\n**END\n",
         "Error: Bad value of attribute 'size' in example 1 of file: FILE", 777, false},
        {"integer overflow", attrs + prefs + "**EXAMPLES\n2147483648 2 red bad\n**END\n",
         "Error: Bad value of attribute 'size' in example 1 of file: FILE", 777, false},
        {"missing values before the end marker", attrs + prefs + "**EXAMPLES\n1 2 red\n**END\n",
         "Error: Bad value of attribute 'class' in example 1 of file: FILE", 777, false},
        {"qualitative values glued by a comma", attrs + prefs + "**EXAMPLES\n1 2 red,bad\n**END\n",
         "Error: Bad value of attribute 'colour' in example 1 of file: FILE", 777, false},
        {"lone star instead of examples", attrs + prefs + "**EXAMPLES\n*\n",
         "Error: Unexpected end of file in '**EXAMPLES' section of file: FILE", 777, false},
        {"star followed by another word", attrs + prefs + "**EXAMPLES\n1 2 red bad\n*END\n",
         "Error: Bad value of attribute 'size' in example 2 of file: FILE", 777, false},
    };
    for (const Case& c : cases) {
        // The strict variant must give the exact message and code, and keep no examples.
        Read strict = readBoth(c.file, kStrict);
        ASSERT_TRUE(strict.error) << c.what;
        EXPECT_EQ(strict.error->message, c.message) << c.what;
        EXPECT_EQ(strict.error->exitCode, c.strictCode) << c.what;
        EXPECT_TRUE(strict.list.examples.empty()) << c.what;
        if (c.strictCode != 777) {  // the header pass failed and keeps nothing
            EXPECT_TRUE(strict.header.attributes.empty()) << c.what;
        }

        TempDir dir;
        std::string path = dir.write("t.isf", c.file).string();
        TableHeader h;
        auto lenient = readTableHeader(path, kLenient, h);
        // Where lenient accepts, only its header pass runs, and the first attribute must have been
        // left Unknown.
        if (c.lenientAccepts) {
            EXPECT_FALSE(lenient) << c.what;
            EXPECT_EQ(h.attributes.at(0).kind, AttributeKind::Unknown) << c.what;
            continue;
        }
        ExampleList list;
        // As in readBoth, lenient runs the examples pass only after a clean header pass.
        if (!lenient) lenient = readExampleList(path, kLenient, h, list);
        ASSERT_TRUE(lenient) << c.what;
        std::string expected = c.message;
        // Lenient errors here are compared unmasked, so FILE in the expected text is replaced by
        // the real path.
        if (size_t at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, path);
        EXPECT_EQ(lenient->message, expected) << c.what;
        EXPECT_EQ(lenient->exitCode, -1) << c.what;
        EXPECT_TRUE(list.examples.empty()) << c.what;
    }
}

TEST(StreamReaderErrors, FilesThatCannotBeOpened) {
    TempDir dir;
    std::string missing = (dir / "missing.isf").string();
    TableHeader h;
    // When the file cannot be opened, the header pass reports code 888 and the examples pass code
    // 777.
    auto e = readTableHeader(missing, kStrict, h);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "Unable to open file: " + missing);
    EXPECT_EQ(e->exitCode, 888);
    ExampleList list;
    // One default attribute keeps the header from being empty, a case the examples pass refuses
    // with its own message.
    h.attributes.emplace_back();
    e = readExampleList(missing, kStrict, h, list);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message, "Unable to open file: " + missing);
    EXPECT_EQ(e->exitCode, 777);
    e = readExampleList(dir.path().string(), kLenient, h, list);  // a folder opens but cannot be read
    ASSERT_TRUE(e);
    EXPECT_EQ(e->exitCode, -1);
}

TEST(StreamReaderErrors, ValueListLimitsOfTheTwoVariants) {
    // Builds a one-attribute table whose value list is a single value of the given length.
    auto file = [](size_t length) {
        return "**ATTRIBUTES\n+ q: [" + std::string(length, 'v') + "]\n**PREFERENCES\nq: gain\n";
    };
    struct Case {
        StreamVariant variant;
        size_t length;
        bool accepted;
    } cases[] = {{kStrict, 999, true}, {kStrict, 1000, false}, {kLenient, 99, true}, {kLenient, 100, false}};
    for (const Case& c : cases) {
        TempDir dir;
        std::string path = dir.write("t.isf", file(c.length)).string();
        TableHeader h;
        auto e = readTableHeader(path, c.variant, h);
        EXPECT_EQ(!e, c.accepted) << c.length;
        if (e) {
            EXPECT_EQ(e->message, "Error: There is no ']' at the end of possible values list at attribute 'q'");
        } else {
            // An accepted list keeps the whole run as a single value.
            EXPECT_EQ(h.attributes.at(0).values, std::vector<std::string>{std::string(c.length, 'v')});
        }
    }
}

TEST(StreamReaderExamples, SeparatorsCommasAndTheEndMarker) {
    struct Case {
        const char* what;
        std::string examples;
        std::vector<std::vector<double>> rows;
    } cases[] = {
        {"blanks", "3 2.5 red good\n1 0 blue bad\n**END\n", {{3, 2.5, 0, 1}, {1, 0, 2, 0}}},
        {"commas", "3,2.5,red, good\n1 , 0 ,blue, bad\n**END\n", {{3, 2.5, 0, 1}, {1, 0, 2, 0}}},
        {"spread over lines", "3\n2.5\n\nred\ngood 1\n0 blue\n bad\n**END\n", {{3, 2.5, 0, 1}, {1, 0, 2, 0}}},
        {"comma glued to a word", "3 2.5 green, good,\n**END\n", {{3, 2.5, 1, 1}}},
        {"comma after the last value", "3 2.5 red good,\n**END", {{3, 2.5, 0, 1}}},
        {"star at the end of the file", "3 2.5 red good\n*", {{3, 2.5, 0, 1}}},
        {"star on the last line", "3 2.5 red good\n*\n\n", {{3, 2.5, 0, 1}}},
        {"end marker glued", "3 2.5 red good **END", {{3, 2.5, 0, 1}}},
        {"nothing read after the end", "3 2.5 red good\n**END\n7 7 nothing here\n", {{3, 2.5, 0, 1}}},
    };
    for (const Case& c : cases) {
        // blue is index 2 of colour's list, so the second row is {1, 0, 2, 0}.
        Read r = readBoth(kHeader + "**EXAMPLES\n" + c.examples, kStrict);
        ASSERT_FALSE(r.error) << c.what << ": " << r.error->message;
        ASSERT_EQ(r.list.examples.size(), c.rows.size()) << c.what;
        for (size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(row(r, k), c.rows[k]) << c.what;
            // Positions count examples from 0 in file order.
            EXPECT_EQ(r.list.examples[k].position, static_cast<int>(k));
        }
    }
}

TEST(StreamReaderExamples, UnknownValuesMakeTheirExampleInactive) {
    constexpr double U = kUndefinedNumber;
    struct Case {
        const char* what;
        std::string examples;
        std::vector<std::vector<double>> rows;
        std::vector<bool> active;
    } cases[] = {
        {"integer cell", "? 2.5 red good\n1 0 blue bad\n**END\n", {{U, 2.5, 0, 1}, {1, 0, 2, 0}}, {false, true}},
        {"continuous cell", "1 0 blue bad\n3 ? red good\n**END\n", {{1, 0, 2, 0}, {3, U, 0, 1}}, {true, false}},
        {"qualitative cell of an inactive attribute", "3 2.5 ? good\n**END\n", {{3, 2.5, U, 1}}, {false}},
        {"decision cell, commas", "3,2.5,red, ?,\n1,0,blue, bad\n**END\n", {{3, 2.5, 0, U}, {1, 0, 2, 0}},
         {false, true}},
        {"every cell", "? ? ? ?\n**END\n", {{U, U, U, U}}, {false}},
        {"\"?\" is a token of its own", "?3 red good\n**END\n", {{U, 3, 0, 1}}, {false}},
    };
    for (const Case& c : cases) {
        for (StreamVariant variant : {kStrict, kLenient}) {
            Read r = readBoth(kHeader + "**EXAMPLES\n" + c.examples, variant);
            ASSERT_FALSE(r.error) << c.what << ": " << r.error->message;
            ASSERT_EQ(r.list.examples.size(), c.rows.size()) << c.what;
            for (size_t k = 0; k < c.rows.size(); ++k) {
                EXPECT_EQ(row(r, k), c.rows[k]) << c.what;
                EXPECT_EQ(r.list.examples[k].active, c.active[k]) << c.what;
                EXPECT_EQ(r.list.examples[k].position, static_cast<int>(k)) << c.what;
                // isUndefinedCell must agree with the stored kUndefinedNumber cell by cell.
                for (size_t a = 0; a < c.rows[k].size(); ++a)
                    EXPECT_EQ(isUndefinedCell(r.list.examples[k], a), c.rows[k][a] == U) << c.what;
            }
        }
    }
}

TEST(StreamReaderExamples, StarFollowedByAnotherCharacterIsPutBack) {
    // s declares '*' as a value. In '* hi', the '*' is followed by a blank rather than a line end,
    // so it is put back and read as index 0. The final '*' line then ends the section.
    Read r = readBoth(
        "**ATTRIBUTES\n+ s: [*, b]\n+ d: [lo, hi]\ndecision: d\n**PREFERENCES\ns: gain\nd: gain\n"
        "**EXAMPLES\nb lo\n* hi\n*\n",
        kLenient);
    ASSERT_FALSE(r.error) << r.error->message;
    ASSERT_EQ(r.list.examples.size(), 2u);
    EXPECT_EQ(row(r, 1), (std::vector<double>{0, 1}));
}

// Numbers are read as stream extraction reads them: the longest number-like prefix is taken and
// converted; what follows is left for the next value.
TEST(StreamReaderExamples, NumbersReadLikeStreamExtraction) {
    // q declares values that look like number tails, so a leftover piece that falls on q is
    // accepted. For example, in '12 3.5' the integer stops at '.' and '.5' becomes q's index 1.
    const std::string header =
        "**ATTRIBUTES\n+ n: (continuous)\n+ i: (integer)\n+ q: [x, .5, e5, x10, inf, .]\n"
        "**PREFERENCES\nn: gain\ni: gain\nq: none\n**EXAMPLES\n";
    struct Case {
        const char* line;
        std::vector<double> values;  // empty: refused
        const char* badAttribute;
    } cases[] = {
        {"5. 1 x", {5, 1, 0}, ""},
        {".5 -7 x", {0.5, -7, 0}, ""},
        {"-.5 -0 x", {-0.5, 0, 0}, ""},
        {"+1.5e2 +3 x", {150, 3, 0}, ""},
        {"-2.5E-1 0010 x", {-0.25, 10, 0}, ""},
        {"5.e1 -2147483648 x", {50, -2147483648.0, 0}, ""},
        {"1e-400 2147483647 x", {0, 2147483647.0, 0}, ""},      // underflow is not an error
        {"12 3.5", {12, 3, 1}, ""},                              // the integer stops at ".", ".5" goes on
        {"1.5.5 7 x", {}, "i"},                                  // ".5" left for the integer
        {"1e5e5 2 x", {}, "i"},                                  // "e5" left for the integer
        {"0x10 1 x", {}, "i"},                                   // decimal only: 0, then "x10"
        {"1e 1 x", {}, "n"},
        {"1e+ 1 x", {}, "n"},
        {"- 1 x", {}, "n"},
        {". 1 x", {}, "n"},
        {"inf 1 x", {}, "n"},
        {"nan 1 x", {}, "n"},
        {"1e400 1 x", {}, "n"},
        {"-1e400 1 x", {}, "n"},
        {"1 - x", {}, "i"},
        {"1 99999999999999999999 x", {}, "i"},
        {"1 -2147483649 x", {}, "i"},
    };
    // Refused lines expect the first attribute whose value fails. Accepted lines give n, i and q's
    // index.
    for (const Case& c : cases) {
        Read r = readBoth(header + c.line + "\n**END\n", kStrict);
        if (c.values.empty()) {
            ASSERT_TRUE(r.error) << c.line;
            EXPECT_EQ(r.error->message,
                      std::string("Error: Bad value of attribute '") + c.badAttribute + "' in example 1 of file: FILE")
                << c.line;
            continue;
        }
        ASSERT_FALSE(r.error) << c.line << ": " << r.error->message;
        ASSERT_EQ(r.list.examples.size(), 1u) << c.line;
        EXPECT_EQ(row(r, 0), c.values) << c.line;
    }
}

TEST(StreamReaderExamples, HeaderAndExamplesPassesAreIndependent) {
    // The examples pass needs only the kinds and value lists of the header it is given.
    TempDir dir;
    std::string path = dir.write("t.isf", kHeader + "**EXAMPLES\n3 2.5 red good\n**END\n").string();
    TableHeader h;
    ASSERT_FALSE(readTableHeader(path, kStrict, h));
    ExampleList list;
    // Five placeholder entries are dropped, not kept: reading yields one example, and a second
    // read does not append.
    list.examples.resize(5);
    ASSERT_FALSE(readExampleList(path, kStrict, h, list));
    EXPECT_EQ(list.examples.size(), 1u);
    ASSERT_FALSE(readExampleList(path, kStrict, h, list));
    EXPECT_EQ(list.examples.size(), 1u);
}

TEST(StreamReaderRealTables, ReadsEveryTable) {
    std::filesystem::path data = test::sharedData();
    // The test is skipped where no shared data directory is found.
    if (data.empty()) GTEST_SKIP() << "real tables absent";
    struct Case {
        const char* name;
        size_t attributes;
        size_t examples;
        size_t inactive;  // examples with "?"
        const char* decision;
    } cases[] = {
        {"windsor", 11, 546, 0, "sale_price"},
        {"windsor-mv", 11, 546, 172, "sale_price"},
        {"ERA-imposed", 9, 1000, 0, "out1"},
        {"ERA", 5, 1000, 0, "out1"},
        {"bank2-10-train-0", 65, 75, 0, "rej_disc_10"},
        {"prioritisation1", 10, 579, 0, "Priority"},
        {"prioritisation-2019-02-27", 9, 50, 0, "Priority"},
        {"prioritisation-2604v1", 9, 6853, 0, "Priority"},
        {"monuments", 14, 113, 0, "Monument"},
        {"students", 12, 3000, 183, "Overall"},
        {"bank-churn-4000", 12, 4000, 0, "Exited"},
        {"bank-churn-10000", 12, 10000, 0, "Exited"},
    };
    for (const Case& c : cases) {
        std::string path = (data / (std::string(c.name) + ".isf")).string();
        // Each table that is not present is skipped on its own.
        if (!std::filesystem::exists(path)) continue;
        for (StreamVariant variant : {kStrict, kLenient}) {
            TableHeader h;
            ASSERT_FALSE(readTableHeader(path, variant, h)) << c.name;
            EXPECT_EQ(h.attributes.size(), c.attributes) << c.name;
            ASSERT_NE(h.decisionAttribute(), nullptr) << c.name;
            EXPECT_EQ(h.decisionAttribute()->name, c.decision) << c.name;
            for (const Attribute& a : h.attributes) {
                // Every attribute of these tables must have a known kind and a set preference in
                // both variants.
                EXPECT_NE(a.kind, AttributeKind::Unknown) << c.name << " " << a.name;
                EXPECT_NE(a.preference, Preference::Unset) << c.name << " " << a.name;
            }
            ExampleList list;
            auto e = readExampleList(path, variant, h, list);
            ASSERT_FALSE(e) << c.name << ": " << e->message;
            EXPECT_EQ(list.examples.size(), c.examples) << c.name;
            size_t inactive = 0;
            // The inactive count equals the number of examples holding a '?' cell.
            for (const Example& x : list.examples) inactive += !x.active;
            EXPECT_EQ(inactive, c.inactive) << c.name;
        }
    }
    std::string churn = (data / "bank-churn-10000.isf").string();
    if (!std::filesystem::exists(churn)) return;
    TableHeader h;
    ExampleList list;
    ASSERT_FALSE(readTableHeader(churn, kStrict, h));
    ASSERT_FALSE(readExampleList(churn, kStrict, h, list));
    // First line: 619 France Female 42 2 0.0 1 1 1 1 101348.88 1
    std::vector<double> first;
    for (const ExampleValue& v : list.examples[0].values) first.push_back(v.number);
    // Words are read as their indices in the declared value lists, so France and Female both
    // become 0, and so does the last column.
    EXPECT_EQ(first, (std::vector<double>{619, 0, 0, 42, 2, 0.0, 1, 1, 1, 1, 101348.88, 0}));
    // Positions count from 0, so the 10000th example has position 9999.
    EXPECT_EQ(list.examples.back().position, 9999);
}

}  // namespace
}  // namespace tessel
