/*
 * Tests the ISF writer by writing a small four-attribute table into temporary files and comparing
 * the exact text that comes out. writeFold calls the writer in the order the format needs:
 * writeIsfHeader on each file, then writeIsfFoldExamples, then writeIsfEnd on each. In that middle
 * call an example whose fold number equals the key goes to the testing file, and every other
 * example goes to the learning file. kSampleHeader is the text expected for sampleAttributes, so a
 * change to one must be matched in the other. Later cases cover number forms, undefined cells,
 * header variants, failing streams and reading a fold file back with the stream reader.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "infotable/isf_writer.h"
#include "infotable/stream_reader.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

using test::TempDir;

// Sets only the fields the header writer reads. The decision flag and position keep whatever a
// default-constructed Attribute holds, so callers set them afterwards.
Attribute attribute(const char* name, AttributeKind kind, Preference preference, bool active = true,
                    std::vector<std::string> values = {}) {
    Attribute a;
    a.name = name;
    a.kind = kind;
    a.preference = preference;
    a.active = active;
    a.values = std::move(values);
    return a;
}

// One attribute of each kind, as the fold files of a small table show them.
std::vector<Attribute> sampleAttributes() {
    // The order matters: kSampleHeader lists the attributes in this order, and every example gives
    // its cells in the same order (size, weight, colour, class).
    std::vector<Attribute> a = {
        attribute("size", AttributeKind::Integer, Preference::Gain),
        attribute("weight", AttributeKind::Continuous, Preference::Cost),
        attribute("colour", AttributeKind::Qualitative, Preference::NoPreference, false, {"red", "green"}),
        attribute("class", AttributeKind::Qualitative, Preference::Gain, true, {"bad", "good"}),
    };
    // Only class is a decision attribute, so the header's decision line must name it.
    a[3].decision = true;
    // Positions equal the vector indices, 0 to 3.
    for (size_t i = 0; i < a.size(); ++i) a[i].position = static_cast<int>(i);
    return a;
}

// The active mark of the Example is left as constructed. Tests that need an inactive example set
// it afterwards.
Example example(std::vector<ExampleValue> values) {
    Example e;
    e.values = std::move(values);
    return e;
}

// The full text of the learning file and the testing file of one fold.
struct FoldFiles {
    std::string learning, testing;
};

// Writes both files of one fold the way the fold writer does and returns their text.
FoldFiles writeFold(const std::vector<Attribute>& attributes, const std::vector<Example>& examples,
                    const std::vector<int>& folds, int key) {
    // Each call gets a fresh directory, so both files start empty. The return expression reads
    // them before dir goes out of scope.
    TempDir dir;
    std::FILE* learning = std::fopen((dir / "learn.isf").c_str(), "w");
    std::FILE* testing = std::fopen((dir / "test.isf").c_str(), "w");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros need a void function. A failed
    // write is reported, and the text is still compared.
    EXPECT_TRUE(writeIsfHeader(learning, attributes));
    EXPECT_TRUE(writeIsfHeader(testing, attributes));
    EXPECT_TRUE(writeIsfFoldExamples(learning, testing, examples, attributes, folds, key));
    EXPECT_TRUE(writeIsfEnd(learning));
    EXPECT_TRUE(writeIsfEnd(testing));
    // Closing flushes the stdio buffers, so the text read back afterwards is complete.
    std::fclose(learning);
    std::fclose(testing);
    return {test::readFile(dir / "learn.isf"), test::readFile(dir / "test.isf")};
}

// A leading '+' marks an active attribute and '-' an inactive one. Numeric kinds appear in
// parentheses and qualitative values in brackets, joined by ', '. Each section ends with an empty
// line.
const std::string kSampleHeader =
    "**ATTRIBUTES\n"
    "+ size: (integer)\n"
    "+ weight: (continuous)\n"
    "- colour: [red, green]\n"
    "+ class: [bad, good]\n"
    "decision: class\n"
    "\n"
    "**PREFERENCES\n"
    "size: gain\n"
    "weight: cost\n"
    "colour: none\n"
    "class: gain\n"
    "\n";

TEST(IsfWriter, WritesTheFoldFilesByteForByte) {
    // The cells read as size 3, weight 2.5, colour red and class good, as the expected line below
    // shows.
    std::vector<Example> examples = {example({{3, 3}, {2.5, 0}, {0, 0}, {1, 1}})};
    // Fold {4} with key 4: the single example matches the key and goes to testing. The learning
    // file gets an empty examples section.
    FoldFiles f = writeFold(sampleAttributes(), examples, {4}, 4);
    // Each value is followed by one blank, so a row ends in ' \n'. An empty line closes the
    // section before **END.
    EXPECT_EQ(f.testing, kSampleHeader + "**EXAMPLES\n3 2.500000 red good \n\n**END\n");
    EXPECT_EQ(f.learning, kSampleHeader + "**EXAMPLES\n\n**END\n");

    // A key that no example carries sends every example to the learning file.
    f = writeFold(sampleAttributes(), examples, {4}, 7);
    // Key 7 matches no fold number, so the files swap roles compared with key 4.
    EXPECT_EQ(f.learning, kSampleHeader + "**EXAMPLES\n3 2.500000 red good \n\n**END\n");
    EXPECT_EQ(f.testing, kSampleHeader + "**EXAMPLES\n\n**END\n");
}

TEST(IsfWriter, SplitsExamplesByFoldInTableOrder) {
    std::vector<Example> examples;
    // Example k has size k, so the first column of each written row shows which example it came
    // from.
    for (int k = 0; k < 5; ++k) examples.push_back(example({{double(k), k}, {0.5, 0}, {1, 1}, {0, 0}}));
    examples[2].active = false;  // the active mark is not looked at
    // Folds {1, 2, 1, 2, 1} with key 1 send examples 0, 2 and 4 to testing and examples 1 and 3 to
    // learning, each file in table order. Example 2 is written even though it is inactive.
    FoldFiles f = writeFold(sampleAttributes(), examples, {1, 2, 1, 2, 1}, 1);
    EXPECT_EQ(f.testing, kSampleHeader +
                             "**EXAMPLES\n0 0.500000 green bad \n2 0.500000 green bad \n4 0.500000 green bad \n\n"
                             "**END\n");
    EXPECT_EQ(f.learning, kSampleHeader + "**EXAMPLES\n1 0.500000 green bad \n3 0.500000 green bad \n\n**END\n");
}

TEST(IsfWriter, ValueFormsAndUndefinedCells) {
    // printf's '%f' text of the largest double is the expected cell when it sits in an active
    // example. 400 bytes hold its 309 integer digits, the point and six decimals.
    char huge[400];
    std::snprintf(huge, sizeof huge, "%f", std::numeric_limits<double>::max());
    struct Case {
        const char* what;
        ExampleValue weight;
        ExampleValue size;
        ExampleValue colour;
        bool active;
        std::string line;
    } cases[] = {
        {"six decimals when they read back", {5850.5, 0}, {-12, -12}, {1, 1}, true, "-12 5850.500000 green bad \n"},
        {"more decimals when six do not", {0.1234567, 0}, {-12, -12}, {1, 1}, true, "-12 0.1234567 green bad \n"},
        {"a table's own value", {5850.1234567, 0}, {0, 0}, {0, 0}, true, "0 5850.1234567 red bad \n"},
        {"a third", {1.0 / 3, 0}, {0, 0}, {0, 0}, true, "0 0.3333333333333333 red bad \n"},
        {"below the sixth decimal", {1e-7, 0}, {0, 0}, {0, 0}, true, "0 0.0000001 red bad \n"},
        {"negative and large", {-2.5, 0}, {2147483647, 2147483647}, {1, 1}, true, "2147483647 -2.500000 green bad \n"},
        {"the largest double written out", {kUndefinedNumber, 0}, {0, 0}, {0, 0}, true,
         std::string("0 ") + huge + " red bad \n"},
        // "?" cells (an inactive example holding the largest double) stay "?".
        {"undefined cells", {kUndefinedNumber, 0}, {kUndefinedNumber, 0}, {kUndefinedNumber, 0}, false,
         "? ? ? bad \n"},
    };
    // Fold 0 with key 0 puts the one example in the testing file. Class code 0 makes the last
    // value 'bad'.
    for (const Case& c : cases) {
        Example e = example({c.size, c.weight, c.colour, {0, 0}});
        e.active = c.active;
        FoldFiles f = writeFold(sampleAttributes(), {e}, {0}, 0);
        // Continuous cells use '%f' when six decimals read back as the same double, and otherwise
        // the fewest decimals that do. For example, 0.1234567 needs seven decimals.
        EXPECT_EQ(f.testing, kSampleHeader + "**EXAMPLES\n" + c.line + "\n**END\n") << c.what;
    }
}

TEST(IsfWriter, HeaderForms) {
    // Each case checks the whole header text written for its attributes.
    struct Case {
        const char* what;
        std::vector<Attribute> attributes;
        std::string header;
    } cases[] = {
        {"empty value list",
         {attribute("e", AttributeKind::Qualitative, Preference::Gain, true, {}),
          attribute("d", AttributeKind::Qualitative, Preference::Gain, true, {"a", "b"})},
         "**ATTRIBUTES\n+ e: []\n+ d: [a, b]\ndecision: e\n\n**PREFERENCES\ne: gain\nd: gain\n\n"},
        {"unset preference written as none",
         {attribute("a", AttributeKind::Continuous, Preference::Unset),
          attribute("b", AttributeKind::Integer, Preference::Cost, false)},
         "**ATTRIBUTES\n+ a: (continuous)\n- b: (integer)\ndecision: a\n\n**PREFERENCES\na: none\nb: cost\n\n"},
    };
    // Neither case marks any attribute as a decision, and both expect the decision line to name
    // the first attribute.
    for (const Case& c : cases) {
        TempDir dir;
        std::FILE* out = std::fopen((dir / "h.isf").c_str(), "w");
        // An empty value list is written as '[]', and an Unset preference as 'none'.
        EXPECT_TRUE(writeIsfHeader(out, c.attributes)) << c.what;
        std::fclose(out);
        EXPECT_EQ(test::readFile(dir / "h.isf"), c.header) << c.what;
    }

    // The decision line names the last attribute that is decision and active.
    std::vector<Attribute> a = sampleAttributes();
    a[0].decision = true;  // active decision, but not the last one
    a[2].decision = true;  // inactive: never named
    TempDir dir;
    std::FILE* out = std::fopen((dir / "h.isf").c_str(), "w");
    ASSERT_TRUE(writeIsfHeader(out, a));
    std::fclose(out);
    // Searching with the surrounding newlines requires 'decision: class' to be a whole line
    // followed by the empty line that ends the section.
    EXPECT_NE(test::readFile(dir / "h.isf").find("\ndecision: class\n\n"), std::string::npos);
    // With class inactive, size is the only active decision attribute left, so it is the one
    // named.
    a[3].active = false;
    out = std::fopen((dir / "h.isf").c_str(), "w");
    ASSERT_TRUE(writeIsfHeader(out, a));
    std::fclose(out);
    EXPECT_NE(test::readFile(dir / "h.isf").find("\ndecision: size\n\n"), std::string::npos);
}

// Every writer returns false when its stream refuses the write.
TEST(IsfWriter, ReportsWritesThatFail) {
    TempDir dir;
    // The file exists but is opened for reading only, so any write to it fails.
    test::writeFile(dir / "ro.isf", "");
    std::FILE* readOnly = std::fopen((dir / "ro.isf").c_str(), "r");
    ASSERT_NE(readOnly, nullptr);
    EXPECT_FALSE(writeIsfHeader(readOnly, sampleAttributes()));
    EXPECT_FALSE(writeIsfEnd(readOnly));
    std::FILE* ok = std::fopen((dir / "ok.isf").c_str(), "w");
    // Fold 0 equals key 0, so the example goes to the read-only testing stream, and the call
    // returns false even though the learning stream works.
    EXPECT_FALSE(writeIsfFoldExamples(ok, readOnly, {example({{1, 1}, {1, 0}, {0, 0}, {0, 0}})}, sampleAttributes(),
                                      {0}, 0));
    // Fewer fold numbers than examples: nothing is written.
    EXPECT_FALSE(writeIsfFoldExamples(ok, ok, {example({{1, 1}, {1, 0}, {0, 0}, {0, 0}})}, sampleAttributes(), {}, 0));
    std::fclose(readOnly);
    std::fclose(ok);

    // /dev/full opens for writing, but every write that reaches it fails for lack of space. Where
    // it does not exist, the rest of the test is skipped.
    if (!std::filesystem::exists("/dev/full")) return;
    // A full disk shows up at the latest when the end marker flushes the file.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // The header may sit in the stdio buffer and report success. Only the pair is checked, since
    // the failure may first appear when the end marker flushes.
    bool header = writeIsfHeader(full, sampleAttributes());
    bool end = writeIsfEnd(full);
    EXPECT_FALSE(header && end);
    std::fclose(full);
}

// Both examples are in fold 0 with key 0, so the testing file holds both and must satisfy the
// strict reader.
TEST(IsfWriter, FoldFilesReadBackWithTheStreamReader) {
    std::vector<Example> examples = {example({{3, 3}, {2.5, 0}, {0, 0}, {1, 1}}),
                                     example({{-1, -1}, {0.125, 0}, {1, 1}, {0, 0}})};
    FoldFiles f = writeFold(sampleAttributes(), examples, {0, 0}, 0);
    TempDir dir;
    std::string path = dir.write("t.isf", f.testing).string();
    TableHeader h;
    ExampleList list;
    // A reader returns an empty optional on success, so ASSERT_FALSE means no error.
    ASSERT_FALSE(readTableHeader(path, StreamVariant::Strict, h));
    ASSERT_FALSE(readExampleList(path, StreamVariant::Strict, h, list));
    ASSERT_EQ(list.examples.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(list.examples[k].values[i].number, examples[k].values[i].number);
    EXPECT_EQ(h.decisionAttribute()->name, "class");
    // The '-' mark written for colour reads back as an inactive attribute.
    EXPECT_FALSE(h.attributes[2].active);
}

}  // namespace
}  // namespace tessel
