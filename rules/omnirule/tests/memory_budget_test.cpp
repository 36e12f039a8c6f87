// omnirule out of memory: rules that cannot fit end the run with "Out of memory!" and exit code -1,
// whether its own budget runs out or the system refuses memory (an address-space limit set from
// outside), quickly and without a rule file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "rules/omnirule/memory_budget.h"
#include "testsupport/testsupport.h"

namespace tessel::test {
namespace {

namespace fs = std::filesystem;
using omnirule::parseMemoryBudget;

constexpr int kFailed = 255;  // exit code -1 as the system reports it

// 400 examples on ten loosely correlated continuous criteria, four classes and some noise: all rules
// up to five conditions run to gigabytes.
std::string crowdedTable() {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string isf = "**ATTRIBUTES\n";
    for (int a = 1; a <= 10; ++a) isf += "+ C" + std::to_string(a) + ": (continuous)\n";
    isf += "+ CLASS: [K1, K2, K3, K4]\ndecision: CLASS\n\n**PREFERENCES\n";
    for (int a = 1; a <= 10; ++a) isf += "C" + std::to_string(a) + ": gain\n";
    isf += "CLASS: gain\n\n**EXAMPLES\n";
    for (int e = 0; e < 400; ++e) {
        const double score = unit(random);
        for (int a = 0; a < 10; ++a) isf += std::to_string(static_cast<int>((score + unit(random)) * 5000)) + " ";
        int k = static_cast<int>(score * 4);
        if (unit(random) < 0.1) k = static_cast<int>(unit(random) * 4);
        isf += "K" + std::to_string(k + 1) + "\n";
    }
    return isf + "**END\n";
}

class OmniruleOutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program("approx"))) GTEST_SKIP() << "approx is not built";
        dir_.write("t.isf", crowdedTable());
        ASSERT_EQ(run(program("approx"), {"t.isf"}, dir_.path()).exitCode, 0);
    }
    void TearDown() override { unsetenv(omnirule::kMemoryBudgetVariable); }

    // Runs the rules that cannot fit and checks the outcome of running out.
    void expectOutOfMemory(size_t addressSpaceLimit) {
        const auto started = std::chrono::steady_clock::now();
        RunResult r = run(program("omnirule"), {"t.isf", "t.apx", "DRSA", "certain", "5", "0"}, dir_.path(), {},
                          addressSpaceLimit);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_EQ(r.exitCode, kFailed) << r.out << r.err;
        EXPECT_NE(r.out.find("Out of memory!\n"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir_ / "t.rls"));
        EXPECT_LT(seconds, 30.0);
    }

    TempDir dir_;
};

TEST_F(OmniruleOutOfMemory, UnderAnAddressSpaceLimitSetFromOutside) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit would allow";
#else
    expectOutOfMemory(size_t{384} << 20);
#endif
}

TEST_F(OmniruleOutOfMemory, WhenItsBudgetRunsOut) {
    setenv(omnirule::kMemoryBudgetVariable, "64M", 1);
    expectOutOfMemory(0);
}

TEST_F(OmniruleOutOfMemory, ABudgetThatIsNoSettingStopsBeforeAnything) {
    setenv(omnirule::kMemoryBudgetVariable, "lots", 1);
    RunResult r = run(program("omnirule"), {"t.isf", "t.apx", "DRSA", "certain", "1", "0"}, dir_.path());
    EXPECT_EQ(r.exitCode, kFailed);
    EXPECT_NE(r.err.find("TESSEL_OMNIRULE_MEMORY must be a number of bytes"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "t.rls"));
    // Within the budget the same rules are made as without one.
    setenv(omnirule::kMemoryBudgetVariable, "1G", 1);
    r = run(program("omnirule"), {"t.isf", "t.apx", "DRSA", "certain", "1", "0"}, dir_.path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    const std::string withBudget = maskLines(readFile(dir_ / "t.rls"), "Time");
    setenv(omnirule::kMemoryBudgetVariable, "0", 1);
    r = run(program("omnirule"), {"t.isf", "t.apx", "DRSA", "certain", "1", "0"}, dir_.path());
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(maskLines(readFile(dir_ / "t.rls"), "Time"), withBudget);
}

TEST(OmniruleMemoryBudget, SettingsAndTheDefault) {
    const size_t usable = size_t{8} << 30;
    struct Case { const char* text; std::optional<size_t> bytes; } cases[] = {
        {"0", 0},                        {"1000000", 1000000},        {"64K", size_t{64} << 10},
        {"512M", size_t{512} << 20},     {"2g", size_t{2} << 30},     {"1T", size_t{1} << 40},
        {"50%", size_t{4} << 30},        {"100%", usable},            {"101%", std::nullopt},
        {"", std::nullopt},              {"M", std::nullopt},         {"1.5G", std::nullopt},
        {"-1", std::nullopt},            {"12x", std::nullopt},       {"1 G", std::nullopt},
        {"1GB", std::nullopt},           {"99999999999999999999", std::nullopt},
        {"99999999999T", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseMemoryBudget(c.text, usable), c.bytes) << '"' << c.text << '"';
    EXPECT_EQ(omnirule::defaultMemoryBudget(usable), size_t{6} << 30);
    EXPECT_GT(omnirule::usableMemory(), size_t{0});
}

}  // namespace
}  // namespace tessel::test
