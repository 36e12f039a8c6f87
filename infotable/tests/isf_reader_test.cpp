/*
 * Tests the validating ISF reader by writing each table to a temporary file and reading it with an
 * IsfReader of the chosen text variant (plain or wrapped). Each test then inspects the recorded
 * errors and the table taken out of the reader. The tests cover every error code a check raises,
 * with its line number and its catalogue texts, and the lexical rules for stray characters,
 * overlong tokens and number-like words. They also cover how cells are converted by their longest
 * decimal prefix, the liberal spellings the format accepts, the real tables of the shared data
 * folder when present, and a random mangling run. The expected texts are spelled out here,
 * independently of the reader, so any change to the reader's wording fails a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "infotable/cmdline_parser/isf_catalogue.h"
#include "infotable/cmdline_parser/isf_reader.h"
#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

using test::TempDir;

// Runs of blanks that the wrapped variant inserts where it cuts a long constant piece of text. The
// wrapped expectations splice them in at the cut points.
const std::string kBlanks33(33, ' ');
const std::string kBlanks37(37, ' ');

// The small table of the worked example.
const char* const kWorkedExample = test::kSmallTableIsf;

// Everything one read leaves behind: whether it succeeded, every error in the order recorded, and
// the table moved out of the reader (expected to be empty after a failure).
struct ReadResult {
    bool ok = false;
    std::vector<IsfError> errors;
    InformationTable table;
};

// The directory lives only for this call. takeTable moves the table out before the reader and the
// file go away, so the result depends on neither.
ReadResult readText(const std::string& content, IsfTextVariant variant = IsfTextVariant::Plain) {
    TempDir dir;
    const auto file = dir.write("table.isf", content);
    IsfReader reader(variant);
    ReadResult r;
    r.ok = reader.read(file.string());
    r.errors = reader.errors();
    r.table = reader.takeTable();
    return r;
}

// Keeps the recording order, so a comparison also checks which error came first.
std::vector<int> codesOf(const std::vector<IsfError>& errors) {
    std::vector<int> codes;
    for (const IsfError& e : errors) codes.push_back(e.code);
    return codes;
}

// The single-blank texts of the catalogue, written out here independently of the reader; "X"
// marks where the name or value in question goes.
const std::map<int, std::pair<std::string, std::string>>& plainTexts() {
    // Keyed by error code, each entry holds the description, then the reason, as the plain variant
    // spells them with single blanks. Codes no check in errorCases raises, such as 1201 or 1236,
    // have no entry here; KeepsTheEntriesNoCheckRaises asks the catalogue for those directly.
    static const std::map<int, std::pair<std::string, std::string>> texts{
        {1100, {"Unable to open selected file.",
                "Please check whether selected file exists or test your disk with Scandisk or similar tool."}},
        {1200, {"Expected following string '**ATTRIBUTES'.",
                "Please check this line for capital letters or two '*' characters"}},
        {1202, {"Expected new line character.",
                "Please check this line for any redundant characters or check whether comment begins properly."}},
        {1203, {"Expected following string '**PREFERENCES'.",
                "Please check this line for capital letters or two '*' characters"}},
        {1204, {"Expected following string '**EXAMPLES'.",
                "Please check this line for capital letters or two '*' characters"}},
        {1205, {"Expected following string '**END'.",
                "Please check this line for capital letters or two '*' characters"}},
        {1206, {"Attribute name: X already exist.", "Please check this line for type errors."}},
        {1207, {"An opening parenthesis expected.",
                "Please notice that the attribute type declaration begins with '(' or '[' character."}},
        {1208, {"A closing parenthesis expected.",
                "Please notice that the attribute type declaration ends with ')' or ']' character."}},
        {1209, {"A type declaration: 'integer' or 'continuous' expected.",
                "Please check this line for correct parenthesis ('(') or for typing errors."}},
        {1210, {"A following character: ':' expected.", "Please check this line for wrong ';' character."}},
        {1211, {"Expected attribute name.", "Please check the beginning of this line for correct attribute name."}},
        {1213, {"Expected qualitative value.",
                "Please notice that qualitative values must be discret. Please check this line for any unexpected "
                "characters."}},
        {1214, {"Expected preference direction declaration.",
                "Please notice that only following strings are allowed: 'cost', 'gain', 'none'."}},
        {1216, {"Attribute name: X does not exist.",
                "Given attribute name not exist in attributes declaration section. Please refer to the previous "
                "section."}},
        {1217, {"This value: X is not allowed.",
                "Given qualitative value is not allowed for this attribute. Please refer to the attributes "
                "declaration section."}},
        {1219, {"This value: X is inconsistent with attribute declaration.",
                "Please remember that values in examples section must be of the same order as an attributes "
                "declarations."}},
        {1222, {"An undefined value found.",
                "This version is not supporting undefined values. Current example will be inactive."}},
        {1223, {"To many values found.",
                "System has found more values than declared attributes. Please check this line especially for '.' "
                "separators in decimal fraction for continuous values."}},
        {1224, {"Not enough values found.",
                "System expected the same number of values as number of declared attributes"}},
        {1225, {"Not enough attributes found.", "System has found less than two attribute declarations."}},
        {1226, {"Not enough active attributes found.", "System has found less than two active attributes."}},
        {1227, {"Not enough examples found.", "System has found less than two examples."}},
        {1228, {"Not enough acitve examples found.", "System has found less than two active examples."}},
        {1229, {"Not all preferences set.",
                "Not for all declared attributes preference direction is given. Please check preferences section."}},
        {1230, {"A value expected.", "System has expected value (any type) in examples section."}},
        {1231, {"Expected '+' or '-' characters or decision attribute declaration.",
                "Please notice that all lines in attributes section must begin with '+' or '-' character or with "
                "'decision' keyword."}},
        {1232, {"There is no decision attribute declaration.",
                "System has not found any decision attribute declaration."}},
        {1233, {"There is no active decision attribute declaration.",
                "System has not found any active decision attribute."}},
        {1234, {"Too many active decision attributes.",
                "System has found more than one active decision attribute. Please select only one."}},
        {1235, {"Non-qualitative decision attribute found.",
                "System has found decision attribute with incorrect type declaration. Please change type of this "
                "attribute to qualitative (through direct enumeration of possible values)."}},
        {1237, {"Incorrect preference for decision attribute.",
                "System has found decision attribute with incorrect preference declaration. Please change "
                "preference of this attribute to gain."}},
        {1238, {"Decision attribute has only one value.",
                "System has found declaration of decision attribute with only one possible value. Please remember "
                "that at least two values are needed."}},
        {1239, {"Not enough decision classes.",
                "System has found that all examples belong to the same decision class. In that case the "
                "calculations are unnecessary."}},
        {1300, {"An unexpected character found.",
                "System is unable to continue with lexical analyzsis. Please check this line for any prohibited "
                "characters."}},
    };
    return texts;
}

// One file that must fail. code and line are those of the last error recorded, and x is the word
// that replaces the lone X of the catalogue description (empty when the description quotes
// nothing).
struct ErrorCase {
    const char* what;
    std::string content;
    int code;   // the last error recorded (the first one a caller prints)
    int line;
    const char* x = "";  // the name or value the description quotes
};

// A whole table from its three sections (each given as complete lines).
std::string table(const std::string& attributes, const std::string& preferences, const std::string& examples) {
    return "**ATTRIBUTES\n" + attributes + "**PREFERENCES\n" + preferences + "**EXAMPLES\n" + examples + "**END\n";
}

// Every error that a check of the reader can raise, with where it is raised. Checks of the
// storing pass are only reached by files that get through the counting pass, hence whole tables.
std::vector<ErrorCase> errorCases() {
    // A minimal table that passes every check: an integer attribute and a two-valued decision,
    // both gain, and two examples of different classes. Each case below changes just one thing in
    // it.
    const std::string attrs = "+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n";  // lines 2-4
    const std::string prefs = "A1: gain\nCLASS: gain\n";                                      // lines 6-7
    const std::string examples = "1 BAD\n2 GOOD\n";                                           // lines 9-10
    // The same table with A1 continuous, for the cases about real numbers.
    const std::string contAttrs = "+ A1: (continuous)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n";
    // Everything up to the **EXAMPLES keyword, for the cases that break the examples part or what
    // comes after it.
    const std::string head = "**ATTRIBUTES\n" + attrs + "**PREFERENCES\n" + prefs;
    // Checks over a whole section report the line of the keyword where that section ends. "one
    // example" reports 10, the **END line, and "one attribute line" reports 4, the **PREFERENCES
    // line. Quoted words appear upper-cased ("medium" as MEDIUM, "inf" as INF), while number-like
    // tokens keep their spelling ("2.5", "1e999"). The duplicate-name case also shows that names
    // are compared without regard to case.
    return {
        {"no attributes keyword", "**PREFERENCES\nA1: gain\n", 1200, 1},
        {"colon before the attributes keyword", "Table : grades\n**ATTRIBUTES\n", 1200, 1},
        {"text after the attributes keyword", "**ATTRIBUTES extra\n+ A1: (integer)\n", 1202, 1},
        {"text after a declaration", "**ATTRIBUTES\n+ A1: (integer) extra\n", 1202, 2},
        {"examples section without example", head + "**EXAMPLES\n\n**END\n", 1202, 10},
        {"preferences keyword misspelt", "**ATTRIBUTES\n" + attrs + "**PREFERENCE\nA1: gain\n", 1203, 5},
        {"examples keyword missing", head + "**END\n", 1204, 8},
        {"end keyword missing", head + "**EXAMPLES\n1 BAD\n2 GOOD\n", 1205, 11},
        {"duplicate name in another case",
         table("+ A1: (integer)\n+ a1: (continuous)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", prefs,
               "1 1 BAD\n2 2 GOOD\n"),
         1206, 3, "A1"},
        {"type without brackets", "**ATTRIBUTES\n+ A1: integer\n", 1207, 2},
        {"type not closed", "**ATTRIBUTES\n+ A1: (integer\n", 1208, 2},
        {"value list not closed", "**ATTRIBUTES\n+ A1: [X, Y\n", 1208, 2},
        {"unknown type", "**ATTRIBUTES\n+ A1: (text)\n", 1209, 2},
        {"empty type", "**ATTRIBUTES\n+ A1: ()\n", 1209, 2},
        {"colon missing in a declaration", "**ATTRIBUTES\n+ A1 (integer)\n", 1210, 2},
        {"colon missing in a decision line", "**ATTRIBUTES\n+ A1: (integer)\ndecision A1\n", 1210, 3},
        {"colon missing in a preference line", "**ATTRIBUTES\n" + attrs + "**PREFERENCES\nA1 gain\n", 1210, 6},
        {"name missing", "**ATTRIBUTES\n+ : (integer)\n", 1211, 2},
        {"name missing in a decision line", "**ATTRIBUTES\n+ A1: (integer)\ndecision:\n", 1211, 3},
        {"name with a minus sign", "**ATTRIBUTES\n+ A-1: (integer)\n", 1211, 2},
        {"name with a plus sign", "**ATTRIBUTES\n+ A1: (integer)\n+ +A2: (integer)\n", 1211, 3},
        {"name with an opening parenthesis", "**ATTRIBUTES\n+ A(1): (integer)\n", 1211, 2},
        {"attribute named integer", "**ATTRIBUTES\n+ integer: (integer)\n", 1211, 2},
        {"attribute named real", "**ATTRIBUTES\n+ Real: (integer)\n", 1211, 2},
        {"attribute named float", "**ATTRIBUTES\n+ FLOAT: (integer)\n", 1211, 2},
        {"attribute named continuous", "**ATTRIBUTES\n+ continuous: (integer)\n", 1211, 2},
        {"attribute named decision", "**ATTRIBUTES\n+ decision: (integer)\n", 1211, 2},
        {"attribute named cost, its preference line",
         table("+ cost: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", "cost: cost\nCLASS: gain\n", examples),
         1211, 6},
        {"attribute named none, its preference line",
         table("+ None: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", "none: cost\nCLASS: gain\n", examples),
         1211, 6},
        {"preferences section without lines", table(attrs, "", examples), 1211, 6},
        {"empty value list", "**ATTRIBUTES\n+ A1: []\n", 1213, 2},
        {"decimal number in a value list", "**ATTRIBUTES\n+ A1: [1.5]\n", 1213, 2},
        {"decimal number closing a value list", "**ATTRIBUTES\n+ A1: [1, 1.5]\n", 1208, 2},
        {"unknown preference", "**ATTRIBUTES\n" + attrs + "**PREFERENCES\nA1: up\n", 1214, 6},
        {"decision line before the declaration",
         table("+ A1: (integer)\ndecision: CLASS\n+ CLASS: [BAD, GOOD]\n", prefs, examples), 1216, 3, "CLASS"},
        {"preference of an undeclared attribute", table(attrs, "A2: gain\n" + prefs, examples), 1216, 6, "A2"},
        {"undeclared qualitative value", table(attrs, prefs, "1 BAD\n2 medium\n"), 1217, 10, "MEDIUM"},
        {"real for an integer attribute", table(attrs, prefs, "1 BAD\n2.5 GOOD\n"), 1219, 10, "2.5"},
        {"word for an integer attribute", table(attrs, prefs, "ten BAD\n2 GOOD\n"), 1219, 9, "TEN"},
        {"integer beyond 32 bits", table(attrs, prefs, "1 BAD\n2147483648 GOOD\n"), 1219, 10, "2147483648"},
        {"integer below 32 bits", table(attrs, prefs, "-2147483649 BAD\n2 GOOD\n"), 1219, 9, "-2147483649"},
        {"real for a qualitative attribute", table(attrs, prefs, "1 BAD\n2 1.0\n"), 1219, 10, "1.0"},
        {"word for a continuous attribute", table(contAttrs, prefs, "high BAD\n2 GOOD\n"), 1219, 9, "HIGH"},
        {"inf is no number", table(contAttrs, prefs, "1 BAD\ninf GOOD\n"), 1219, 10, "INF"},
        {"real too large for a double", table(contAttrs, prefs, "1e999 BAD\n2 GOOD\n"), 1219, 9, "1e999"},
        {"one number too many", table(attrs, prefs, "1 BAD\n2 GOOD 3\n"), 1223, 10},
        {"one word too many", table(attrs, prefs, "1 BAD GOOD\n2 GOOD\n"), 1223, 9},
        {"one undefined value too many", table(attrs, prefs, "1 BAD\n2 GOOD ?\n"), 1223, 10},
        {"decimal comma in a continuous table", table(contAttrs, prefs, "1,5 BAD\n2 GOOD\n"), 1223, 9},
        {"one value too few", table(attrs, prefs, "1 BAD\n2\n"), 1224, 10},
        {"one attribute line", table("+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", "CLASS: gain\n", "BAD\nGOOD\n"),
         1225, 4},
        {"one active attribute", table("- A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", prefs, examples),
         1226, 5},
        {"one example", table(attrs, prefs, "1 BAD\n"), 1227, 10},
        {"one active example", table(attrs, prefs, "1 BAD\n? GOOD\n"), 1228, 11},
        {"preference missing", table(attrs, "CLASS: gain\n", examples), 1229, 7},
        {"colon among the values", table(attrs, prefs, "1 BAD\n2: GOOD\n"), 1230, 10},
        {"end of file inside an example", head + "**EXAMPLES\n1 BAD\n2 GOOD", 1230, 10},
        {"qualitative value spelled decision",
         table("+ A1: (integer)\n+ CLASS: [BAD, GOOD, X]\ndecision: CLASS\n", prefs, "1 BAD\n2 decision\n"), 1230,
         10},
        {"declaration without sign", "**ATTRIBUTES\nA1: (integer)\n", 1231, 2},
        {"no decision line", table("+ A1: (integer)\n+ CLASS: [BAD, GOOD]\n", prefs, examples), 1232, 4},
        {"inactive decision attribute",
         table("+ A1: (integer)\n+ A2: (integer)\n- CLASS: [BAD, GOOD]\ndecision: CLASS\n",
               "A1: gain\nA2: gain\nCLASS: gain\n", "1 1 BAD\n2 2 GOOD\n"),
         1233, 6},
        {"two active decision attributes",
         table("+ A1: [X, Y]\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\ndecision: A1\n", prefs, "X BAD\nY GOOD\n"),
         1234, 6},
        {"inactive integer decision attribute",
         table("+ A1: (integer)\n- A2: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\ndecision: A2\n",
               "A1: gain\nA2: gain\nCLASS: gain\n", "1 1 BAD\n2 2 GOOD\n"),
         1235, 7},
        {"decision attribute with cost", table(attrs, "A1: gain\nCLASS: cost\n", examples), 1237, 8},
        {"decision attribute with one value",
         table("+ A1: (integer)\n+ CLASS: [GOOD]\ndecision: CLASS\n", prefs, "1 GOOD\n2 GOOD\n"), 1238, 5},
        {"one class among the active examples", table(attrs, prefs, "1 BAD\n2 BAD\n? GOOD\n"), 1239, 12},
        {"character glued to a name",
         table("+ A1: (integer)\n+ CL<ASS: [BAD, GOOD]\ndecision: CLASS\n", prefs, examples), 1300, 3},
    };
}

// Only the last error is compared, as the one printed first. Its description must equal the
// catalogue text with X replaced by the case's word, its reason the catalogue reason. Every
// failure must leave an empty table, without attributes or examples.
TEST(IsfReaderErrors, EveryCheckReportsItsCodeLineAndTexts) {
    for (const ErrorCase& c : errorCases()) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readText(c.content);
        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.errors.empty());
        const IsfError& e = r.errors.back();
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.line, c.line);
        ASSERT_TRUE(plainTexts().contains(c.code));
        std::string description = plainTexts().at(c.code).first;
        // Only an X standing alone between blanks is a placeholder. The replacement starts one
        // past the found position, so both blanks around it stay.
        if (const auto at = description.find(" X "); at != std::string::npos)
            description.replace(at + 1, 1, c.x);
        EXPECT_EQ(e.description, description);
        EXPECT_EQ(e.reason, plainTexts().at(c.code).second);
        // A failed read leaves no table behind.
        EXPECT_EQ(r.table.attributeCount(), 0);
        EXPECT_EQ(r.table.exampleCount(), 0);
    }
}

TEST(IsfReaderErrors, MissingFileOrFolderIsReportedOnLineOne) {
    TempDir dir;
    for (const auto& path : {dir / "absent.isf", dir.path()}) {
        IsfReader reader;
        EXPECT_FALSE(reader.read(path.string()));
        ASSERT_EQ(reader.errors().size(), 1u);
        EXPECT_EQ(reader.errors()[0].code, 1100);
        EXPECT_EQ(reader.errors()[0].line, 1);
        EXPECT_EQ(reader.errors()[0].description, plainTexts().at(1100).first);
        EXPECT_EQ(reader.errors()[0].reason, plainTexts().at(1100).second);
    }
}

// The wrapped variant cuts a long constant piece near a fixed width and continues it after a run
// of blanks, 33 in most places and 37 in some. A short piece such as "To many values found." stays
// whole. For 1225 the wrapped reason reads "attributes declarations", where the plain text has
// "attribute declarations".
TEST(IsfReaderErrors, WrappedTextsCutLongPiecesWithRunsOfBlanks) {
    const std::string attrs = "+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n";
    const std::string prefs = "A1: gain\nCLASS: gain\n";
    const std::string longName(60, 'N');
    struct Case {
        std::string content;
        int code;
        std::string description;
        std::string reason;
    } cases[] = {
        {"**ATTRIBUTES\nA1: (integer)\n", 1231,
         "Expected '+' or '-' characters or decision attribute" + kBlanks37 + "declaration.",
         "Please notice that all lines in attributes section must" + kBlanks33 +
             "begin with '+' or '-' character or with 'decision'" + kBlanks33 + "keyword."},
        {table(attrs, prefs, "1 BAD 3\n2 GOOD\n"), 1223, "To many values found.",
         "System has found more values than declared attributes." + kBlanks33 +
             "Please check this line especially for '.' separators in" + kBlanks33 +
             "decimal fraction for continuous values."},
        {table("+ CLASS: [BAD, GOOD]\ndecision: CLASS\n", "CLASS: gain\n", "BAD\nGOOD\n"), 1225,
         "Not enough attributes found.", "System has found less than two attributes declarations."},
        {table(attrs, "A1: gain\nCLASS: cost\n", "1 BAD\n2 GOOD\n"), 1237,
         "Incorrect preference for decision attribute.",
         "System has found decision attribute with incorrect" + kBlanks33 +
             "preference declaration. Please change preference of" + kBlanks33 + "this attribute to gain."},
        // A long quoted name does not move the cuts: only the constant pieces are wrapped.
        {table("+ " + longName + ": (integer)\n+ n" + longName.substr(1) + ": (integer)\n+ CLASS: [BAD, GOOD]\n"
               "decision: CLASS\n", "CLASS: gain\n", "1 1 BAD\n2 2 GOOD\n"),
         1206, "Attribute name: " + longName + " already exist.", "Please check this line for type errors."},
        {table(attrs, prefs, "1 BAD\n2 medium\n"), 1217, "This value: MEDIUM is not allowed.",
         "Given qualitative value is not allowed for this" + kBlanks33 +
             "attribute. Please refer to the attributes declaration" + kBlanks33 + "section."},
    };
    // As in the plain cases, only the last error is compared; the read itself must fail with at
    // least one error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const ReadResult r = readText(c.content, IsfTextVariant::Wrapped);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_EQ(r.errors.back().code, c.code);
        EXPECT_EQ(r.errors.back().description, c.description);
        EXPECT_EQ(r.errors.back().reason, c.reason);
    }
}

TEST(IsfCatalogue, KeepsTheEntriesNoCheckRaises) {
    struct Case {
        int code;
        const char* x;
        std::string description;
        std::string reason;
        std::string wrappedDescription;
        std::string wrappedReason;
    } cases[] = {
        {1201, "", "An unexpected character found.", "Please check this line for any unexpected characters.",
         "An unexpected character found.", "Please check this line for any unexpected characters."},
        {1212, "", "Expected following charaters: '+' or '-'.",
         "Please notice that the attribute declaration must begin with '+' or '-' character.",
         "Expected following charaters: '+' or '-'.",
         "Please notice that the attribute declaration must begin" + kBlanks33 + "with '+' or '-' character."},
        {1218, "1E5", "System is unable to convert this value: 1E5 .",
         "Please check this line for any typing errors. Please remember that scientific notification is not allowed.",
         "System is unable to convert this value: 1E5 .",
         "Please check this line for any typing errors. Please" + kBlanks33 +
             "remember that scientific notification is not allowed."},
        {1220, "V", "An unrecognized value: V found.",
         "System is unable to analyze this value. Please check this line for any typing errors.",
         "An unrecognized value: V found.",
         "System is unable to analyze this value. Please check" + kBlanks33 + "this line for any typing errors."},
        {1221, "", "'Decision' keyword is not allowed.",
         "A prohibited keyword found. Please notice this is a new examples file, not examples for rule generating.",
         "'Decision' keyword is not allowed.",
         "A prohibited keyword found. Please notice this is a new" + kBlanks33 +
             "examples file, not examples for rule generating."},
        {1236, "", "Error in decision attribute declaration: name not found.",
         "Please check order of attributes declarations: decision attributes declarations are expected at end of "
         "attributes section.",
         "Error in decision attribute declaration: name not" + kBlanks37 + "found.",
         "Please check order of attributes declarations: decision" + kBlanks33 +
             "attributes declarations are expected at end of" + kBlanks33 + "attributes section."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const IsfError plain = isfCatalogueError(c.code, 4, c.x, IsfTextVariant::Plain);
        EXPECT_EQ(plain.line, 4);
        EXPECT_EQ(plain.description, c.description);
        EXPECT_EQ(plain.reason, c.reason);
        const IsfError wrapped = isfCatalogueError(c.code, 4, c.x, IsfTextVariant::Wrapped);
        EXPECT_EQ(wrapped.description, c.wrappedDescription);
        EXPECT_EQ(wrapped.reason, c.wrappedReason);
    }
}

// formatIsfErrors prints the list from its last entry to its first, each block ending in an empty
// line. The wrapped variant leaves a blank before the line break after the description, the plain
// one does not. An empty list gives empty text.
TEST(IsfReaderErrors, BlocksArePrintedMostRecentFirst) {
    const std::vector<IsfError> errors{
        {1300, 3, "An unexpected character found.", "R1"},
        {1210, 5, "A following character: ':' expected.", "R2"},
    };
    EXPECT_EQ(formatIsfErrors(errors, IsfTextVariant::Wrapped),
              "(Line 5) Description: A following character: ':' expected. \nReason: R2\n\n"
              "(Line 3) Description: An unexpected character found. \nReason: R1\n\n");
    EXPECT_EQ(formatIsfErrors(errors, IsfTextVariant::Plain),
              "(Line 5) Description: A following character: ':' expected.\nReason: R2\n\n"
              "(Line 3) Description: An unexpected character found.\nReason: R1\n\n");
    EXPECT_EQ(formatIsfErrors({}, IsfTextVariant::Plain), "");
}

TEST(IsfReaderLexical, UnexpectedCharacterAndSyntaxErrorAreBothListed) {
    // The character error of line 3 is found while scanning; the parse goes on to the syntax
    // error of line 6, which is recorded last and so printed first.
    const ReadResult r = readText(
        "**ATTRIBUTES\n+ A1: (integer)\n+ CL>ASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\nA1 gain\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(codesOf(r.errors), (std::vector<int>{1300, 1210}));
    EXPECT_EQ(r.errors[0].line, 3);
    EXPECT_EQ(r.errors[1].line, 6);
    const std::string text = formatIsfErrors(r.errors, IsfTextVariant::Plain);
    EXPECT_LT(text.find("(Line 6)"), text.find("(Line 3)"));
}

// A stray character is an error only when glued to a word. Alone between blanks it is skipped, and
// inside a comment it is never looked at. Each offending byte counts once, which is why a two-byte
// sequence inside one word gives two errors on the same line.
TEST(IsfReaderLexical, StrayCharactersOnlyCountInsideWordsAndOutsideComments) {
    const std::string head = "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n"
                             "**PREFERENCES\nA1: gain\nCLASS: gain\n**EXAMPLES\n";
    struct Case {
        const char* what;
        std::string examples;
        std::vector<int> codes;  // empty: the read succeeds without a message
        // The line expected for the last error recorded.
        int line = 0;
    } cases[] = {
        {"lone character between blanks", "1 < BAD\n2 GOOD\n**END\n", {}},
        {"character glued to a value", "1 BA<D\n2 GOOD\n**END\n", {1300}, 9},
        {"character glued inside a comment", "1 BAD # a<b \\ > \n2 GOOD\n**END\n", {}},
        {"control character inside a word", "1 BAD\n2 GO\x01OD\n**END\n", {1300}, 10},
        {"accented letter inside a word", "1 BAD\n2 GO\xc3\xa9OD\n**END\n", {1300, 1300}, 10},
        {"two stray characters on two lines", "1 B<AD\n2 G>OOD\n**END\n", {1300, 1300}, 10},
        {"question mark glued to a value", "1 BAD\n2 GOOD?\n**END\n", {1300}, 10},
        {"question mark glued to a number", "1? BAD\n2 GOOD\n**END\n", {1300}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readText(head + c.examples);
        // The read succeeds exactly when no error is expected, and then it leaves no message at
        // all.
        EXPECT_EQ(r.ok, c.codes.empty());
        EXPECT_EQ(codesOf(r.errors), c.codes);
        if (!c.codes.empty()) {
            EXPECT_EQ(r.errors.back().line, c.line);
        }
    }
}

// A token longer than 1023 characters gives a single 1300, however far past the limit it runs,
// instead of one error per surplus character.
TEST(IsfReaderLexical, OverlongTokenIsRejectedOnce) {
    const std::string longName(5000, 'n');
    const std::string head = "**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n"
                             "**PREFERENCES\nA1: gain\nCLASS: gain\n**EXAMPLES\n";
    // A name in a declaration: one error at its line, and the read fails.
    ReadResult r = readText("**ATTRIBUTES\n+ A1: (integer)\n+ " + longName + ": [BAD, GOOD]\n");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_EQ(r.errors.front().code, 1300);
    EXPECT_EQ(r.errors.front().line, 3);
    // Exactly one 1300 among the errors, even though the name runs 5000 characters.
    EXPECT_EQ(std::count_if(r.errors.begin(), r.errors.end(), [](const IsfError& e) { return e.code == 1300; }), 1);

    // A value in an otherwise valid table: exactly one error, and no table.
    r = readText(head + "1 BAD\n2 " + longName + "\n**END\n");
    EXPECT_FALSE(r.ok);
    // The examples part is otherwise valid, so the overlong token is the only error.
    EXPECT_EQ(codesOf(r.errors), std::vector<int>{1300});
    EXPECT_EQ(r.errors[0].line, 10);

    // 1023 characters still fit.
    const std::string fits(1023, 'V');
    // 1023 characters fit both as a declared value and as an example cell matching it, and the
    // value is kept whole.
    r = readText("**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, " + fits + "]\ndecision: CLASS\n"
                 "**PREFERENCES\nA1: gain\nCLASS: gain\n**EXAMPLES\n1 BAD\n2 " + fits + "\n**END\n");
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.table.attributeCount(), 2);
    EXPECT_EQ(r.table.attributes[1].values[1], fits);
    // One more does not.
    r = readText(head + "1 BAD\n2 " + std::string(1024, 'V') + "\n**END\n");
    EXPECT_EQ(codesOf(r.errors), std::vector<int>{1300});
}

TEST(IsfReaderLexical, PendingNumbersOutsideDeclarationsAndExamplesEndTheFile) {
    // A number-like word where no number can stand stays pending: every separator after it is an
    // unexpected character and the rest of the file is swallowed; the read ends cleanly.
    ReadResult r = readText("Version 2\n**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\n");
    EXPECT_FALSE(r.ok);
    ASSERT_GE(r.errors.size(), 2u);
    // The keyword search fails last, so 1200 is the final error and every one before it is a 1300
    // for a separator after the pending "2".
    EXPECT_EQ(r.errors.back().code, 1200);
    for (size_t i = 0; i + 1 < r.errors.size(); ++i) EXPECT_EQ(r.errors[i].code, 1300);

    // An attribute name beginning with a digit is declared, but its preference line cannot be read.
    r = readText("**ATTRIBUTES\n+ 1st: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                 "1st: gain\nCLASS: gain\n**EXAMPLES\n1 BAD\n2 GOOD\n**END\n");
    EXPECT_FALSE(r.ok);
    ASSERT_GE(r.errors.size(), 2u);
    EXPECT_EQ(r.errors.back().code, 1211);
    EXPECT_EQ(r.errors.back().line, 6);
    EXPECT_EQ(r.errors.front().code, 1300);
    EXPECT_EQ(r.errors.front().line, 6);

    // A comment right after such a number hides the characters up to the line break.
    r = readText("**ATTRIBUTES\n+ A1: (integer)\n+ CLASS: [BAD, GOOD]\ndecision: CLASS\n**PREFERENCES\n"
                 "7#: , x\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(codesOf(r.errors), (std::vector<int>{1300, 1211}));  // only the line break counts
}

// The shared small table has A1 as an integer with gain and CLASS [BAD, GOOD] as decision, and
// three examples. For the integer, code and number both hold the value. For the qualitative
// decision, both hold the index of the value in its list, and classOf returns that index.
TEST(IsfReader, ReadsTheWorkedExample) {
    const ReadResult r = readText(kWorkedExample);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.errors.empty());
    const InformationTable& t = r.table;
    ASSERT_EQ(t.attributeCount(), 2);
    const Attribute& a1 = t.attributes[0];
    EXPECT_EQ(a1.name, "A1");
    EXPECT_EQ(a1.kind, AttributeKind::Integer);
    EXPECT_TRUE(a1.active);
    EXPECT_FALSE(a1.decision);
    EXPECT_EQ(a1.position, 0);
    EXPECT_EQ(a1.preference, Preference::Gain);
    EXPECT_TRUE(a1.values.empty());
    const Attribute& cls = t.attributes[1];
    EXPECT_EQ(cls.name, "CLASS");
    EXPECT_EQ(cls.kind, AttributeKind::Qualitative);
    EXPECT_TRUE(cls.decision);
    EXPECT_EQ(cls.position, 1);
    EXPECT_EQ(cls.values, (std::vector<std::string>{"BAD", "GOOD"}));
    EXPECT_EQ(t.decisionAttribute(), &cls);
    EXPECT_EQ(t.classCount(), 2);

    ASSERT_EQ(t.exampleCount(), 3);
    EXPECT_EQ(t.activeExampleCount(), 3);
    // Each row gives A1's value, then CLASS's index (BAD 0, GOOD 1).
    const int expected[3][2] = {{1, 0}, {2, 1}, {2, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Example& e = t.examples[static_cast<size_t>(i)];
        EXPECT_EQ(e.position, i);
        EXPECT_TRUE(e.active);
        ASSERT_EQ(e.values.size(), 2u);
        EXPECT_EQ(e.values[0].code, expected[i][0]);
        EXPECT_EQ(e.values[0].number, expected[i][0]);
        EXPECT_EQ(e.values[1].code, expected[i][1]);
        EXPECT_EQ(e.values[1].number, expected[i][1]);
        EXPECT_EQ(t.classOf(e), expected[i][1]);
    }
}

TEST(IsfReader, AcceptsTheLiberalSpellingsOfTheFormat) {
    // Mixed-case keywords, names referred to in another case, comments, blank lines, commas,
    // tabs, Windows line breaks, a lone stray character and text around the table.
    const std::string text =
        "Grades of students\r\n"
        "\r\n"
        "**attributes ! declarations\r\n"
        "+ Age: (Integer)\r\n"
        "\r\n"
        "- Note:(REAL)   # kept but not analysed\r\n"
        "+ Mark: (float)\r\n"
        "| a comment line\r\n"
        "+ Grade:[bad,medium , good]\r\n"
        "Decision : grade\r\n"
        "**Preferences\r\n"
        "AGE: Cost\r\n"
        "note: none\r\n"
        "mark: GAIN\r\n"
        "mark: gain\r\n"
        "grade: gain\r\n"
        "**examples\r\n"
        "20, 1.5, 3 bad # first\r\n"
        "\r\n"
        "21,\t?  ,2.5e1, Good\r\n"
        "22 -0.25 < 1e-2 medium\r\n"
        "**End\r\n"
        "whatever follows: ( [ < is not read\r\n";
    const ReadResult r = readText(text);
    ASSERT_TRUE(r.ok) << formatIsfErrors(r.errors, IsfTextVariant::Plain);
    const InformationTable& t = r.table;
    ASSERT_EQ(t.attributeCount(), 4);
    // Names are stored upper-cased, so "AGE" and "grade" find Age and Grade. (Integer) reads as
    // integer, and (REAL) and (float) both read as continuous.
    EXPECT_EQ(t.attributes[0].name, "AGE");
    EXPECT_EQ(t.attributes[0].preference, Preference::Cost);
    EXPECT_EQ(t.attributes[1].name, "NOTE");
    EXPECT_FALSE(t.attributes[1].active);
    EXPECT_EQ(t.attributes[1].kind, AttributeKind::Continuous);
    EXPECT_EQ(t.attributes[1].preference, Preference::NoPreference);
    EXPECT_EQ(t.attributes[2].kind, AttributeKind::Continuous);
    // The qualitative values are upper-cased and keep their declared order, with the blanks around
    // commas dropped.
    EXPECT_EQ(t.attributes[3].values, (std::vector<std::string>{"BAD", "MEDIUM", "GOOD"}));
    EXPECT_TRUE(t.attributes[3].decision);
    // NOTE is declared with "-", so three of the four attributes are active.
    EXPECT_EQ(t.activeAttributeCount(), 3);

    // Commas, tabs and blanks all separate values. The lone "<" between blanks in the third
    // example is skipped, and a comment ends an example line.
    ASSERT_EQ(t.exampleCount(), 3);
    // The "?" of the second example makes it inactive, so two of the three examples are active.
    EXPECT_EQ(t.activeExampleCount(), 2);
    EXPECT_EQ(t.examples[0].values[1].number, 1.5);
    EXPECT_EQ(t.examples[0].values[2].number, 3.0);
    // "2.5e1" is read with its exponent as 25.
    EXPECT_EQ(t.examples[1].values[2].number, 25.0);
    EXPECT_EQ(t.examples[1].values[3].code, 2);
    EXPECT_EQ(t.examples[2].values[1].number, -0.25);
    EXPECT_EQ(t.examples[2].values[2].number, 0.01);
    // "medium" is the second declared value, so its code is 1; "Good" has code 2 in the second
    // example.
    EXPECT_EQ(t.examples[2].values[3].code, 1);

    // The undefined value of an inactive attribute still makes its example inactive.
    const Example& e = t.examples[1];
    EXPECT_FALSE(e.active);
    EXPECT_EQ(e.position, 1);
    EXPECT_EQ(e.values[1].number, kUndefinedNumber);
    EXPECT_EQ(e.values[1].code, 0);
    // Its warning is kept in the list, but the read succeeds.
    EXPECT_EQ(codesOf(r.errors), std::vector<int>{1222});
    // On line 20 of the file, but the line break that ended the skipped text of line 1 was
    // dropped with its last word, so it is not counted.
    EXPECT_EQ(r.errors[0].line, 19);
}

// Each cell is converted by its longest decimal prefix. An integer takes a sign and digits within
// 32 bits; a real takes a fraction and an exponent too, but no inf, nan or hexadecimal form. So
// "12abc" reads 12 and "1e3x" reads 1000. "+inf", "-nan" and a bare "-" read 0, and "0x1A" reads 0
// from its leading digit. "1e-400" lies below a double's range and reads 0.
TEST(IsfReader, ConvertsTheLongestDecimalPrefix) {
    const std::string head = "**ATTRIBUTES\n+ I: (integer)\n+ C: (continuous)\n+ CLASS: [0, 1]\ndecision: CLASS\n"
                             "**PREFERENCES\nI: gain\nC: gain\nCLASS: gain\n**EXAMPLES\n";
    const ReadResult r = readText(head +
                                  "12abc 1e3x 0\n"
                                  "-2147483648 +inf 1\n"
                                  "+7 0x1A 0\n"
                                  "2147483647 -.5e-1 1\n"
                                  "- -nan 0\n"
                                  "007 1e-400 1\n"
                                  "**END\n");
    ASSERT_TRUE(r.ok) << formatIsfErrors(r.errors, IsfTextVariant::Plain);
    const InformationTable& t = r.table;
    ASSERT_EQ(t.exampleCount(), 6);
    // The 32-bit bounds are accepted exactly, and "007" reads 7.
    const int ints[] = {12, -2147483648, 7, 2147483647, 0, 7};
    // Number-like tokens: whatever follows the longest decimal prefix is ignored.
    const double reals[] = {1000.0, 0.0, 0.0, -0.05, 0.0, 0.0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.examples[static_cast<size_t>(i)].values[0].code, ints[i]);
        EXPECT_EQ(t.examples[static_cast<size_t>(i)].values[0].number, ints[i]);
        EXPECT_EQ(t.examples[static_cast<size_t>(i)].values[1].number, reals[i]);
    }
    EXPECT_EQ(t.examples[1].values[2].code, 1);  // the integer token "1" found as a declared value
}

// Reads the real tables of the shared data folder. The test is skipped when there is no folder,
// and any table file that is absent is passed over. The expected example, undefined and class
// counts are those of each table, and the only messages allowed are 1222 warnings.
TEST(IsfReaderData, ReadsEveryRealTable) {
    const std::filesystem::path data = test::sharedData();
    if (data.empty()) GTEST_SKIP() << "real tables absent";
    struct Case {
        const char* name;
        int examples;
        int withUndefined;
        int classes;
    } cases[] = {
        {"windsor", 546, 0, 4},
        {"windsor-mv", 546, 172, 4},
        {"ERA-imposed", 1000, 0, 9},
        {"ERA", 1000, 0, 9},
        {"bank2-10-train-0", 75, 0, 10},
        {"prioritisation1", 579, 0, 5},
        {"prioritisation-2019-02-27", 50, 0, 5},
        {"prioritisation-2604v1", 6853, 0, 5},
        {"monuments", 113, 0, 2},
        {"students", 3000, 183, 3},
        {"bank-churn-4000", 4000, 0, 2},
        {"bank-churn-10000", 10000, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = data / (std::string(c.name) + ".isf");
        if (!std::filesystem::exists(file)) continue;
        IsfReader reader(IsfTextVariant::Wrapped);
        ASSERT_TRUE(reader.read(file.string())) << formatIsfErrors(reader.errors(), IsfTextVariant::Wrapped);
        const InformationTable& t = reader.table();
        EXPECT_EQ(t.exampleCount(), c.examples);
        // Every example with an undefined value is inactive, so active examples are the total less
        // those.
        EXPECT_EQ(t.activeExampleCount(), c.examples - c.withUndefined);
        EXPECT_EQ(t.classCount(), c.classes);
        for (const IsfError& e : reader.errors()) EXPECT_EQ(e.code, 1222);
        // Every example holds one value per attribute, inactive ones included.
        for (const Example& e : t.examples) ASSERT_EQ(e.values.size(), static_cast<size_t>(t.attributeCount()));
    }
}

// Every table the reader accepts keeps the invariants its consumers rely on, whatever the input.
void expectSoundTable(const InformationTable& t) {
    // The reader refuses tables with fewer than two attributes, so these properties must hold for
    // any table it returns.
    ASSERT_GE(t.attributeCount(), 2);
    EXPECT_GE(t.activeAttributeCount(), 2);
    ASSERT_NE(t.decisionAttribute(), nullptr);
    int activeDecisions = 0;
    for (const Attribute& a : t.attributes) {
        EXPECT_NE(a.preference, Preference::Unset);
        EXPECT_NE(a.kind, AttributeKind::Unknown);
        if (a.decision) {
            EXPECT_EQ(a.kind, AttributeKind::Qualitative);
            EXPECT_GE(a.valueCount(), 2);
            EXPECT_EQ(a.preference, Preference::Gain);
            if (a.active) ++activeDecisions;
        }
    }
    // Exactly one decision attribute may be active, however many are declared.
    EXPECT_EQ(activeDecisions, 1);
    EXPECT_GE(t.activeExampleCount(), 2);
    for (const Example& e : t.examples) {
        ASSERT_EQ(e.values.size(), static_cast<size_t>(t.attributeCount()));
        for (const Attribute& a : t.attributes) {
            // Values are indexed by attribute position, so each attribute's position must equal
            // its index in the list.
            const ExampleValue& v = e.values[static_cast<size_t>(a.position)];
            // A cell holding kUndefinedNumber is undefined, and only an inactive example may hold
            // one. A defined qualitative cell must have a code within the declared value list.
            if (v.number == kUndefinedNumber) {
                EXPECT_FALSE(e.active);
            } else if (a.kind == AttributeKind::Qualitative) {
                EXPECT_GE(v.code, 0);
                EXPECT_LT(v.code, a.valueCount());
            }
        }
    }
}

// Makes 2000 rounds of one to four random insertions, deletions or replacements on a valid
// four-attribute table. The characters come from the format's own syntax, plus a control byte and
// a high byte, and the text variant alternates by round. An accepted table must pass
// expectSoundTable and carry only 1222 warnings. A refused one must hold at least one error, each
// with a description, and no examples.
TEST(IsfReaderRobustness, MangledTablesEndCleanly) {
    const std::string base =
        "**ATTRIBUTES\n+ A1: (integer)\n- N: (continuous)\n+ Q: [x, y, 1]\n+ CLASS: [BAD, GOOD]\n"
        "decision: CLASS\n**PREFERENCES\nA1: gain\nN: none\nQ: cost\nCLASS: gain\n**EXAMPLES\n"
        "1 0.5 x BAD\n2 1e2 y GOOD # note\n3 ? 1 BAD\n**END\n";
    const std::string alphabet = "\n\n\r +-:()[]?!#|,.<\\*1e9xAZ\t\x01\xff";
    // A fixed seed makes every run mangle the same texts, so a failing round can be reproduced.
    std::mt19937 random(20001);
    TempDir dir;
    const auto file = dir / "mangled.isf";
    int accepted = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = base;
        // From one to four edits per round.
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < edits; ++k) {
            // at may equal the text size, so an insertion can land at the very end. Deletion and
            // replacement only act when at points inside the text.
            const size_t at = random() % (text.size() + 1);
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 3) {
            case 0: text.insert(at, 1, c); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = c; break;
            }
        }
        test::writeFile(file, text);
        IsfReader reader(round % 2 ? IsfTextVariant::Wrapped : IsfTextVariant::Plain);
        if (reader.read(file.string())) {
            ++accepted;
            SCOPED_TRACE(text);
            expectSoundTable(reader.table());
            for (const IsfError& e : reader.errors()) EXPECT_EQ(e.code, 1222);
        } else {
            ASSERT_FALSE(reader.errors().empty()) << text;
            EXPECT_EQ(reader.table().exampleCount(), 0);
            for (const IsfError& e : reader.errors()) EXPECT_FALSE(e.description.empty()) << e.code;
        }
    }
    // More than 50 of the 2000 rounds must be accepted, so the soundness checks on accepted tables
    // actually run.
    EXPECT_GT(accepted, 50);  // the mangling leaves many tables readable
}

}  // namespace
}  // namespace tessel
