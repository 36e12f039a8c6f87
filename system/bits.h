// Sets of small non-negative integers (example positions, attribute numbers) as bits in 64-bit
// words, so that intersections, counts and subset tests run a word at a time.
//
// The word-level operations work on a set's words given as a pointer and a width in words (for sets
// kept side by side in one block) or as a span. BitSet owns the words of one set; BitSetBlock keeps
// many sets of one width one after another in one contiguous block. Everything is inline: these are
// the inner loops of the approximations, the rule inductions and the reduct search.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tessel {

namespace bits {

using Word = std::uint64_t;
using Words = std::vector<Word>;  // the words of one set whose width is known from elsewhere

constexpr std::size_t wordsFor(std::size_t members) { return (members + 63) / 64; }

inline void set(Word* s, std::size_t i) { s[i >> 6] |= Word{1} << (i & 63); }
inline void clear(Word* s, std::size_t i) { s[i >> 6] &= ~(Word{1} << (i & 63)); }
inline bool test(const Word* s, std::size_t i) { return (s[i >> 6] >> (i & 63)) & 1u; }

inline int count(const Word* s, std::size_t width) {
    int n = 0;
    for (const Word* end = s + width; s != end; ++s) n += std::popcount(*s);  // a pointer loop: fewer registers
    return n;
}

// Number of members in both sets.
inline int countAnd(const Word* a, const Word* b, std::size_t width) {
    int n = 0;
    for (std::size_t i = 0; i < width; ++i) n += std::popcount(a[i] & b[i]);
    return n;
}

// a lies within b.
inline bool subset(const Word* a, const Word* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (a[i] & ~b[i]) return false;
    return true;
}

inline bool intersects(const Word* a, const Word* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (a[i] & b[i]) return true;
    return false;
}

inline bool empty(const Word* s, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (s[i]) return false;
    return true;
}

inline bool equal(const Word* a, const Word* b, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// Calls f(member) for every member in ascending order.
template <class F>
inline void forEach(const Word* s, std::size_t width, F&& f) {
    for (std::size_t i = 0; i < width; ++i)
        for (Word w = s[i]; w; w &= w - 1) f(static_cast<int>(i * 64 + static_cast<std::size_t>(std::countr_zero(w))));
}

// The members in ascending order.
inline std::vector<int> members(const Word* s, std::size_t width) {
    std::vector<int> out;
    forEach(s, width, [&](int m) { out.push_back(m); });
    return out;
}

// The same over spans (the width is the span's size; both spans of a pair have the same size).
inline void set(std::span<Word> s, std::size_t i) { set(s.data(), i); }
inline void clear(std::span<Word> s, std::size_t i) { clear(s.data(), i); }
inline bool test(std::span<const Word> s, std::size_t i) { return test(s.data(), i); }
inline int count(std::span<const Word> s) { return count(s.data(), s.size()); }
inline int countAnd(std::span<const Word> a, std::span<const Word> b) { return countAnd(a.data(), b.data(), a.size()); }
inline bool subset(std::span<const Word> a, std::span<const Word> b) { return subset(a.data(), b.data(), a.size()); }
inline bool intersects(std::span<const Word> a, std::span<const Word> b) {
    return intersects(a.data(), b.data(), a.size());
}
inline bool empty(std::span<const Word> s) { return empty(s.data(), s.size()); }
inline bool equal(std::span<const Word> a, std::span<const Word> b) { return equal(a.data(), b.data(), a.size()); }
template <class F>
inline void forEach(std::span<const Word> s, F&& f) {
    forEach(s.data(), s.size(), static_cast<F&&>(f));
}
inline std::vector<int> members(std::span<const Word> s) { return members(s.data(), s.size()); }

}  // namespace bits

// One set over the members [0, size).
class BitSet {
public:
    BitSet() = default;
    explicit BitSet(int size, bool full = false)
        : words_(bits::wordsFor(static_cast<std::size_t>(size)), full ? ~bits::Word{0} : 0), size_(size) {
        if (full && size_ % 64 && !words_.empty()) words_.back() &= (bits::Word{1} << (size_ % 64)) - 1;
    }
    static BitSet of(int size, const std::vector<int>& members) {
        BitSet s(size);
        for (int m : members) s.set(m);
        return s;
    }

    int size() const { return size_; }
    std::span<bits::Word> words() { return words_; }
    std::span<const bits::Word> words() const { return words_; }

    void set(int i) { bits::set(words_.data(), static_cast<std::size_t>(i)); }
    void clear(int i) { bits::clear(words_.data(), static_cast<std::size_t>(i)); }
    bool test(int i) const { return bits::test(words_.data(), static_cast<std::size_t>(i)); }
    int count() const { return bits::count(words_.data(), words_.size()); }
    bool empty() const { return bits::empty(words_.data(), words_.size()); }

    BitSet& operator&=(const BitSet& o) {
        for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= o.words_[i];
        return *this;
    }
    BitSet& operator|=(const BitSet& o) {
        for (std::size_t i = 0; i < words_.size(); ++i) words_[i] |= o.words_[i];
        return *this;
    }
    // Removes the members of o.
    BitSet& subtract(const BitSet& o) {
        for (std::size_t i = 0; i < words_.size(); ++i) words_[i] &= ~o.words_[i];
        return *this;
    }
    int countAnd(const BitSet& o) const { return bits::countAnd(words_.data(), o.words_.data(), words_.size()); }
    bool subsetOf(const BitSet& o) const { return bits::subset(words_.data(), o.words_.data(), words_.size()); }
    bool intersects(const BitSet& o) const { return bits::intersects(words_.data(), o.words_.data(), words_.size()); }
    bool operator==(const BitSet& o) const = default;

    template <class F>
    void forEach(F&& f) const {
        bits::forEach(words_.data(), words_.size(), static_cast<F&&>(f));
    }
    std::vector<int> members() const { return bits::members(words_.data(), words_.size()); }

private:
    bits::Words words_;
    int size_ = 0;
};

// Many sets over the members [0, width), one after another in one block; set i is the words
// [i * wordCount(), (i + 1) * wordCount()).
class BitSetBlock {
public:
    explicit BitSetBlock(std::size_t width = 0) : width_(width), wordCount_(bits::wordsFor(width)) {}

    std::size_t width() const { return width_; }
    std::size_t wordCount() const { return wordCount_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    const bits::Word* operator[](std::size_t i) const { return words_.data() + i * wordCount_; }
    bits::Word* operator[](std::size_t i) { return words_.data() + i * wordCount_; }

    void push(const bits::Word* s) {
        words_.insert(words_.end(), s, s + wordCount_);
        ++size_;
    }
    void pushEmpty() {
        words_.resize(words_.size() + wordCount_, 0);
        ++size_;
    }
    // A set given by its members.
    void pushMembers(const std::vector<int>& members) {
        pushEmpty();
        for (int m : members) bits::set((*this)[size_ - 1], static_cast<std::size_t>(m));
    }
    void append(const BitSetBlock& other) {
        words_.insert(words_.end(), other.words_.begin(), other.words_.end());
        size_ += other.size_;
    }
    void clear() {
        words_.clear();
        size_ = 0;
    }
    void reserve(std::size_t sets) { words_.reserve(sets * wordCount_); }
    std::vector<int> membersOf(std::size_t i) const { return bits::members((*this)[i], wordCount_); }

private:
    std::size_t width_ = 0;
    std::size_t wordCount_ = 0;
    std::size_t size_ = 0;
    bits::Words words_;
};

}  // namespace tessel
