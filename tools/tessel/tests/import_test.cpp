/*
 * Tests the tessel import command end to end by running the built program in a temporary folder
 * and checking its exit code, its standard output summary, its standard error message and the ISF
 * table it writes. importIn puts "import" before the given arguments. importFile writes the input
 * file, then calls importIn with "-o t.isf". expectApproxReads runs approx on a written table to
 * confirm the table is accepted, not just textually right. Table-driven cases cover good
 * conversions, rejected inputs, class ordering and renaming, missing-value notes and file errors.
 * A round-trip test exports the example tables to CSV with exportCsv, imports them back and
 * compares them, and the last test calls import::isfName directly.
 */
#include <gtest/gtest.h>

#include <charconv>

#include "infotable/cmdline_parser/isf_reader.h"
#include "testsupport/testsupport.h"
#include "tools/tessel/import.h"

namespace tessel {
namespace {

using test::TempDir;

// Exit code and captured streams of one import run, copied out of test::RunResult so the cases
// read three plain fields.
struct ImportRun {
    int code;
    std::string out, err;
};

// The lambda builds the full argument list with "import" first, so callers pass only the command's
// own arguments; the run's working folder is dir, so relative names resolve inside it.
ImportRun importIn(const TempDir& dir, std::vector<std::string> args) {
    test::RunResult r = test::run(test::program("tessel"), [&] {
        std::vector<std::string> a{"import"};
        a.insert(a.end(), args.begin(), args.end());
        return a;
    }(), dir.path());
    return {r.exitCode, r.out, r.err};
}

// Writes the input file into the folder and imports it as t.isf with the options.
ImportRun importFile(const TempDir& dir, const char* file, const char* content, const std::vector<std::string>& options) {
    dir.write(file, content);
    // The output name is always t.isf and comes before the case's options, which are appended
    // after it in their given order.
    std::vector<std::string> args{file, "-o", "t.isf"};
    args.insert(args.end(), options.begin(), options.end());
    return importIn(dir, args);
}

// approx must accept what the import wrote.
void expectApproxReads(const TempDir& dir, const std::string& isf) {
    // approx runs in dir on the bare table name; success means exit code 0 and a new .apx file
    // beside the table, and a failure prints the table for diagnosis.
    test::RunResult r = test::run(test::program("approx"), {isf}, dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err << test::readFile(dir / isf);
    // The .apx name drops the last three characters of isf and appends "apx", so isf must end in
    // "isf": "t.isf" gives "t.apx".
    EXPECT_TRUE(std::filesystem::exists(dir / (isf.substr(0, isf.size() - 3) + "apx")));
}

// One successful conversion: input file name and content, import options, the exact table text
// expected, and a phrase the summary on standard output must contain.
struct GoodCase {
    const char* name;
    const char* file;
    const char* content;
    std::vector<std::string> options;
    const char* expectedIsf;       // the whole file, after the first comment line
    const char* expectedInSummary;
};

TEST(Import, ConvertsCsvAndArffIntoTablesThatApproxReads) {
    const GoodCase cases[] = {
        {"quoted fields with commas and line breaks, guessed kinds", "a.csv",
         "name,\"price, EUR\",rooms,class\n"
         "\"flat, small\",12.5,2,low\n"
         "\"house\nwith garden\",30,5,high\n"
         "cottage,\"18\",3,low\n",
         {"--plain", "name", "--cost", "price, EUR"},
         "**ATTRIBUTES\n"
         "+ NAME: [FLAT__SMALL, HOUSE_WITH_GARDEN, COTTAGE]\n"
         "+ PRICE__EUR: (continuous)\n"
         "+ ROOMS: (integer)\n"
         "+ CLASS: [LOW, HIGH]\n"
         "decision: CLASS\n\n"
         "**PREFERENCES\nNAME: none\nPRICE__EUR: cost\nROOMS: gain\nCLASS: gain\n\n"
         "**EXAMPLES\nFLAT__SMALL 12.5 2 LOW\nHOUSE_WITH_GARDEN 30 5 HIGH\nCOTTAGE 18 3 LOW\n**END\n",
         "classes, worst first: LOW 2, HIGH 1"},
        {"semicolon separator, missing values, class order given", "b.csv",
         "x;y;grade\n1;NA;good\n2;0,5;bad\n3;;good\n4;?;medium\n5;0,5;good\n",
         {"--kind", "y=qualitative", "--classes", "bad,medium,good"},
         "**ATTRIBUTES\n"
         "+ X: (integer)\n"
         "+ Y: [_0_5]\n"
         "+ GRADE: [BAD, MEDIUM, GOOD]\n"
         "decision: GRADE\n\n"
         "**PREFERENCES\nX: gain\nY: none\nGRADE: gain\n\n"
         "**EXAMPLES\n1 ? GOOD\n2 _0_5 BAD\n3 ? GOOD\n4 ? MEDIUM\n5 _0_5 GOOD\n**END\n",
         "Examples: 5 (3 with missing values, 3 missing cells)"},
        {"no header: columns by number, decision not last, inactive column", "c.csv",
         "7,a,-1.5e3\n8,b,2\n9,a,0.25\n",
         {"--no-header", "--decision", "2", "--inactive", "1", "--cost", "3"},
         "**ATTRIBUTES\n"
         "- C1: (integer)\n"
         "+ C2: [A, B]\n"
         "+ C3: (continuous)\n"
         "decision: C2\n\n"
         "**PREFERENCES\nC1: none\nC2: gain\nC3: cost\n\n"
         "**EXAMPLES\n7 A -1500\n8 B 2\n9 A 0.25\n**END\n",
         "inactive: 1"},
        {"names that need replacing and reserved words", "d.csv",
         "Cost,Integer,2nd [x],a+b,Class\n1,dEcision,x,1,no\n2,real,y,2,yes\n",
         {"--order", "Class=no,yes"},
         "**ATTRIBUTES\n"
         "+ COST_: (integer)\n"
         "+ INTEGER_: [DECISION_, REAL_]\n"
         "+ _2ND__X_: [X, Y]\n"
         "+ A_B: (integer)\n"
         "+ CLASS: [NO, YES]\n"
         "decision: CLASS\n\n"
         "**PREFERENCES\nCOST_: gain\nINTEGER_: none\n_2ND__X_: none\nA_B: gain\nCLASS: gain\n\n"
         "**EXAMPLES\n1 DECISION_ X 1 NO\n2 REAL_ Y 2 YES\n**END\n",
         "Renamed: column '2nd [x]' is named _2ND__X_"},
        {"ARFF: nominal, integer, numeric and string attributes, comments, missing", "e.arff",
         "% a comment\n@RELATION test\n\n@attribute 'outlook x' {sunny, 'over cast', rainy}\n"
         "@attribute temp numeric\n@attribute count INTEGER\n@attribute note string\n"
         "@attribute play {no,yes}\n@data\n% another\nsunny,85.5,3,'a b',no\n'over cast',?,4,x,yes\n"
         "rainy,70,?,'?',yes\nrainy,60,2,x,yes\n",
         {},
         "**ATTRIBUTES\n"
         "+ OUTLOOK_X: [SUNNY, OVER_CAST, RAINY]\n"
         "+ TEMP: (continuous)\n"
         "+ COUNT: (integer)\n"
         "+ NOTE: [A_B, X, _]\n"
         "+ PLAY: [NO, YES]\n"
         "decision: PLAY\n\n"
         "**PREFERENCES\nOUTLOOK_X: none\nTEMP: gain\nCOUNT: gain\nNOTE: none\nPLAY: gain\n\n"
         "**EXAMPLES\nSUNNY 85.5 3 A_B NO\nOVER_CAST ? 4 X YES\nRAINY 70 ? _ YES\nRAINY 60 2 X YES\n**END\n",
         "Examples: 4 (2 with missing values, 2 missing cells)"},
    };
    // Each case gets its own TempDir, so no file left by one case can satisfy the checks of
    // another.
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ImportRun r = importFile(dir, c.file, c.content, c.options);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(c.expectedInSummary), std::string::npos) << r.out;
        std::string isf = test::readFile(dir / "t.isf");
        // The written table starts with a "# " comment line that is not compared; expectedIsf is
        // matched against everything after the first newline.
        ASSERT_EQ(isf.substr(0, 2), "# ");
        EXPECT_EQ(isf.substr(isf.find('\n') + 1), c.expectedIsf);
        // Text equality alone is not enough: approx must also read the table, which catches output
        // that looks right but breaks the reader.
        expectApproxReads(dir, "t.isf");
    }
}

// One rejected input and a fragment its standard error must contain; most fragments name the file
// and a place in it, for example "a.csv:3:3" for the short third line "3,4" of the ragged-row
// case.
struct BadCase {
    const char* name;
    const char* file;
    const char* content;
    std::vector<std::string> options;
    const char* message;
};

TEST(Import, RejectsBadInputWithPlaceAndNonZeroCodeAndWritesNothing) {
    const BadCase cases[] = {
        {"ragged row", "a.csv", "a,b,c\n1,2,x\n3,4\n", {}, "a.csv:3:3: this row has 2 fields, the header has 3"},
        {"unclosed quote", "a.csv", "a,b\n1,\"x\n", {}, "a.csv:2:2: a quoted field is not closed"},
        {"decision with one class", "a.csv", "a,b\n1,x\n2,x\n", {}, "has only one class"},
        {"unknown column in an option", "a.csv", "a,b\n1,x\n2,y\n", {"--gain", "zz"},
         "unknown column 'zz' in option --gain"},
        {"value outside a given order", "a.csv", "a,b\n1,x\n2,y\n", {"--classes", "x,z"},
         "a.csv:3:2: 'y' is not among the values given for column 'b'"},
        {"a value two given values match but for letter case", "a.csv", "a,b\n1,low\n2,Low\n3,x\n",
         {"--classes", "low,LOW,x"}, "a.csv:3:2: 'Low' is not among the values given for column 'b'"},
        {"not a whole number", "a.csv", "a,b\n1,x\n2.5,y\n", {"--kind", "a=integer"},
         "a.csv:3:1: '2.5' is not a whole number"},
        {"ARFF value list that does not parse", "a.arff", "@attribute a {x, 'y}\n@attribute b {p,q}\n@data\nx,p\n", {},
         "a.arff:1: the value list of attribute 'a' does not parse"},
        {"ARFF undeclared nominal value", "a.arff", "@attribute a numeric\n@attribute b {p,q}\n@data\n1,p\n2,r\n",
         {}, "a.arff:5:2: 'r' is not among the values"},
        {"ARFF row too short", "a.arff", "@attribute a numeric\n@attribute b {p,q}\n@data\n1,p\n2\n", {},
         "a.arff:5:2: this row has 1 values, 2 attributes are declared"},
        {"ARFF date", "a.arff", "@attribute d date 'yyyy'\n@attribute b {p,q}\n@data\n", {}, "dates are not supported"},
        {"all conditions inactive", "a.csv", "a,b\n1,x\n2,y\n", {"--inactive", "a"}, "at least one must take part"},
        {"unknown option", "a.csv", "a,b\n1,x\n2,y\n", {"--colour", "red"}, "unknown option --colour"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ImportRun r = importFile(dir, c.file, c.content, c.options);
        // Any non-zero exit code passes here; the exact codes for file errors are checked in
        // AMissingInputOrUnwritableFolderIsReported.
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A rejected input must leave no table behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir / "t.isf"));
    }
}

// Examples with a missing value take no part in approx: the import still writes the table, and notes
// when what is left cannot make one, exactly when approx then refuses it.
// The order of the classes: by value when they are all numbers, else as they first appear, with a
// note on how to choose; --classes in any letter case; every change of a name reported.
TEST(Import, OrdersClassesAndReportsEveryChangeOfAName) {
    // classesLine must appear as a whole line of the table; each inSummary text must occur in
    // standard output and no notInSummary text may.
    struct Case {
        const char* name;
        const char* content;
        std::vector<std::string> options;
        const char* classesLine;  // the table's decision attribute
        std::vector<std::string> inSummary;
        std::vector<std::string> notInSummary;
    };
    const Case cases[] = {
        {"numbers: increasing, no note", "a,churn\n1,1\n2,0\n3,10\n4,2\n", {}, "+ CHURN: [0, 1, 2, 10]",
         {"classes, worst first: 0 1, 1 1, 2 1, 10 1"}, {"Note: the classes"}},
        {"words: first appearance, with a note", "a,class\n1,low\n2,high\n3,mid\n", {}, "+ CLASS: [LOW, HIGH, MID]",
         {"Note: the classes are taken in the order they first appear in the data, worst first: low, high, mid; "
          "to choose the order, list every class worst first with --classes (e.g. --classes mid,high,low)",
          "Renamed: column 'class' is named CLASS", "Renamed: value 'low' of column 'class' is written LOW"},
         {}},
        {"--classes in other letters", "a,class\n1,low\n2,high\n3,mid\n", {"--classes", "LOW,Mid,high"},
         "+ CLASS: [LOW, MID, HIGH]", {"classes, worst first: LOW 1, MID 1, HIGH 1",
                                       "Renamed: value 'mid' of column 'class' is written MID"},
         {"Note: the classes"}},
        {"one class in three spellings", "a,class\n1,low\n2,Low\n3,LOW\n4,high\n", {"--classes", "LOW,high"},
         "+ CLASS: [LOW, HIGH]", {"classes, worst first: LOW 3, HIGH 1"}, {"Note: the classes"}},
        {"names already in capitals are not reported", "A,CLASS\n1,X\n2,Y\n", {}, "+ CLASS: [X, Y]", {},
         {"Renamed:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.csv", c.content);
        std::vector<std::string> args{"a.csv", "-o", "t.isf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ImportRun r = importIn(dir, args);
        ASSERT_EQ(r.code, 0) << r.err;
        // Appending "\n" anchors the match at the end of the line, so "+ CLASS: [LOW, HIGH]"
        // cannot match a longer value list that starts the same way.
        EXPECT_NE(test::readFile(dir / "t.isf").find(std::string(c.classesLine) + "\n"), std::string::npos)
            << test::readFile(dir / "t.isf");
        for (const std::string& text : c.inSummary) EXPECT_NE(r.out.find(text), std::string::npos) << r.out;
        for (const std::string& text : c.notInSummary) EXPECT_EQ(r.out.find(text), std::string::npos) << r.out;
    }
}

TEST(Import, NotesWhenMissingValuesLeaveApproxTooLittle) {
    struct Case {
        const char* name;
        const char* content;
        const char* note;  // empty: no note, and approx reads the table
    } cases[] = {
        {"one complete example", "a,b\n1,x\n?,y\n3,?\n",
         "Note: approx leaves out the examples with a missing value, and 1 is left (it needs two)"},
        {"no complete example", "a,b\n?,x\nNA,y\n",
         "Note: approx leaves out the examples with a missing value, and 0 are left (it needs two)"},
        {"complete examples of one class", "a,b\n1,x\n2,x\n?,y\n",
         "Note: approx leaves out the examples with a missing value, and those left are all of class X"},
        {"enough left", "a,b\n1,x\n2,y\n?,y\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.write("a.csv", c.content);
        ImportRun r = importIn(dir, {"a.csv", "-o", "t.isf"});
        ASSERT_EQ(r.code, 0) << r.err;
        test::RunResult approx = test::run(test::program("approx"), {"t.isf"}, dir.path());
        // *c.note is the note's first character, so an empty note picks the second branch: no
        // "Note: approx" may appear and approx must succeed; otherwise the note must appear and
        // approx must fail, tying the note to approx's own refusal.
        if (*c.note) {
            EXPECT_NE(r.out.find(c.note), std::string::npos) << r.out;
            EXPECT_NE(approx.exitCode, 0) << approx.out;
        } else {
            EXPECT_EQ(r.out.find("Note: approx"), std::string::npos) << r.out;
            EXPECT_EQ(approx.exitCode, 0) << approx.out;
        }
    }
}

TEST(Import, AMissingInputOrUnwritableFolderIsReported) {
    TempDir dir;
    // A missing input exits with 1 and names the file in the message.
    ImportRun r = importIn(dir, {"absent.csv", "-o", "t.isf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot open absent.csv"), std::string::npos);
    dir.write("a.csv", "a,b\n1,x\n2,y\n");
    // An output path in folders that do not exist also exits with 1.
    r = importIn(dir, {"a.csv", "-o", "no/such/folder/t.isf"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
    // Naming the input itself as output exits with 2, and the check below shows the input is left
    // exactly as written.
    r = importIn(dir, {"a.csv", "-o", "a.csv"});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(test::readFile(dir / "a.csv"), "a,b\n1,x\n2,y\n");
}

// Writes a table as CSV with the options that describe it, as a user would export a spreadsheet.
std::string exportCsv(const InformationTable& t, std::vector<std::string>& options) {
    std::string csv;
    // A comma precedes each attribute whose position is not 0, so the header has no leading comma
    // when the attribute at position 0 comes first.
    for (const Attribute& a : t.attributes) csv += (a.position ? "," : "") + a.name;
    csv += "\n";
    for (const Example& e : t.examples) {
        for (const Attribute& a : t.attributes) {
            if (a.position) csv += ",";
            // Values are looked up by the attribute's position, not by the loop index.
            const ExampleValue& v = e.values[static_cast<size_t>(a.position)];
            // A number equal to kUndefinedNumber marks a missing value, written as "?", which the
            // import reads back as missing.
            if (v.number == kUndefinedNumber) csv += "?";
            else if (a.kind == AttributeKind::Qualitative) csv += a.valueName(v.code);
            else if (a.kind == AttributeKind::Integer) csv += std::to_string(v.code);
            else {
                // std::to_chars with no format gives the shortest text that reads back to the same
                // double, so the exact number comparison after the round trip can succeed; ptr
                // marks the end of the written characters.
                char buf[64];
                csv.append(buf, std::to_chars(buf, buf + sizeof buf, v.number).ptr);
            }
        }
        csv += "\n";
    }
    for (const Attribute& a : t.attributes) {
        const char* kind = a.kind == AttributeKind::Integer ? "integer"
                           : a.kind == AttributeKind::Continuous ? "continuous" : "qualitative";
        options.insert(options.end(), {"--kind", a.name + "=" + kind});
        // Only an active decision attribute is passed with --decision; an inactive one gets
        // --inactive like any condition, which is why the comparison checks decision && active on
        // both sides.
        if (a.decision && a.active) {
            options.insert(options.end(), {"--decision", a.name});
        } else {
            // Inactive wins over preference; an active condition maps Gain to --gain, Cost to
            // --cost and anything else to --plain.
            const char* role = !a.active ? "--inactive"
                               : a.preference == Preference::Gain ? "--gain"
                               : a.preference == Preference::Cost ? "--cost" : "--plain";
            options.insert(options.end(), {role, a.name});
        }
        // The values are listed in the table's own order through --order, so each qualitative
        // value gets back the same code.
        if (a.kind == AttributeKind::Qualitative) {
            std::string order;
            for (const std::string& v : a.values) order += (order.empty() ? "" : ",") + v;
            options.insert(options.end(), {"--order", a.name + "=" + order});
        }
    }
    return csv;
}

TEST(Import, AnExportedTableImportsBackUnchanged) {
    for (const char* example : {"students.isf", "suppliers.isf"}) {
        SCOPED_TRACE(example);
        IsfReader original;
        // args starts as the CSV name, "-o" and the output name, and exportCsv appends the options
        // that describe each attribute.
        ASSERT_TRUE(original.read((test::examplesDir() / example).string()));
        const InformationTable& t = original.table();
        TempDir dir;
        std::vector<std::string> args{"t.csv", "-o", "back.isf"};
        dir.write("t.csv", exportCsv(t, args));
        ImportRun r = importIn(dir, args);
        ASSERT_EQ(r.code, 0) << r.err;
        IsfReader back;
        ASSERT_TRUE(back.read((dir / "back.isf").string()));
        const InformationTable& u = back.table();
        ASSERT_EQ(u.attributeCount(), t.attributeCount());
        ASSERT_EQ(u.exampleCount(), t.exampleCount());
        for (size_t i = 0; i < t.attributes.size(); ++i) {
            const Attribute &a = t.attributes[i], &b = u.attributes[i];
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.values, b.values);
            EXPECT_EQ(a.active, b.active);
            EXPECT_EQ(a.decision && a.active, b.decision && b.active);
            // Preference is compared for active attributes only, since an inactive one is exported
            // as --inactive with no preference flag.
            if (a.active) {
                EXPECT_EQ(a.preference, b.preference) << a.name;
            }
        }
        for (size_t k = 0; k < t.examples.size(); ++k) {
            EXPECT_EQ(t.examples[k].active, u.examples[k].active);
            for (size_t i = 0; i < t.attributes.size(); ++i) {
                // Both number and code must match for every value, covering missing values,
                // integer codes and the qualitative codes fixed by --order.
                EXPECT_EQ(t.examples[k].values[i].number, u.examples[k].values[i].number);
                EXPECT_EQ(t.examples[k].values[i].code, u.examples[k].values[i].code);
            }
        }
    }
}

// isfName turns text into one ISF word, the bool marking a value rather than a name. The cases
// trace its rules: "3" stays as a value but becomes "_3" as a name; "gain" gets a trailing
// underscore only as a name; "-2" and "1.5" as values both gain a leading underscore; empty text
// gives "_"; and the two UTF-8 bytes of "é" each become "_".
TEST(Import, IsfNamesStayOneWord) {
    struct Case { const char* text; bool value; const char* name; } cases[] = {
        {"age", false, "AGE"},       {"a b:c", false, "A_B_C"},   {"3", true, "3"},
        {"3", false, "_3"},          {"1.5", true, "_1.5"},       {"-2", true, "_2"},
        {"gain", false, "GAIN_"},    {"gain", true, "GAIN"},      {"**END", true, "**END_"},
        {"", true, "_"},             {"é", false, "__"},
    };
    for (const Case& c : cases) EXPECT_EQ(import::isfName(c.text, c.value), c.name) << c.text;
}

}  // namespace
}  // namespace tessel
