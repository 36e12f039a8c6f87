// The attribute records and rows, the checks of the decision-table preparation and the log, in memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <sstream>

#include "reducts/decision_table.h"
#include "reducts/tests/fixtures.h"
#include "testsupport/testsupport.h"

namespace tessel::reducts {
namespace {

using test::TempDir;

// Console text written through a FILE*, captured in memory.
class Captured {
public:
    // open_memstream gives a FILE* that writes into a buffer it grows itself; buffer_ and size_
    // are brought up to date at each fflush or fclose.
    Captured() : file_(open_memstream(&buffer_, &size_)) {}
    // The stream must be closed before the buffer is freed: until fclose the stream owns the
    // buffer and may still write to or reallocate it.
    ~Captured() {
        std::fclose(file_);
        std::free(buffer_);
    }
    std::FILE* file() { return file_; }
    // The fflush updates buffer_ and size_, so the string holds everything written so far, not
    // just what was last flushed.
    std::string text() {
        std::fflush(file_);
        return std::string(buffer_, size_);
    }

private:
    // Declared before file_ so that these initializers run first and cannot reset the pointer and
    // size that open_memstream was handed in file_'s initializer.
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// Returns the new attribute so that a caller can go on to fill in its value names or the decision
// flag.
Attribute& addAttribute(InformationTable& t, const std::string& name, AttributeKind kind, Preference pref,
                        bool active = true) {
    Attribute& a = t.addAttribute();
    a.name = name;
    a.kind = kind;
    a.preference = pref;
    a.active = active;
    return a;
}

// The table has five attributes, one of them inactive, so record places and table places differ
// from the third attribute on.
TEST(AttributeRecords, SignsKindsDecisionAndCutValueNames) {
    InformationTable t;
    addAttribute(t, "PRICE", AttributeKind::Continuous, Preference::Cost);
    addAttribute(t, "SKIP", AttributeKind::Integer, Preference::Gain, false);
    addAttribute(t, "ROOMS", AttributeKind::Integer, Preference::Gain);
    Attribute& colour = addAttribute(t, "COLOUR", AttributeKind::Qualitative, Preference::NoPreference);
    colour.values = {"RED", std::string(40, 'X')};
    Attribute& cls = addAttribute(t, "CLASS", AttributeKind::Qualitative, Preference::Gain);
    cls.values = {"BAD", "GOOD"};
    cls.decision = true;
    Example& e = t.addExample();
    e.values = {{12.5, 0}, {7, 7}, {3, 3}, {1, 1}, {1, 1}};

    std::vector<AttributeRecord> records;
    // 4 is CLASS's place in t, counting the inactive SKIP.
    ASSERT_TRUE(buildAttributeRecords(t, 4, records));
    // Records follow table order: PRICE, ROOMS, COLOUR, CLASS.
    ASSERT_EQ(records.size(), 4u);  // the inactive attribute has no record
    // A cost attribute gets sign -1 and a no-preference one sign 0.
    EXPECT_EQ(records[0].sign, -1);
    EXPECT_EQ(records[0].kindCode, 1);
    EXPECT_EQ(records[1].number, 2);
    EXPECT_EQ(records[1].kindCode, 2);
    EXPECT_EQ(records[2].sign, 0);
    EXPECT_EQ(records[2].kindCode, 5);
    // The 40-character value name comes back cut to 30 characters and paired with 2, as the second
    // value.
    EXPECT_EQ(records[2].valueNames[1], std::make_pair(std::string(30, 'X'), 2));
    EXPECT_EQ(records[3].isDecision, 1);
    EXPECT_EQ(records[0].isDecision + records[1].isDecision + records[2].isDecision, 0);

    ExampleRows rows = buildExampleRows(t, records);
    // A row keeps one value per record, in record order: PRICE 12.5 negated, SKIP left out, then
    // ROOMS, COLOUR and CLASS.
    EXPECT_EQ(rows.values, (std::vector<double>{-12.5, 3, 1, 1}));  // cost negated

    // The decision is whatever attribute the name found, even a condition attribute.
    ASSERT_TRUE(buildAttributeRecords(t, 2, records));
    EXPECT_EQ(records[1].isDecision, 1);
    EXPECT_EQ(records[3].isDecision, 0);
}

// With 254 values the attribute is accepted, and with 255 buildAttributeRecords returns false.
TEST(AttributeRecords, AtMost254QualitativeValues) {
    for (int count : {254, 255}) {
        InformationTable t;
        addAttribute(t, "A", AttributeKind::Integer, Preference::Gain);
        Attribute& q = addAttribute(t, "Q", AttributeKind::Qualitative, Preference::Gain);
        for (int v = 0; v < count; ++v) q.values.push_back("V" + std::to_string(v));
        std::vector<AttributeRecord> records;
        EXPECT_EQ(buildAttributeRecords(t, 1, records), count == 254) << count;
    }
}

// Builds a record directly, with no table, so that the checks of prepareDecisionTable can be fed
// field values a file could not give.
AttributeRecord record(const std::string& name, int sign, std::uint8_t kind, std::uint8_t decision) {
    AttributeRecord r;
    r.name = name;
    r.sign = sign;
    r.kindCode = kind;
    r.isDecision = decision;
    return r;
}

// code stays 0 unless the preparation ends with a RunStop; out is the console text and log is the
// text of the log file.
struct Prepared {
    int code = 0;
    std::string out;
    std::string log;
    DecisionTable table;
};

Prepared prepare(const std::vector<AttributeRecord>& records, const std::vector<std::vector<double>>& rowValues,
                 const std::string& name) {
    // The folder lives until the function returns, so the log file is read before it is removed.
    TempDir dir;
    Captured out;
    PrunusLog log(out.file(), (dir / "Prunus.log").string());
    ExampleRows rows;
    rows.width = records.size();
    for (std::size_t i = 0; i < rowValues.size(); ++i) {
        rows.values.insert(rows.values.end(), rowValues[i].begin(), rowValues[i].end());
        // Positions 0, 2, 4… differ from the row indexes, so a test can see that the table copies
        // positions instead of numbering the rows.
        rows.positions.push_back(static_cast<int>(i) * 2);
    }
    Prepared p;
    try {
        p.table = prepareDecisionTable(records, rows, name, log, out.file());
    } catch (const RunStop& stop) {
        p.code = stop.code;
    }
    p.out = out.text();
    p.log = test::readFile(dir / "Prunus.log");
    return p;
}

// Decision names match without regard to case. Every error goes to the console with the "Prunus:
// Error: " prefix and a blank line, the same text goes into the log file, and the run stops with
// 1003 for the decision or 1002 for a condition.
TEST(PrepareDecisionTable, ChecksReportThroughTheLogAndStop) {
    const double undefined = kUndefinedNumber;
    struct Case {
        const char* what;
        std::vector<AttributeRecord> records;
        std::vector<std::vector<double>> rows;
        std::string name;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no record is the decision", {record("A", 1, 2, 0), record("CLASS", 1, 5, 0)}, {{1, 0}}, "class", 1003,
         "The decision attribute 'class' not found"},
        {"two decision records of one name", {record("CLASS", 1, 5, 1), record("A", 1, 2, 0), record("CLASS", 1, 5, 1)},
         {{0, 1, 0}}, "Class", 1003, "Too many decision attributes named 'Class' (2)"},
        {"a decision record of kind 0 does not count", {record("A", 1, 2, 0), record("CLASS", 1, 0, 1)}, {{1, 0}},
         "CLASS", 1003, "The decision attribute 'CLASS' not found"},
        {"continuous decision", {record("A", 1, 2, 0), record("PRICE", -1, 1, 1)}, {{1, 0}}, "price", 1003,
         "The decision attribute 'price' is of improper type"},
        {"missing decision value", {record("A", 1, 2, 0), record("CLASS", 1, 5, 1)}, {{1, 0}, {2, undefined}}, "CLASS",
         1003, "The decision attribute 'CLASS' contains missing values"},
        {"missing condition value after negation", {record("A", 1, 2, 0), record("B", -1, 2, 0), record("CLASS", 1, 5, 1)},
         {{1, 2, 0}, {2, -undefined, 1}}, "CLASS", 1002, "The condition attribute 'B' contains missing values"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepared p = prepare(c.records, c.rows, c.name);
        EXPECT_EQ(p.code, c.code);
        EXPECT_EQ(p.out, "Prunus: Error: " + c.message + "\n\n");
        EXPECT_EQ(p.log, p.out);
    }
}

TEST(PrepareDecisionTable, ConditionsLabelsAndTypeLines) {
    // ODD has kind 0 and CLASS is the decision, so the conditions are PRICE, COLOUR and ROOMS. The
    // type line reads C, D, D, and the preference line reads C, A, C, because sign 0 makes COLOUR
    // a plain attribute.
    Prepared p = prepare({record("PRICE", -1, 1, 0), record("CLASS", 1, 5, 1), record("COLOUR", 0, 5, 0),
                          record("ODD", 1, 0, 0), record("ROOMS", 1, 2, 0)},
                         {{-3.5, 0, 2, 9, 4}, {-1, 2, 0, 9, 1}}, "class");
    EXPECT_EQ(p.code, 0);
    EXPECT_EQ(p.log, "");  // the type lines are not log messages
    EXPECT_EQ(p.out,
              "TypeTable: (C - continuous, D - discrete)\nC    D    D    \n"
              "PrefTable (C - criterion, A - attribute):\nC    A    C    \n");
    const DecisionTable& t = p.table;
    EXPECT_EQ(t.names, (std::vector<std::string>{"PRICE", "COLOUR", "ROOMS"}));
    EXPECT_EQ(t.values, (std::vector<double>{-3.5, 2, 4, -1, 0, 1}));
    // Labels are the decision values plus one: 0 and 2 give 1 and 3.
    EXPECT_EQ(t.labels, (std::vector<long long>{1, 3}));
    EXPECT_EQ(t.positions, (std::vector<int>{0, 2}));

    DecisionTable marked = t;
    // APX numbers are matched against positions. 2 marks the row at position 2, the repeat changes
    // nothing, and -1 and 99 mark nothing.
    markBoundary(marked, {-1, 2, 2, 99});  // APX numbers count all examples of the file
    EXPECT_EQ(marked.boundary, (std::vector<char>{0, 1}));
    // A number far past the table names no example and must not size anything.
    markBoundary(marked, {0, 999'999'999'999'999LL, std::numeric_limits<long long>::max()});
    // Each call replaces the earlier marks: the row marked before is cleared, and 0 marks the row
    // at position 0.
    EXPECT_EQ(marked.boundary, (std::vector<char>{1, 0}));
}

// Information and warning messages get prefixes, plain ones get none, and an error with code 0 is
// written without stopping. The unknown kind 7 is written as an error with no text and stops with
// 1011, not with the 5 it was given.
TEST(PrunusLog, KindsPrefixesAndFailures) {
    TempDir dir;
    Captured out;
    PrunusLog log(out.file(), (dir / "Prunus.log").string());
    log.report(kInformation, "Result 3 reducts");
    log.report(kWarning, "w");
    log.report(kPlain, "plain");
    log.report(kError, "no stop without a code", 0);
    int code = 0;
    try {
        log.report(7, "ignored", 5);
    } catch (const RunStop& stop) {
        code = stop.code;
    }
    EXPECT_EQ(code, 1011);
    const std::string expected =
        "Prunus: Information: Result 3 reducts\n\nPrunus: Warning: w\n\nplain\n\n"
        "Prunus: Error: no stop without a code\n\nPrunus: Error: \n\n";
    EXPECT_EQ(out.text(), expected);
    EXPECT_EQ(test::readFile(dir / "Prunus.log"), expected);

    Captured out2;
    // The folder does not exist, so the message still reaches the console, the failure to open the
    // log file is reported on the console alone, and the run stops with 1011.
    PrunusLog broken(out2.file(), (dir / "missing" / "Prunus.log").string());
    code = 0;
    try {
        broken.report(kInformation, "hello");
    } catch (const RunStop& stop) {
        code = stop.code;
    }
    EXPECT_EQ(code, 1011);
    EXPECT_EQ(out2.text(), "Prunus: Information: hello\n\nPrunus: Error: Can't open the Prunus.log file\n\n");
}

}  // namespace
}  // namespace tessel::reducts
