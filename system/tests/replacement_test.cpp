#include "system/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "testsupport/testsupport.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> names(const fs::path& folder) {
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
    return out;
}

// A replacement leaves the old file until it is complete, keeps the old file's mode, and leaves
// nothing else behind, whether it is committed or abandoned.
TEST(ReplaceFile, ReplacesOnlyOnceComplete) {
    TempDir dir;
    const fs::path target = dir.write("t.isf", "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    {
        FileReplacement file(target.string());
        ASSERT_NE(file.stream(), nullptr);
        std::fputs("new\n", file.stream());
        std::fflush(file.stream());
        EXPECT_EQ(readFile(target), "old\n");
        EXPECT_EQ(names(dir.path()), std::set<std::string>{"t.isf"});
    }  // abandoned
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"t.isf"});

    ASSERT_TRUE(replaceFile(target.string(), "new\n"));
    EXPECT_EQ(readFile(target), "new\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(names(dir.path()), std::set<std::string>{"t.isf"});

    EXPECT_FALSE(replaceFile((dir / "no such folder" / "t.isf").string(), "x"));
}

// A hidden unfinished file of the same target is removed by the next replacement once nobody holds it
// (its writer was killed); one still held by a running writer, other targets' files and names that
// only look alike are left alone.
TEST(ReplaceFile, RemovesTheUnfinishedFilesOfAKilledWriter) {
    TempDir dir;
    dir.write("t.isf", "old\n");
    const fs::path abandoned = dir.write(".t.isf.Ab12Cd", "half a tab");
    const fs::path held = dir.write(".t.isf.xY98zW", "being written");
    for (const char* other : {".t.isf.backup1", "t.isf.Ab12Cd", ".u.isf.Ab12Cd", ".t.isf.Ab-2Cd"}) dir.write(other, "x");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);

    ASSERT_TRUE(replaceFile((dir / "t.isf").string(), "new\n"));
    ::close(fd);
    EXPECT_EQ(readFile(dir / "t.isf"), "new\n");
    EXPECT_EQ(names(dir.path()), (std::set<std::string>{"t.isf", ".t.isf.xY98zW", ".t.isf.backup1", "t.isf.Ab12Cd",
                                                         ".u.isf.Ab12Cd", ".t.isf.Ab-2Cd"}));
}

}  // namespace
}  // namespace tessel::test
