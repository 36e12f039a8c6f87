// The simple decision scheme: one class from the covering rules' at-least and at-most limits, a
// case per branch, worked out by hand on a small base table with inactive examples (which count
// nowhere); and classifier-simple run as a program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "classifier/classification.h"
#include "infotable/format.h"
#include "testsupport/testsupport.h"

namespace tessel::classifier {
namespace {

// a (integer, gain) and the decision d with classes k0 .. k3. Active: a = 1 (k0), 2 and 3 (k1), 4, 5
// and 5 (k2), 6 (k3); inactive: a = 3 (k2) and three times a = 0 (k0).
struct Base {
    TableHeader header;
    ExampleList examples;
    Base() {
        Attribute a;
        a.name = "a";
        a.kind = AttributeKind::Integer;
        a.preference = Preference::Gain;
        Attribute d;
        d.name = "d";
        d.kind = AttributeKind::Qualitative;
        d.preference = Preference::Gain;
        d.decision = true;
        d.position = 1;
        d.values = {"k0", "k1", "k2", "k3"};
        header.attributes = {a, d};
        const double rows[][3] = {{1, 0, 1}, {2, 1, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 1}, {5, 2, 1},
                                  {6, 3, 1}, {3, 2, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
        for (const auto& row : rows) add(row[0], row[1], row[2] != 0);
        examples.header = &header;
    }
    void add(double a, double d, bool active) {
        Example e;
        e.active = active;
        e.position = static_cast<int>(examples.examples.size());
        e.values = {ExampleValue{a, static_cast<int32_t>(a)}, ExampleValue{d, static_cast<int32_t>(d)}};
        examples.examples.push_back(e);
    }
};

// A rule: its premise on a (lower and upper bound, -1 for none), its conclusion.
struct R {
    double from, to;
    Relation relation;
    int cls;
};

TEST(SimpleScheme, EachBranchByHand) {
    const Base base;
    struct Case {
        const char* branch;
        std::vector<R> rules;
        double a;      // the test example's value
        int expected;  // the class decided
    } cases[] = {
        {"lo only", {{3, -1, Relation::AtLeast, 1}}, 3, 1},
        {"hi only", {{-1, 1, Relation::AtMost, 0}}, 1, 0},
        {"lo equals hi", {{4, -1, Relation::AtLeast, 2}, {-1, 5, Relation::AtMost, 2}}, 4, 2},
        // k1 .. k2; the base examples the rules cover (3 and 4, and the inactive a = 3 of k2) hold one of
        // each active class: the tie goes to the lower class.
        {"interval", {{3, 4, Relation::AtLeast, 1}, {3, 4, Relation::AtMost, 2}}, 3, 1},
        // at least k3 and at most k1: k1 .. k3 over the covered examples 5, 6 (k2) and 7 (k3).
        {"contradiction", {{5, -1, Relation::AtLeast, 3}, {5, -1, Relation::AtMost, 1}}, 6, 2},
        // No rule covers a = 2: the most frequent class of the active examples (k2: three; k0 has one
        // active and three inactive examples).
        {"none", {{7, -1, Relation::AtLeast, 3}}, 2, 2},
        // A rule that names no class gives no limit.
        {"no limit", {{-1, -1, Relation::AtLeast, -1}}, 2, 2},
    };
    for (const Case& c : cases) {
        RuleSet rules;
        for (const R& r : c.rules) {
            Rule rule;
            rule.conditions.push_back({1, static_cast<double>(r.cls), r.relation});
            if (r.from >= 0) rule.conditions.push_back({0, r.from, Relation::AtLeast});
            if (r.to >= 0) rule.conditions.push_back({0, r.to, Relation::AtMost});
            rules.push_back(rule);
        }
        Classification classification(base.header, base.examples, rules, Scheme::Simple);
        Example test;
        test.values = {ExampleValue{c.a, static_cast<int32_t>(c.a)}, ExampleValue{0, 0}};
        TextOut none(nullptr);
        EXPECT_EQ(classification.classifyExample(none, none, test, 0), c.expected) << c.branch;
    }
}

// The program: the classifier's command line and CLS file, one class per decision line, a trace of
// the limits and counts, and the confusion matrix.
TEST(SimpleScheme, ProgramWritesOneClassPerExample) {
    test::TempDir dir;
    const std::string isf =
        "**ATTRIBUTES\n+ a: (integer)\n+ d: [k0, k1, k2]\ndecision: d\n**PREFERENCES\na: gain\nd: gain\n"
        "**EXAMPLES\n1 k0\n2 k1\n3 k1\n4 k2\n**END\n";
    dir.write("base.isf", isf);
    dir.write("r.rls",
              "[RULES]\n1: ( a >= 4 )  => ( d >= k2 )\n2: ( a <= 1 )  => ( d <= k0 )\n"
              "3: ( a >= 2 )  => ( d >= k1 )\n4: ( a <= 3 )  => ( d <= k2 )\n");
    test::RunResult r = test::run(test::program("classifier-simple"), {"base.isf", "r.rls", "base.isf"}, dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "Tessel Classifier module version simple " + buildDate() + "\n");
    // 1: lo none, hi k0 (rules 2 and 4); 2 and 3: lo k1, hi k2: k1 (two examples covered in k1, one
    // in k2... rules 3 and 4 cover 1 to 4: k1 two, k2 one); 4: lo k2 (rules 1 and 3).
    EXPECT_EQ(test::maskLines(test::readFile(dir / "base.cls"), "Date: "),
              "[FILEINFO]\nTessel Classifier module version " + buildDate() +
                  "\nDate: \nInput: base.isf r.rls base.isf \n\n[CLASSIFICATION]\n"
                  "1: 2, 4\nDecision: k0\n2: 3, 4\nDecision: k1\n3: 3, 4\nDecision: k1\n4: 1, 3\nDecision: k2\n");
    const std::string debug = test::readFile(dir / "base.dbg");
    EXPECT_EQ(debug.substr(0, debug.find(":object 3")),
              ":object 1\n2, 4\nlo: - hi: k0\n--\n:object 2\n3, 4\nlo: k1 hi: k2\nk1 : 2\nk2 : 1\n--\n");
    EXPECT_NE(debug.find("\nOverall error 0\n"), std::string::npos) << debug;
}

}  // namespace
}  // namespace tessel::classifier
