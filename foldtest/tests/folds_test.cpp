/*
 * Tests the fair fold assignment, the decision sort, the fold file names and the random
 * assignment. Sorted decision lists are built from class counts. The random assignment is given a
 * fixed or a seeded sequence in place of std::rand, and its printed working is captured from a
 * temporary file and compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foldtest/folds.h"
#include "foldtest/random_folds.h"

namespace tessel::foldtest {
namespace {

// Expands (value, count) pairs into a sorted decision list: {{0, 2}, {1, 1}} gives 0, 0, 1.
std::vector<int> classes(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> sorted;
    for (auto [value, count] : runs) sorted.insert(sorted.end(), static_cast<size_t>(count), value);
    return sorted;
}

TEST(FoldAssignment, TwentyThreeExamplesInTwoClassesOverTenFolds) {
    // Runs of 12 and 11 over 10 folds give a share of 1: the slices fill positions 0 to 9 and 12
    // to 21, and the turn hands positions 10, 11 and 22 to folds 1, 2 and 3.
    const std::vector<int> folds = assignFolds(classes({{0, 12}, {1, 11}}), 10);
    // One example of each class per fold, in slices; the three left over go to folds 1, 2, 3.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2,
                                       1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3};
    EXPECT_EQ(folds, expected);
}

TEST(FoldAssignment, SlicesAndTheTurnAcrossRuns) {
    struct Case {
        const char* name;
        std::vector<int> sorted;
        int n;
        std::vector<int> expected;
    };
    // With n 2, the run of 6 has a share of 3 and the run of 4 a share of 2, leaving nothing to
    // deal. With n 4 both shares are 0, and the turn deals 1, 2, 3, 4, 1 across both runs. In runs
    // of one, the turn moving on from run to run gives 1, 2, 1.
    const Case cases[] = {
        {"slices of two per fold", classes({{0, 6}, {2, 4}}), 2, {1, 1, 1, 2, 2, 2, 1, 1, 2, 2}},
        {"more folds than examples of a class", classes({{0, 3}, {1, 2}}), 4, {1, 2, 3, 4, 1}},
        {"one fold", classes({{0, 2}, {1, 3}}), 1, {1, 1, 1, 1, 1}},
        {"runs of one", classes({{0, 1}, {1, 1}, {2, 1}}), 2, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assignFolds(c.sorted, c.n), c.expected);
    }
}

TEST(FoldAssignment, StableSortKeepsFileOrderWithinAClass) {
    InformationTable table;
    Attribute& id = table.addAttribute();
    id.kind = AttributeKind::Integer;
    Attribute& cls = table.addAttribute();
    cls.kind = AttributeKind::Qualitative;
    cls.decision = true;
    cls.values = {"a", "b", "c"};
    // Each example's id in column 0 is its file position, so after the sort the ids must rise
    // within every class.
    const int classOf[] = {2, 0, 1, 0, 2, 1, 0, 0, 2, 1, 1, 0, 2, 0, 0, 1, 2, 0, 0, 1};
    for (int i = 0; i < 20; ++i) {
        Example& e = table.addExample();
        e.values[0] = {static_cast<double>(i), i};
        e.values[1] = {static_cast<double>(classOf[i]), classOf[i]};
    }
    sortByDecision(table);
    int lastClass = -1, lastId = -1;
    for (const Example& e : table.examples) {
        const int c = e.values[1].code, i = e.values[0].code;
        ASSERT_GE(c, lastClass);
        if (c == lastClass) {
            EXPECT_GT(i, lastId) << "file order lost within class " << c;
        }
        lastClass = c;
        lastId = i;
    }
}

TEST(FoldFileNames, NamesForAnyFoldCount) {
    struct Case {
        const char* base;
        int n, k;
        const char* learning;
        const char* testing;
    };
    // The padding is n / 10 - k / 10 zeros: with n 20, k 1 gets two (001), k 10 one (010) and k 20
    // none (20); an n below 10 never pads. A dot in a folder name is not taken as the extension.
    const Case cases[] = {
        {"data.isf", 5, 1, "data_1_l.isf", "data_1_t.isf"},
        {"data.isf", 5, 5, "data_5_l.isf", "data_5_t.isf"},
        {"data.isf", 10, 1, "data_01_l.isf", "data_01_t.isf"},
        {"data.isf", 10, 9, "data_09_l.isf", "data_09_t.isf"},
        {"data.isf", 10, 10, "data_10_l.isf", "data_10_t.isf"},
        {"data.isf", 20, 1, "data_001_l.isf", "data_001_t.isf"},
        {"data.isf", 20, 10, "data_010_l.isf", "data_010_t.isf"},
        {"data.isf", 20, 19, "data_019_l.isf", "data_019_t.isf"},
        {"data.isf", 20, 20, "data_20_l.isf", "data_20_t.isf"},
        {"C:\\Data\\test.isf", 10, 3, "C:\\Data\\test_03_l.isf", "C:\\Data\\test_03_t.isf"},
        {"data", 10, 2, "data_02_l", "data_02_t"},
        {"my.dir/data", 2, 1, "my.dir/data_1_l", "my.dir/data_1_t"},
        {"my.dir\\data", 2, 2, "my.dir\\data_2_l", "my.dir\\data_2_t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " " + std::to_string(c.n) + "/" + std::to_string(c.k));
        const FoldFileNames names = foldFileNames(c.base, c.n, c.k);
        EXPECT_EQ(names.learning, c.learning);
        EXPECT_EQ(names.testing, c.testing);
    }
}

// A fixed sequence in place of the seeded generator, so the printed working can be checked.
RandomSource sequence(std::vector<int> values) {
    // The values and the position are held in shared_ptrs, so every copy of the returned function
    // walks one sequence; the modulo makes the index wrap.
    auto shared = std::make_shared<std::vector<int>>(std::move(values));
    auto next = std::make_shared<size_t>(0);
    return [shared, next]() { return (*shared)[(*next)++ % shared->size()]; };
}

std::string capture(const std::vector<int>& sorted, int n, const RandomSource& random, std::vector<int>& folds) {
    // The printed working goes to a temporary file, which is rewound and read back as text.
    std::FILE* out = std::tmpfile();
    folds = assignFoldsRandom(sorted, n, out, random);
    std::rewind(out);
    std::string text;
    int c;
    while ((c = std::fgetc(out)) != EOF) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

TEST(RandomFoldAssignment, PrintsItsWorkingAndWalksPastTakenExamples) {
    // 5 examples: class 0 x3, class 1 x2; 2 folds. q = 1, 1; left over: one of class 0.
    // Draws: fold 1 run 0: 0 -> position 0; run 1: 0 -> position 3.
    //        fold 2 run 0: 0 -> position 0 taken, 20000 (> 0.5) walks up to 1; run 1: 32767 -> 5, past the
    //        end -> 4. Left over: example 2, draw 16383.
    std::vector<int> folds;
    // After the slices, left is count % n plus the run remainders, 1 + 1 = 2, so the leftover
    // example's thresholds print as 0 and 0.5 and the draw 16383 / 32767 goes to fold 2.
    const std::string text = capture(classes({{0, 3}, {1, 2}}), 2, sequence({0, 0, 0, 20000, 32767, 16383}), folds);
    EXPECT_EQ(folds, (std::vector<int>{1, 2, 2, 1, 2}));
    EXPECT_EQ(text,
              "0 -> 3, 3, 1, 1\n"
              "1 -> 5, 2, 1, 0\n--\n"
              "1\n--\n2\n--\n"
              "\n--0--\n\n\nk 1\n0, \nk 1\n3, "
              "\n--1--\n\n\nk 1\n1, \nk 1\n4, "
              "\n---\n"
              "0.499985 ~ 0.000000, 0.499985 ~ 0.500000, \n-->2\n");
}

TEST(RandomFoldAssignment, EveryExampleGetsAFoldWhateverTheDraws) {
    const std::vector<int> sorted = classes({{0, 17}, {1, 9}, {2, 4}});
    for (int seed : {1, 7, 32767}) {
        SCOPED_TRACE(seed);
        unsigned state = static_cast<unsigned>(seed);
        // A linear congruential step yields 0..32767 from a fixed seed, so each case repeats
        // exactly.
        RandomSource random = [&state]() {
            state = state * 1103515245u + 12345u;
            return static_cast<int>((state >> 16) & 0x7fff);
        };
        std::vector<int> folds;
        capture(sorted, 4, random, folds);
        std::map<int, int> perFold;
        for (int f : folds) {
            ASSERT_GE(f, 1);
            ASSERT_LE(f, 4);
            ++perFold[f];
        }
        // Runs of 17, 9 and 4 over 4 folds give shares of 4, 2 and 1, so each fold gets at least 7
        // examples however the draws fall.
        for (int k = 1; k <= 4; ++k) EXPECT_GE(perFold[k], 4 + 2 + 1);
    }
}

}  // namespace
}  // namespace tessel::foldtest
