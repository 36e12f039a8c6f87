// The reduct file text, and what the front-end's reader takes back from it.
#include <gtest/gtest.h>

#include "formats/rdx/rdx_reader.h"
#include "formats/rdx/rdx_writer.h"
#include "testsupport/testsupport.h"

namespace tessel::rdx {
namespace {

const std::vector<std::string> kNames = {"a1", "b", "c"};
constexpr const char* kTime = "Fri Dec 11 19:00:00 2026\n";

// Sets of attribute positions among the three names.
bits::Words core(const std::vector<int>& members) {
    // Words sized for the three names, all cleared, then one bit set for each member position.
    bits::Words words(bits::wordsFor(kNames.size()), 0);
    for (int a : members) bits::set(words.data(), static_cast<std::size_t>(a));
    return words;
}
BitSetBlock reducts(const std::vector<std::vector<int>>& sets) {
    // A block for three attributes; each list of positions adds one set.
    BitSetBlock block(kNames.size());
    for (const std::vector<int>& members : sets) block.pushMembers(members);
    return block;
}

TEST(RdxWriter, CoreHeadingAndNumberedReducts) {
    // The blank in "t s.isf" stays inside the quotes. A beta of 0.05 prints as 0.05 and 0 as 0.00.
    // An empty core gives "{}", and with no reducts the text ends after the blank line.
    EXPECT_EQ(formatRdx(core({0}), reducts({{0, 2}, {1}}), kNames, "t s.isf", "d", 0.05, kTime),
              "Core:\t{a1}\n\nReducts of 't s.isf', decision 'd', beta=0.05, Fri Dec 11 19:00:00 2026\n\n"
              "1:\t{a1,c}\n2:\t{b}\n");
    EXPECT_EQ(formatRdx(core({}), reducts({}), kNames, "t.isf", "d", 0, kTime),
              "Core:\t{}\n\nReducts of 't.isf', decision 'd', beta=0.00, Fri Dec 11 19:00:00 2026\n\n");
}

TEST(RdxWriter, ReductsReadBackInCapitals) {
    test::TempDir dir;
    // The core line comes first, so the reader takes its "C" as the attributes. The reducts begin
    // on line five, after the blank line, the heading and the second blank line, and come back
    // upper-cased.
    const auto file = dir.write("t.rdx", formatRdx(core({2}), reducts({{0, 2}, {1, 2}}), kNames, "t.isf", "d", 0, kTime));
    ReductSet set;
    ASSERT_TRUE(readReductFile(file.string(), set));
    EXPECT_EQ(set.attributes, (std::vector<std::string>{"C"}));
    EXPECT_EQ(set.reducts, (std::vector<std::vector<std::string>>{{"A1", "C"}, {"B", "C"}}));
}

}  // namespace
}  // namespace tessel::rdx
