// A set of examples of one table as a bitset over their positions: intersections and counts are
// word-wise ANDs and popcounts.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

namespace tessel {

class ExampleSet {
public:
    ExampleSet() = default;
    // Allocates one 64-bit word per 64 positions, rounding up: size 70 gives 2 words. A full set
    // starts with every bit on, and trim then clears the 58 padding bits past position 69, so
    // count() returns 70.
    explicit ExampleSet(int size, bool full = false)
        : words_(static_cast<size_t>((size + 63) / 64), full ? ~uint64_t{0} : 0), size_(size) {
        if (full) trim();
    }

    int size() const { return size_; }
    // Bit i lives in word i>>6 at bit i&63, so position 70 is bit 6 of word 1. Nothing checks the
    // range: i must lie in [0, size).
    void set(int i) { words_[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63); }
    void reset(int i) { words_[static_cast<size_t>(i) >> 6] &= ~(uint64_t{1} << (i & 63)); }
    bool test(int i) const { return (words_[static_cast<size_t>(i) >> 6] >> (i & 63)) & 1u; }

    int count() const {
        int n = 0;
        for (uint64_t w : words_) n += std::popcount(w);
        return n;
    }
    bool empty() const {
        for (uint64_t w : words_)
            if (w) return false;
        return true;
    }
    // The loop runs over this set's words and indexes o's words the same way, so both sets must
    // have the same size. The same holds for the other two-set operations below.
    ExampleSet& operator&=(const ExampleSet& o) {
        for (size_t i = 0; i < words_.size(); ++i) words_[i] &= o.words_[i];
        return *this;
    }
    ExampleSet& operator|=(const ExampleSet& o) {
        for (size_t i = 0; i < words_.size(); ++i) words_[i] |= o.words_[i];
        return *this;
    }
    // Removes the members of o.
    ExampleSet& subtract(const ExampleSet& o) {
        for (size_t i = 0; i < words_.size(); ++i) words_[i] &= ~o.words_[i];
        return *this;
    }
    // Returns the size of the intersection without building it.
    int countAnd(const ExampleSet& o) const {
        int n = 0;
        for (size_t i = 0; i < words_.size(); ++i) n += std::popcount(words_[i] & o.words_[i]);
        return n;
    }
    // True when no word has a bit that o lacks; an empty set is a subset of every set.
    bool subsetOf(const ExampleSet& o) const {
        for (size_t i = 0; i < words_.size(); ++i)
            if (words_[i] & ~o.words_[i]) return false;
        return true;
    }
    // Compares words and size, so equal members compare equal only while the padding bits stay
    // zero, which trim keeps for full sets.
    bool operator==(const ExampleSet& o) const = default;

    // Calls f(position) for every member in ascending order.
    template <class F>
    void forEach(F&& f) const {
        for (size_t i = 0; i < words_.size(); ++i) {
            uint64_t w = words_[i];
            while (w) {
                // countr_zero gives the lowest remaining bit, and w &= w - 1 clears it: w = 0b1010
                // in word 0 yields 1, then 3.
                f(static_cast<int>(i * 64 + static_cast<size_t>(std::countr_zero(w))));
                w &= w - 1;
            }
        }
    }
    std::vector<int> positions() const {
        std::vector<int> out;
        forEach([&](int p) { out.push_back(p); });
        return out;
    }
    // Positions that repeat set the same bit once.
    static ExampleSet of(int size, const std::vector<int>& positions) {
        ExampleSet s(size);
        for (int p : positions) s.set(p);
        return s;
    }

private:
    void trim() {
        // Keeps the low size % 64 bits of the last word. For size 70 the mask is (1 << 6) - 1.
        // When size is a multiple of 64 there is no padding, and skipping that case also avoids a
        // 64-bit shift.
        if (size_ % 64 && !words_.empty()) words_.back() &= (uint64_t{1} << (size_ % 64)) - 1;
    }
    std::vector<uint64_t> words_;
    int size_ = 0;
};

}  // namespace tessel
