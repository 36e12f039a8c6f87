// reducts' reading of APX files: every boundary list by stream extraction, and the files it cannot open.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/apx/apx_boundary.h"
#include "testsupport/small_table.h"
#include "testsupport/testsupport.h"

namespace tessel::apx {
namespace {

using test::TempDir;

// Each case feeds a whole text to the stream overload and checks both the returned status and the
// collected list; the expected lists show that the 1-based numbers in the file come back 0-based
// (1 2 becomes 0 1) and that the lists under every Boundary heading are joined in file order.
TEST(ApxBoundary, ReadsEveryBoundaryListByStreamExtraction) {
    // One input text, the status it must give and the whole list it must yield.
    struct Case {
        const char* what;
        std::string text;
        BoundaryStatus status;
        std::vector<long long> boundary;
    };
    const std::vector<Case> cases = {
        {"worked example, both unions", test::kSmallTableApx, BoundaryStatus::Ok, {1, 2, 1, 2}},
        {"numbers across line breaks", "Boundary\n1 2\n\n3 \nAt least X\nBoundary\n4 \n[END]\n",
         BoundaryStatus::Ok, {0, 1, 2, 3}},
        {"empty list before the next heading", "Boundary\n\nAt least GOOD\nBoundary\n5 \n\n[END]\n",
         BoundaryStatus::Ok, {4}},
        {"text right after a number starts the next line", "Boundary\n3 4x\nBoundary\n6\n[END]",
         BoundaryStatus::Ok, {2, 3, 5}},
        {"Windows line ends", "Boundary\r\n1 2 \r\n\r\n[END]\r\n", BoundaryStatus::Ok, {0, 1}},
        {"only a whole line Boundary counts", "Boundary \n7\n Boundary\n8\nBoundaryX\n9\n[END]\n",
         BoundaryStatus::Ok, {}},
        {"list ends the file after its line break", "Boundary\n1 2 \n", BoundaryStatus::UnexpectedEnd, {0, 1}},
        {"list ends the file inside its line", "[Approximations]\nBoundary\n1 2", BoundaryStatus::UnexpectedEnd,
         {0, 1}},
        {"heading at the very end", "Boundary\n", BoundaryStatus::UnexpectedEnd, {}},
        {"no boundary at all", "[FILEINFO]\n[END]\n", BoundaryStatus::Ok, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh stream and an empty list for each case, so no case sees what an earlier one
        // read.
        std::istringstream in(c.text);
        std::vector<long long> boundary;
        // Reaching the end of the text while a list is still open gives UnexpectedEnd, yet the
        // numbers read before it are kept.
        EXPECT_EQ(readBoundary(in, boundary), c.status);
        EXPECT_EQ(boundary, c.boundary);
    }
}

// The path overload gives CannotOpen both for a name that does not exist and for a folder, and Ok
// for a real file.
TEST(ApxBoundary, MissingFileAndFolderCannotBeOpened) {
    TempDir dir;
    std::vector<long long> boundary;
    EXPECT_EQ(readBoundary((dir / "none.apx").string(), boundary), BoundaryStatus::CannotOpen);
    EXPECT_EQ(readBoundary(dir.path().string(), boundary), BoundaryStatus::CannotOpen);
    EXPECT_EQ(readBoundary(dir.write("t.apx", test::kSmallTableApx).string(), boundary), BoundaryStatus::Ok);
    // The worked example's two boundaries, 2 3 and 2 3, make four numbers.
    EXPECT_EQ(boundary.size(), 4u);
}

}  // namespace
}  // namespace tessel::apx
