/*
 * Checks the word-level operations, BitSet and BitSetBlock against plain sorted member lists, with
 * the standard sorted-range algorithms giving the expected results.
 */
#include "system/bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace tessel {
namespace {

// Member lists drawn at random, the sets built from them, and every operation checked against the
// lists themselves; the sizes put members on both sides of word boundaries.
std::vector<int> draw(std::mt19937& rng, int size, int percent) {
    // Each of 0 to size - 1 is kept with chance percent in 100, so the list comes out ascending,
    // as std::includes and std::set_intersection need.
    std::vector<int> out;
    for (int i = 0; i < size; ++i)
        if (static_cast<int>(rng() % 100) < percent) out.push_back(i);
    return out;
}

bool within(const std::vector<int>& a, const std::vector<int>& b) { return std::includes(b.begin(), b.end(), a.begin(), a.end()); }

std::vector<int> both(const std::vector<int>& a, const std::vector<int>& b) {
    std::vector<int> out;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

TEST(Bits, WordOperationsAgreeWithMemberLists) {
    std::mt19937 rng(7);
    // Size 0 gives sets of no words; 63, 64, 65 and 127, 128 sit on either side of a word
    // boundary.
    for (int size : {0, 1, 63, 64, 65, 127, 128, 130, 200}) {
        for (int round = 0; round < 40; ++round) {
            // Every fourth round a is drawn empty; otherwise the percentages run from 0 to 100.
            const int pa = round % 4 == 0 ? 0 : static_cast<int>(rng() % 101), pb = static_cast<int>(rng() % 101);
            // When round % 5 is 1, b equals a, so equal() and subset() in both directions see a
            // true case.
            std::vector<int> a = draw(rng, size, pa), b = round % 5 == 1 ? a : draw(rng, size, pb);
            if (round % 7 == 3) b = both(a, b);  // a subset of a that is not always a itself
            const size_t width = bits::wordsFor(static_cast<size_t>(size));
            bits::Words wa(width, 0), wb(width, 0);
            // wa goes through the span overloads and wb through the pointer ones, so both are
            // covered.
            for (int m : a) bits::set(wa, static_cast<size_t>(m));
            for (int m : b) bits::set(wb.data(), static_cast<size_t>(m));
            SCOPED_TRACE(testing::Message() << "size " << size << " round " << round);

            EXPECT_EQ(bits::members(wa), a);
            EXPECT_EQ(bits::members(wb.data(), width), b);
            EXPECT_EQ(bits::count(wa), static_cast<int>(a.size()));
            EXPECT_EQ(bits::countAnd(wa, wb), static_cast<int>(both(a, b).size()));
            EXPECT_EQ(bits::subset(wa, wb), within(a, b));
            EXPECT_EQ(bits::subset(wb.data(), wa.data(), width), within(b, a));
            EXPECT_EQ(bits::intersects(wa, wb), !both(a, b).empty());
            EXPECT_EQ(bits::empty(wa), a.empty());
            EXPECT_EQ(bits::equal(wa, wb), a == b);
            // ASSERT stops this round at the first member whose test disagrees, naming it.
            for (int i = 0; i < size; ++i)
                ASSERT_EQ(bits::test(wa, static_cast<size_t>(i)), std::binary_search(a.begin(), a.end(), i)) << i;

            std::vector<int> seen;
            bits::forEach(wb, [&](int m) { seen.push_back(m); });
            EXPECT_EQ(seen, b);

            // Clearing each member of b from wa must leave exactly the set difference a minus b.
            for (int m : b) bits::clear(wa, static_cast<size_t>(m));  // a without b
            std::vector<int> rest;
            std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(rest));
            EXPECT_EQ(bits::members(wa), rest);
        }
    }
}

TEST(BitSet, SetOperationsAndTheFullSetStopAtItsSize) {
    for (int size : {0, 1, 63, 64, 65, 130}) {
        SCOPED_TRACE(size);
        // For size 65 the full set has two words with only bit 0 of the second set, so count()
        // equals size only if the constructor masks the last word.
        BitSet full(size, true), none(size);
        EXPECT_EQ(full.count(), size);
        EXPECT_EQ(full.size(), size);
        EXPECT_EQ(full.empty(), size == 0);
        EXPECT_TRUE(none.empty());
        EXPECT_TRUE(none.subsetOf(full));
        // A full set lies within an empty one only when both have no members, at size 0.
        EXPECT_EQ(full.subsetOf(none), size == 0);
        EXPECT_EQ(full.words().size(), bits::wordsFor(static_cast<size_t>(size)));
    }

    const int n = 130;
    // Members at 63, 64 and 129 fall on both sides of word boundaries; the common members are 5,
    // 64 and 129, hence 3.
    BitSet a = BitSet::of(n, {0, 5, 63, 64, 100, 129}), b = BitSet::of(n, {5, 64, 65, 129});
    EXPECT_EQ(a.countAnd(b), 3);
    EXPECT_TRUE(a.intersects(b));
    EXPECT_FALSE(a.subsetOf(b));
    BitSet c = a;
    c &= b;
    EXPECT_EQ(c.members(), (std::vector<int>{5, 64, 129}));
    EXPECT_TRUE(c.subsetOf(a));
    EXPECT_TRUE(c.subsetOf(b));
    c |= BitSet::of(n, {1});
    EXPECT_EQ(c.members(), (std::vector<int>{1, 5, 64, 129}));
    a.subtract(b);
    EXPECT_EQ(a.members(), (std::vector<int>{0, 63, 100}));
    EXPECT_FALSE(a.intersects(b));
    a.clear(63);
    a.set(127);
    EXPECT_TRUE(a.test(127));
    EXPECT_FALSE(a.test(63));
    // The defaulted == compares the words and the size.
    EXPECT_EQ(a, BitSet::of(n, {0, 100, 127}));
    EXPECT_NE(a, BitSet::of(n, {0, 100}));
    std::vector<int> order;
    a.forEach([&](int m) { order.push_back(m); });
    EXPECT_EQ(order, (std::vector<int>{0, 100, 127}));
}

TEST(BitSetBlock, SetsOfOneWidthLieSideBySide) {
    // Width 0 gives no words per set, 3 gives one word, and 65 and 200 give several.
    for (size_t width : {0, 3, 64, 65, 200}) {
        SCOPED_TRACE(width);
        BitSetBlock block(width);
        EXPECT_EQ(block.width(), width);
        EXPECT_EQ(block.wordCount(), bits::wordsFor(width));
        EXPECT_TRUE(block.empty());
        std::vector<int> first, second;
        // first stays empty at width 0 and second below width 4, so no member goes past width - 1.
        if (width > 0) first = {0, static_cast<int>(width) - 1};
        if (width > 3) second = {1, static_cast<int>(width) - 2};
        block.pushMembers(first);
        block.pushEmpty();
        bits::Words words(block.wordCount(), 0);
        for (int m : second) bits::set(words, static_cast<size_t>(m));
        block.push(words.data());
        ASSERT_EQ(block.size(), 3u);
        EXPECT_EQ(block.membersOf(0), first);
        EXPECT_TRUE(bits::empty(block[1], block.wordCount()));
        EXPECT_EQ(block.membersOf(2), second);
        if (block.wordCount() > 0) {
            // Set i starts i * wordCount() words after set 0.
            EXPECT_EQ(block[2], block[0] + 2 * block.wordCount());  // one contiguous block
        }

        BitSetBlock more(width);
        more.pushMembers(second);
        block.append(more);
        ASSERT_EQ(block.size(), 4u);
        EXPECT_EQ(block.membersOf(3), second);
        // operator[] points into the block, so clearing here changes the stored set and, as
        // checked next, no other.
        for (int m : second) bits::clear(block[3], static_cast<size_t>(m));  // written in place
        EXPECT_TRUE(bits::empty(block[3], block.wordCount()));
        EXPECT_EQ(block.membersOf(0), first);
        block.clear();
        EXPECT_TRUE(block.empty());
    }
}

}  // namespace
}  // namespace tessel
