// Sets of examples as bit vectors over example positions (64 positions per word).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessel {

using BitWords = std::vector<uint64_t>;

inline size_t wordsFor(size_t bits) { return (bits + 63) / 64; }

inline void setBit(std::span<uint64_t> words, size_t i) { words[i >> 6] |= uint64_t{1} << (i & 63); }
inline void clearBit(std::span<uint64_t> words, size_t i) { words[i >> 6] &= ~(uint64_t{1} << (i & 63)); }
inline bool testBit(std::span<const uint64_t> words, size_t i) { return (words[i >> 6] >> (i & 63)) & 1; }

inline int popcount(std::span<const uint64_t> words) {
    int n = 0;
    for (uint64_t w : words) n += std::popcount(w);
    return n;
}

// Number of positions in both sets.
inline int popcountAnd(std::span<const uint64_t> a, std::span<const uint64_t> b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::popcount(a[i] & b[i]);
    return n;
}

// Calls f(position) for every position in the set, ascending.
template <class F>
inline void forEachBit(std::span<const uint64_t> words, F&& f) {
    for (size_t w = 0; w < words.size(); ++w) {
        uint64_t bits = words[w];
        while (bits) {
            f(static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
            bits &= bits - 1;
        }
    }
}

inline std::vector<int> toPositions(std::span<const uint64_t> words) {
    std::vector<int> out;
    forEachBit(words, [&](int p) { out.push_back(p); });
    return out;
}

}  // namespace tessel
