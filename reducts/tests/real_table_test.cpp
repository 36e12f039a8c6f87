// The search on the real tables (when they are present) against brute force over all subsets of
// their condition attributes, with the boundary the table itself implies.
#include <gtest/gtest.h>

#include <set>

#include "infotable/cmdline_parser/isf_reader.h"
#include "reducts/reduct_search.h"
#include "testsupport/testsupport.h"

namespace tessel::reducts {
namespace {

// Loads the table as the self-boundary program would: the records, the rows and the preparation,
// then markBoundaryBySelf sets the boundary from the table itself.
DecisionTable load(const std::string& file, const std::string& decision) {
    IsfReader reader(IsfTextVariant::Plain);
    EXPECT_TRUE(reader.read(file)) << formatIsfErrors(reader.errors(), IsfTextVariant::Plain);
    const InformationTable& table = reader.table();
    std::vector<AttributeRecord> records;
    EXPECT_TRUE(buildAttributeRecords(table, findAttributeByName(table, decision), records));
    ExampleRows rows = buildExampleRows(table, records);
    // The same /dev/null stream serves as the console and the log, so the type lines and messages
    // are thrown away.
    std::FILE* sink = std::fopen("/dev/null", "w");
    PrunusLog log(sink, "/dev/null");
    DecisionTable t = prepareDecisionTable(records, rows, decision, log, sink);
    markBoundaryBySelf(t, sink);
    std::fclose(sink);
    return t;
}

TEST(RealTables, ReductsAreTheMinimalSetsMeetingEveryElement) {
    if (test::sharedData().empty()) GTEST_SKIP() << "real tables not present";
    for (auto [name, decision] : {std::pair{"windsor", "sale_price"}, std::pair{"students", "overall"}}) {
        SCOPED_TRACE(name);
        DecisionTable t = load((test::sharedData() / (std::string(name) + ".isf")).string(), decision);
        // At most 16 attributes keeps the brute force at 2^16 subsets and lets each element fit in
        // one 64-bit word.
        ASSERT_LE(t.n, 16u);
        std::set<std::uint64_t> elements;
        for (std::size_t c = 0; c < t.m; ++c)
            for (std::size_t i = c + 1; i < t.m; ++i) {
                // A pair gives an element only when the labels differ and at least one of the two
                // is off the boundary. b is the better-labelled object and w the worse.
                if ((t.boundary[c] && t.boundary[i]) || t.labels[c] == t.labels[i]) continue;
                std::size_t b = t.labels[c] > t.labels[i] ? c : i, w = b == c ? i : c;
                std::uint64_t e = 0;
                for (std::size_t j = 0; j < t.n; ++j)
                    if (t.criterion[j] ? t.row(b)[j] > t.row(w)[j] : t.row(b)[j] != t.row(w)[j]) e |= 1ull << j;
                if (e) elements.insert(e);
            }
        ASSERT_FALSE(elements.empty());
        auto meetsAll = [&](std::uint64_t s) {
            for (std::uint64_t e : elements)
                if (!(e & s)) return false;
            return true;
        };
        std::set<std::vector<int>> expected;
        // s runs over every non-empty subset as a bit mask.
        for (std::uint64_t s = 1; s < (1ull << t.n); ++s) {
            if (!meetsAll(s)) continue;
            bool minimal = true;
            for (std::uint64_t x = s; x && minimal; x &= x - 1)
                if (meetsAll(s & ~(x & (~x + 1)))) minimal = false;
            if (minimal) expected.insert(bits::members(&s, 1));
        }

        BitSetBlock absorbed = absorbTable(buildWeakDominanceTable(t, nullptr), nullptr);
        BitSetBlock reducts = fastPrimeImplicants(absorbed, nullptr);
        std::set<std::vector<int>> found;
        for (std::size_t i = 0; i < reducts.size(); ++i) found.insert(reducts.membersOf(i));
        // A size equal to the block's size means the search listed no reduct twice.
        EXPECT_EQ(found.size(), reducts.size());
        EXPECT_EQ(found, expected);
    }
}

}  // namespace
}  // namespace tessel::reducts
