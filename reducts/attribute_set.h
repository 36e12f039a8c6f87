// Attribute sets: bit sets over the condition attributes of a decision table, stored in 64-bit
// words so that subset, intersection and cardinality tests run a word at a time. Any number of
// attributes is allowed; a set array keeps many sets of one width in one contiguous block.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tessel::reducts {

using Word = std::uint64_t;

inline std::size_t wordsFor(std::size_t attributeCount) { return (attributeCount + 63) / 64; }

inline void setBit(Word* s, std::size_t j) { s[j / 64] |= Word{1} << (j % 64); }
inline void clearBit(Word* s, std::size_t j) { s[j / 64] &= ~(Word{1} << (j % 64)); }
inline bool testBit(const Word* s, std::size_t j) { return (s[j / 64] >> (j % 64)) & 1u; }

inline std::size_t cardinality(const Word* s, std::size_t w) {
    std::size_t c = 0;
    for (std::size_t i = 0; i < w; ++i) c += static_cast<std::size_t>(std::popcount(s[i]));
    return c;
}

inline bool isSubset(const Word* a, const Word* b, std::size_t w) {  // a within b
    for (std::size_t i = 0; i < w; ++i)
        if (a[i] & ~b[i]) return false;
    return true;
}

inline bool intersects(const Word* a, const Word* b, std::size_t w) {
    for (std::size_t i = 0; i < w; ++i)
        if (a[i] & b[i]) return true;
    return false;
}

inline bool sameSet(const Word* a, const Word* b, std::size_t w) {
    for (std::size_t i = 0; i < w; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline bool isEmpty(const Word* s, std::size_t w) {
    for (std::size_t i = 0; i < w; ++i)
        if (s[i]) return false;
    return true;
}

// The attributes of a set in ascending order.
inline std::vector<int> members(const Word* s, std::size_t w) {
    std::vector<int> out;
    for (std::size_t i = 0; i < w; ++i)
        for (Word x = s[i]; x; x &= x - 1) out.push_back(static_cast<int>(i * 64 + std::countr_zero(x)));
    return out;
}

// Many sets of the same width, one after another in one block.
class SetArray {
public:
    explicit SetArray(std::size_t attributeCount = 0)
        : attributeCount_(attributeCount), wordCount_(wordsFor(attributeCount)) {}

    std::size_t attributeCount() const { return attributeCount_; }
    std::size_t wordCount() const { return wordCount_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const Word* operator[](std::size_t i) const { return words_.data() + i * wordCount_; }
    Word* operator[](std::size_t i) { return words_.data() + i * wordCount_; }

    void push(const Word* s) {
        words_.insert(words_.end(), s, s + wordCount_);
        ++size_;
    }
    void pushEmpty() {
        words_.resize(words_.size() + wordCount_, 0);
        ++size_;
    }
    void append(const SetArray& other) {
        words_.insert(words_.end(), other.words_.begin(), other.words_.end());
        size_ += other.size_;
    }
    void clear() {
        words_.clear();
        size_ = 0;
    }
    void reserve(std::size_t sets) { words_.reserve(sets * wordCount_); }

    // A set given by its attributes (convenient for tests and small callers).
    void pushMembers(const std::vector<int>& attributes) {
        pushEmpty();
        for (int a : attributes) setBit((*this)[size_ - 1], static_cast<std::size_t>(a));
    }
    std::vector<int> membersOf(std::size_t i) const { return members((*this)[i], wordCount_); }

private:
    std::size_t attributeCount_ = 0;
    std::size_t wordCount_ = 0;
    std::size_t size_ = 0;
    std::vector<Word> words_;
};

}  // namespace tessel::reducts
