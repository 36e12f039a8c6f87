// The front-end's scanner-based readers on a line of 10 MB: the scanners once rescanned a long token
// at every 8 KB refill (quadratic time; this test then ran into the test time limit).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/core/apx_reader.h"
#include "formats/cls/cls_reader.h"
#include "testsupport/testsupport.h"

namespace {

using tessel::test::TempDir;

const std::string kLong(10u << 20, 'A');

TEST(LongToken, ClassificationFileWithA10MegabyteLine) {
    TempDir dir;
    const auto file = dir.write("t.cls", "[FILEINFO]\n" + kLong + "\n[CLASSIFICATION]\n1: 1\nDecision: A\n");
    std::vector<tessel::cls::ClassificationRecord> records;
    EXPECT_EQ(tessel::cls::readClassificationFile(file.string(), records), 1);
    EXPECT_EQ(records.size(), 1u);
}

TEST(LongToken, ApproximationFileWithA10MegabyteLine) {
    TempDir dir;
    const auto file = dir.write("t.apx", "[FILEINFO]\nDate: " + kLong + "\n");
    const auto scratch = (dir / "output.tmp").string();
    tessel::frontend::ApproximationData data;
    EXPECT_NE(tessel::frontend::readApproximationFile(file.string(), data, scratch.c_str()), 1);
}

}  // namespace
