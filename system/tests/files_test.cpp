/*
 * Checks replaceFile, readWholeFile and dropCarriageReturns in a temporary folder, including the
 * file mode, the leftovers beside the target and errno after failures.
 */
#include "system/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "testsupport/testsupport.h"

namespace tessel {
namespace {

namespace fs = std::filesystem;

// directory_iterator lists hidden names too, so a leftover unfinished file would raise this count.
size_t entries(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

TEST(ReplaceFile, WritesNewAndReplacesKeepingTheMode) {
    test::TempDir dir;
    // A blank and extra dots in the name test that the hidden prefix is built from the whole file
    // name.
    const std::string target = (dir / "my table.v2.isf").string();
    ASSERT_TRUE(replaceFile(target, "first\n"));
    EXPECT_EQ(test::readFile(target), "first\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // The target now exists, so modeFor takes its mode 0640 instead of the umask default.
    ASSERT_TRUE(replaceFile(target, std::string(200000, 'x')));
    EXPECT_EQ(test::readFile(target), std::string(200000, 'x'));
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(dir.path()), 1u);  // no temporary file left beside it
}

TEST(ReplaceFile, FailureLeavesTheTargetAndNoTemporary) {
    test::TempDir dir;
    // The target is a folder that is not empty: the rename fails after the text was written.
    fs::create_directory(dir / "busy");
    test::writeFile(dir / "busy" / "inside", "keep");
    // Renaming a file over a non-empty folder fails, so commit() discards the written file.
    EXPECT_FALSE(replaceFile((dir / "busy").string(), "new"));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(test::readFile(dir / "busy" / "inside"), "keep");
    EXPECT_EQ(entries(dir.path()), 1u);
    // No folder to write in: nothing happens.
    EXPECT_FALSE(replaceFile((dir / "none" / "t.isf").string(), "new"));
    // The missing folder makes both the unnamed and the hidden create fail with ENOENT, which no
    // later step overwrites.
    EXPECT_EQ(errno, ENOENT);
}

TEST(ReadWholeFile, ReadsEveryByteAndRefusesWhatIsNoFile) {
    test::TempDir dir;
    std::string bytes = "a\r\nb\0c\r";
    bytes += std::string(100000, 'z');
    test::writeFile(dir / "f", bytes);
    // Starting from "old" shows that the content is replaced, not appended to.
    std::string read = "old";
    ASSERT_TRUE(readWholeFile((dir / "f").string(), read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(readWholeFile((dir / "missing").string(), read));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(readWholeFile(dir.path().string(), read));  // a folder opens but cannot be read
}

TEST(DropCarriageReturns, OnlyBeforeALineBreak) {
    const struct { const char* in; const char* out; } cases[] = {
        {"a\r\nb\r\n", "a\nb\n"}, {"a\rb", "a\rb"}, {"end\r", "end\r"}, {"\r\r\n", "\r\n"}, {"", ""},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        dropCarriageReturns(text);
        EXPECT_EQ(text, c.out) << c.in;
    }
}

}  // namespace
}  // namespace tessel
