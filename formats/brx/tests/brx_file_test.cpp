// The project file byte for byte: the archive, the length prefixes, the 16-bit form and files of the
// wrong length.
#include <gtest/gtest.h>

#include "formats/brx/brx_file.h"

namespace tessel::brx {
namespace {

// A project archive built by hand: little-endian integers, length-prefixed strings.
std::string le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
// One length byte and then the bytes; this matches writeProject only for strings under 255 bytes,
// which take the one-byte prefix.
std::string shortString(const std::string& s) { return std::string(1, char(s.size())) + s; }

TEST(BrxFile, WritesTheArchiveByteForByteAndReadsItBack) {
    const std::vector<ProblemEntry> project = {
        {"/d/t.isf",
         {{"/d/t.apx", ResultKind::Approximations, "", ""},
          {"/d/t.cls", ResultKind::Classification, "/d/t.rls", "/d/u.isf"}}},
        {"/d/empty.isf", {}},
    };
    // Layout: the problem count (2); then for each problem its path and its result count; then for
    // each result its name and its kind as le32 (2 for Approximations, 5 for Classification). Only
    // the Classification entry adds the rules and test file names. The empty problem ends with
    // le32(0).
    const std::string expected = le32(2) + shortString("/d/t.isf") + le32(2) + shortString("/d/t.apx") + le32(2) +
                                 shortString("/d/t.cls") + le32(5) + shortString("/d/t.rls") + shortString("/d/u.isf") +
                                 shortString("/d/empty.isf") + le32(0);
    EXPECT_EQ(writeProject(project), expected);

    std::vector<ProblemEntry> back;
    ASSERT_TRUE(readProject(expected, back));
    ASSERT_EQ(back.size(), 2u);
    const ResultEntry& cls = back[0].results[1];
    EXPECT_EQ(cls.kind, ResultKind::Classification);
    EXPECT_EQ(cls.rulesFile, "/d/t.rls");
    EXPECT_EQ(cls.testFile, "/d/u.isf");
    EXPECT_EQ(back[1].path, "/d/empty.isf");
    // Writing what was read gives the same bytes, so the round trip loses nothing.
    EXPECT_EQ(writeProject(back), expected);
}

TEST(BrxFile, LongStringsTakeTheWiderLengthPrefixes) {
    // Prefix trace: 254 fits the byte 0xFE, and 255 takes 0xFF and then the 16-bit length 0x00FF,
    // low byte first. 65533 is 0xFF FD FF, but 65534 (0xFFFE, the 16-bit character marker) and
    // anything longer take 0xFF, 0xFFFF and a 32-bit length.
    struct Case { size_t length; std::string prefix; } cases[] = {
        {254, std::string("\xfe", 1)},
        {255, std::string("\xff\xff\x00", 3)},
        {65533, std::string("\xff\xfd\xff", 3)},
        {65534, std::string("\xff\xff\xff", 3) + le32(65534)},
        {70000, std::string("\xff\xff\xff", 3) + le32(70000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string path(c.length, 'p');
        const std::string bytes = writeProject({{path, {}}});
        EXPECT_EQ(bytes, le32(1) + c.prefix + path + le32(0));
        std::vector<ProblemEntry> back;
        ASSERT_TRUE(readProject(bytes, back));
        EXPECT_EQ(back[0].path, path);
    }
}

TEST(BrxFile, ReadsTheSixteenBitFormAndRefusesFilesOfTheWrongLength) {
    // 0xFF, 0xFFFE announces 16-bit characters; the length prefix follows again.
    const std::string wide = le32(1) + std::string("\xff\xfe\xff\x03", 4) + std::string("a\0/\0\xe9\0", 6) + le32(0);
    std::vector<ProblemEntry> project;
    ASSERT_TRUE(readProject(wide, project));
    // Three 16-bit characters 'a', '/' and U+00E9 come back as "a/" followed by the two UTF-8
    // bytes C3 A9.
    EXPECT_EQ(project[0].path, "a/\xc3\xa9");

    const std::string bytes = writeProject({{"/x.isf", {{"/x.rls", ResultKind::Rules, "", ""}}}});
    // Files to refuse: one byte short, one byte extra, two bytes (shorter than the count itself),
    // and a count of 0xffffffff problems with nothing after it.
    for (const std::string& bad : {bytes.substr(0, bytes.size() - 1), bytes + "x", std::string("\x01\x00", 2),
                                   le32(0xffffffff)}) {
        std::vector<ProblemEntry> kept = {{"/kept.isf", {}}};
        EXPECT_FALSE(readProject(bad, kept));
        ASSERT_EQ(kept.size(), 1u);  // left as it was
        EXPECT_EQ(kept[0].path, "/kept.isf");
    }
}

}  // namespace
}  // namespace tessel::brx
