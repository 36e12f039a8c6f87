// Missing values through the whole chain. An example with "?" in any cell takes part in nothing, so a
// table whose examples are made inactive by "?" must give exactly what the same table gives with
// those examples deleted, once example numbers are mapped back to positions in the full table:
// the rule files of every rule module and setting, and the classifier's decisions with either
// table as the base. The fold files keep every "?" and every value as it was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "infotable/cmdline_parser/isf_reader.h"
#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;
using test::program;
using test::run;

// An ISF text cut into its header (everything up to "**EXAMPLES") and its example lines, one per line.
struct Table {
    std::string header;
    std::vector<std::string> rows;

    static Table parse(const std::string& text) {
        Table t;
        const size_t at = text.find("**EXAMPLES");
        t.header = text.substr(0, at);
        std::istringstream in(text.substr(at));
        std::string line;
        std::getline(in, line);  // the marker
        while (std::getline(in, line)) {
            if (line.rfind("**END", 0) == 0) break;
            if (line.find_first_not_of(" \t\r") != std::string::npos) t.rows.push_back(line);
        }
        return t;
    }
    std::string text(const std::vector<size_t>& keep) const {
        std::string s = header + "**EXAMPLES\n";
        for (size_t k : keep) s += rows[k] + "\n";
        return s + "**END\n";
    }
    static bool hasUnknown(const std::string& row) {
        std::istringstream in(row);
        std::string word;
        while (in >> word)
            if (word == "?") return true;
        return false;
    }
    std::vector<size_t> all() const {
        std::vector<size_t> k(rows.size());
        for (size_t i = 0; i < k.size(); ++i) k[i] = i;
        return k;
    }
    std::vector<size_t> complete() const {
        std::vector<size_t> k;
        for (size_t i = 0; i < rows.size(); ++i)
            if (!hasUnknown(rows[i])) k.push_back(i);
        return k;
    }
};

// A small random table with "?" in every kind of cell: integer, continuous (with more than six
// decimals), qualitative with and without preference, an inactive attribute and the decision.
std::string generatedTable(uint32_t seed, int examples, int unknownEvery) {
    uint32_t state = seed;
    auto next = [&](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    std::string s =
        "**ATTRIBUTES\n+ size: (integer)\n+ price: (continuous)\n+ grade: [low, mid, high]\n"
        "+ colour: [red, green, blue]\n- note: (integer)\n+ class: [bad, medium, good]\ndecision: class\n\n"
        "**PREFERENCES\nsize: gain\nprice: cost\ngrade: gain\ncolour: none\nnote: gain\nclass: gain\n\n**EXAMPLES\n";
    const char* grades[] = {"low", "mid", "high"};
    const char* colours[] = {"red", "green", "blue"};
    const char* classes[] = {"bad", "medium", "good"};
    for (int e = 0; e < examples; ++e) {
        // A hidden score that the criteria follow, so that dominance is frequent; one class in ten is
        // drawn at random, so that the lower approximations are not the whole classes.
        const int score = static_cast<int>(next(90));
        const int grade = std::clamp(score / 30 + static_cast<int>(next(3)) - 1, 0, 2);
        char price[64];
        std::snprintf(price, sizeof price, "%.7f", 5000.0 - score * 37.5 + static_cast<double>(next(1000)) * 0.1234567);
        std::vector<std::string> cells = {std::to_string(score / 10 + static_cast<int>(next(3))), price,
                                          grades[grade], colours[next(3)], std::to_string(next(5)),
                                          classes[next(10) == 0 ? next(3) : static_cast<uint32_t>(score / 30)]};
        if (unknownEvery > 0 && next(static_cast<uint32_t>(unknownEvery)) == 0) cells[next(6)] = "?";
        for (const std::string& c : cells) s += c + " ";
        s += "\n";
    }
    return s + "**END\n";
}

// The tables the property is checked on: two generated ones and the real tables with missing values
// (empty when the real tables are not there).
std::string tableText(const std::string& name) {
    if (name == "generated_one_in_six") return generatedTable(7, 120, 6);
    if (name == "generated_one_in_three") return generatedTable(11, 90, 3);
    const fs::path file = test::sharedData() / (name + ".isf");
    return !test::sharedData().empty() && fs::exists(file) ? test::readFile(file) : std::string();
}

// A run of the rule modules, the classifier and foldtest on one table.
class MissingValues : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        for (const char* m : {"tessel", "approx", "mincover", "omnirule", "domlem", "classifier", "foldtest"})
            if (!fs::exists(program(m))) GTEST_SKIP() << m << " is not built";
        text = tableText(GetParam());
        if (text.empty()) GTEST_SKIP() << GetParam() << " is not there";
    }
    std::string text;
};

// The "Positive support:" and "Negative support:" numbers of a rule file, mapped through position
// (1-based number in the short table -> 1-based number in the full one); "Time:" masked.
std::string mappedRules(const std::string& rls, const std::vector<size_t>& position) {
    std::istringstream in(test::maskLines(rls, "Time:"));
    std::string out, line;
    while (std::getline(in, line)) {
        for (const char* label : {"Positive support:", "Negative support:"}) {
            if (line.rfind(label, 0) != 0 || position.empty()) continue;
            std::string mapped = label;
            std::string rest = line.substr(std::string(label).size());
            size_t i = 0;
            while (i < rest.size()) {
                if (rest[i] >= '0' && rest[i] <= '9') {
                    size_t j = i;
                    while (j < rest.size() && rest[j] >= '0' && rest[j] <= '9') ++j;
                    mapped += std::to_string(position.at(std::stoul(rest.substr(i, j - i)) - 1) + 1);
                    i = j;
                } else {
                    mapped += rest[i++];
                }
            }
            line = mapped;
        }
        out += line + "\n";
    }
    return out;
}

// The first line where two texts differ, with its number (a whole rule file is too long to read).
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string p, q;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(x, p)), moreToo = static_cast<bool>(std::getline(y, q));
        if (!more && !moreToo) return "no difference";
        if (!more || !moreToo || p != q)
            return "line " + std::to_string(line) + ":\n  " + (more ? p : "(end)") + "\n  " + (moreToo ? q : "(end)");
    }
}

std::string classificationPart(const fs::path& cls) {
    const std::string text = test::readFile(cls);
    const size_t at = text.find("[CLASSIFICATION]");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// One rule setting: the approx level it needs and the rule module's arguments after the file names.
struct RuleRun {
    const char* name;
    const char* level;
    const char* module;
    std::vector<std::string> args;
};

const RuleRun kRuleRuns[] = {
    {"mincover certain 1", "1", "mincover", {"certain", "1"}},
    {"mincover certain 0.8", "0.8", "mincover", {"certain", "0.8"}},
    {"mincover possible", "1", "mincover", {"possible"}},
    {"domlem certain 1", "1", "domlem", {"certain", "1"}},
    {"domlem certain 0.8", "0.8", "domlem", {"certain", "0.8"}},
    {"domlem possible", "1", "domlem", {"possible"}},
    {"omnirule DRSA certain", "1", "omnirule", {"DRSA", "certain", "2", "3"}},
    {"omnirule DRSA possible", "1", "omnirule", {"DRSA", "possible", "2", "3"}},
    {"omnirule VC-DRSA", "0.8", "omnirule", {"VCDRSA", "-l", "0.8", "2", "3"}},
};

// Each fold file read back with the validating reader: every example of the table once, each cell
// as the table holds it ("?" undefined, numbers exact).
using Cells = std::vector<std::pair<bool, double>>;
std::vector<Cells> examplesOf(const InformationTable& t) {
    std::vector<Cells> out;
    for (const Example& e : t.examples) {
        Cells c;
        for (size_t a = 0; a < e.values.size(); ++a)
            c.push_back({isUndefinedCell(e, a), isUndefinedCell(e, a) ? 0.0 : e.values[a].number});
        out.push_back(std::move(c));
    }
    std::sort(out.begin(), out.end());
    return out;
}

InformationTable readValidated(const fs::path& file) {
    IsfReader reader;
    EXPECT_TRUE(reader.read(file.string())) << file;
    return reader.takeTable();
}

TEST_P(MissingValues, InactiveExamplesGiveWhatDeletedExamplesGive) {
    const Table table = Table::parse(text);
    const std::vector<size_t> complete = table.complete();
    ASSERT_LT(complete.size(), table.rows.size());  // some examples have "?"
    test::TempDir dir;
    const fs::path full = dir / "full", deleted = dir / "deleted";
    fs::create_directories(full);
    fs::create_directories(deleted);
    test::writeFile(full / "t.isf", text);
    test::writeFile(deleted / "t.isf", table.text(complete));
    // The test table of the classifier: the complete examples.
    test::writeFile(full / "test.isf", table.text(complete));
    test::writeFile(deleted / "test.isf", table.text(complete));

    for (const RuleRun& r : kRuleRuns) {
        SCOPED_TRACE(r.name);
        std::string rules[2], decisions[2];
        for (int side = 0; side < 2; ++side) {
            const fs::path& folder = side == 0 ? full : deleted;
            auto a = run(program("approx"), {"t.isf", "-l", r.level}, folder);
            ASSERT_TRUE(fs::exists(folder / "t.apx")) << a.out << a.err;
            std::vector<std::string> args = {"t.isf", "t.apx"};
            args.insert(args.end(), r.args.begin(), r.args.end());
            auto m = run(program(r.module), args, folder);
            ASSERT_TRUE(fs::exists(folder / "t.rls")) << m.out << m.err;
            rules[side] = mappedRules(test::readFile(folder / "t.rls"), side == 0 ? std::vector<size_t>{} : complete);
            // The trace of a real table runs to hundreds of megabytes: only the decisions count here.
            auto k = run(program("classifier"), {"t.isf", "t.rls", "test.isf", "/dev/null"}, folder);
            EXPECT_EQ(k.exitCode, 1) << k.out << k.err;
            decisions[side] = classificationPart(folder / "test.cls");
            for (const char* f : {"t.apx", "t.rls", "test.cls"}) fs::remove(folder / f);
        }
        EXPECT_NE(rules[0].find("[RULES]\n1:"), std::string::npos) << "no rules at all";
        EXPECT_TRUE(rules[0] == rules[1]) << firstDifference(rules[0], rules[1]);
        EXPECT_FALSE(decisions[0].empty());
        EXPECT_TRUE(decisions[0] == decisions[1]) << firstDifference(decisions[0], decisions[1]);
    }

    // Every example goes to exactly one testing file, "?" cells and all, and reads back as it was.
    auto f = run(program("foldtest"), {"t.isf"}, full);
    ASSERT_EQ(f.exitCode, 0) << f.out;
    std::vector<Cells> folded;
    for (int k = 1; k <= 10; ++k) {
        const std::string n = (k < 10 ? "0" : "") + std::to_string(k);
        for (Cells& e : examplesOf(readValidated(full / ("t_" + n + "_t.isf")))) folded.push_back(std::move(e));
    }
    std::sort(folded.begin(), folded.end());
    EXPECT_EQ(folded, examplesOf(readValidated(full / "t.isf")));
}

TEST_P(MissingValues, CrossValidationCountsOnlyExamplesWithAKnownDecision) {
    const Table table = Table::parse(text);
    size_t known = 0;
    for (const std::string& row : table.rows) {
        std::istringstream in(row);
        std::string word, last;
        while (in >> word) last = word;  // the decision is the last column of these tables
        known += last != "?";
    }
    test::TempDir dir;
    test::writeFile(dir / "t.isf", text);
    auto r = run(program("tessel"), {"cv", "t.isf", "--verbose"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("10 - CrossValidation - final results\n\n\nSample size\tCorrect"), std::string::npos);
    EXPECT_NE(r.out.find("Ambiguous\n" + std::to_string(known) + "\t"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Tables, MissingValues,
                         ::testing::Values("generated_one_in_six", "generated_one_in_three", "windsor-mv", "students"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace tessel
