// The reduct file reader: the names between braces on the first line and from the fifth line on.
#include <gtest/gtest.h>

#include "formats/rdx/rdx_reader.h"
#include "testsupport/testsupport.h"

namespace tessel::rdx {
namespace {

TEST(RdxReader, TakesTheNamesBetweenBraces) {
    test::TempDir dir;
    dir.write("one.rdx", "Attributes: {a1, b,c}\n");
    ReductSet s;
    ASSERT_TRUE(readReductFile((dir / "one.rdx").string(), s));
    EXPECT_EQ(s.attributes, (std::vector<std::string>{"A1", " B", "C"}));
    EXPECT_TRUE(s.reducts.empty());

    dir.write("t.rdx", "{a,b,c}\nline 2\nline 3\nline 4\n{a,b}\n{c,}\n{x,,y}\nno braces\n");
    ASSERT_TRUE(readReductFile((dir / "t.rdx").string(), s));
    ASSERT_EQ(s.reducts.size(), 4u);
    EXPECT_EQ(s.reducts[0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(s.reducts[1], (std::vector<std::string>{"C"}));
    EXPECT_EQ(s.reducts[2], (std::vector<std::string>{"X", "", "Y"}));
    EXPECT_TRUE(s.reducts[3].empty());
    EXPECT_FALSE(readReductFile((dir / "missing.rdx").string(), s));
}

}  // namespace
}  // namespace tessel::rdx
