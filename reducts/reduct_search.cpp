#include "reducts/reduct_search.h"

#include <algorithm>
#include <tuple>

namespace tessel::reducts {

namespace {

// The bitmap over all subsets is used only where it stays small, whatever limit a caller asks for.
bool bitmapFits(std::size_t attributeCount, std::size_t bitmapLimit) {
    return attributeCount <= bitmapLimit && attributeCount <= 30;
}

}  // namespace

CardList::CardList(std::size_t attributeCount, std::size_t bitmapLimit)
    : n_(attributeCount), w_(bits::wordsFor(attributeCount)), useBitmap_(bitmapFits(attributeCount, bitmapLimit)) {
    if (useBitmap_) covered_.assign(bits::wordsFor(std::size_t{1} << n_), 0);
    buckets_.reserve(n_ + 1);
    for (std::size_t c = 0; c <= n_; ++c) buckets_.emplace_back(n_);
}

namespace {

// Marks every superset of start (over n attributes) in a bitmap over all subsets. The marked sets
// form an up-set, so the walk stops wherever it meets one already marked.
void coverUpward(std::vector<Word>& marks, std::size_t n, Word start, std::vector<Word>& stack) {
    auto covered = [&](Word s) { return bits::test(marks.data(), s); };
    if (covered(start)) return;
    bits::set(marks.data(), start);
    stack.assign(1, start);
    while (!stack.empty()) {
        Word s = stack.back();
        stack.pop_back();
        for (std::size_t a = 0; a < n; ++a) {
            Word t = s | (Word{1} << a);
            if (t != s && !covered(t)) {
                bits::set(marks.data(), t);
                stack.push_back(t);
            }
        }
    }
}

}  // namespace

void CardList::markUpward(Word start) { coverUpward(covered_, n_, start, stack_); }

bool CardList::hasSubsetOf(const Word* x, std::size_t card) const {
    // Sorted by cardinality: only smaller sets can lie within X (an equal one was seen before).
    for (std::size_t c = 0; c < card; ++c) {
        const BitSetBlock& bucket = buckets_[c];
        for (std::size_t i = 0; i < bucket.size(); ++i)
            if (bits::subset(bucket[i], x, w_)) return true;
    }
    return false;
}

bool CardList::insertPlain(const Word* x) {
    std::size_t card = bits::count(x, w_);
    if (useBitmap_) {
        Word index = w_ ? x[0] : 0;
        if (bits::test(covered_.data(), index)) return false;
        markUpward(index);
    } else {
        // An offered set's fate never changes: the list only grows.
        auto [it, fresh] = seen_.emplace(reinterpret_cast<const char*>(x), w_ * sizeof(Word));
        if (!fresh || hasSubsetOf(x, card)) return false;
    }
    buckets_[card].push(x);
    ++size_;
    return true;
}

BitSetBlock CardList::ordered() const {
    BitSetBlock out(n_);
    out.reserve(size_);
    for (const BitSetBlock& bucket : buckets_) out.append(bucket);
    return out;
}

BitSetBlock buildWeakDominanceTable(const DecisionTable& t, Progress* progress, std::size_t bitmapLimit) {
    const std::size_t n = t.n, w = bits::wordsFor(n), m = t.m;
    CardList list(n, bitmapLimit);
    std::vector<Word> x(w, 0);
    for (std::size_t j = 0; j < n; ++j) bits::set(x.data(), j);
    list.insertPlain(x.data());

    for (std::size_t c = 0; c < m; ++c) {
        if (progress) progress->tick(m - c);
        const double* rc = t.row(c);
        for (std::size_t i = c + 1; i < m; ++i) {
            if (t.boundary[c] && t.boundary[i]) continue;
            if (t.labels[c] == t.labels[i]) continue;
            // The element: what makes the better-labelled object better (criteria) or different
            // (other attributes). Pairs that the conditions cannot tell apart give nothing.
            const double* ri = t.row(i);
            const double* b = t.labels[c] > t.labels[i] ? rc : ri;
            const double* v = t.labels[c] > t.labels[i] ? ri : rc;
            std::fill(x.begin(), x.end(), 0);
            bool any = false;
            for (std::size_t j = 0; j < n; ++j) {
                bool in = t.criterion[j] ? b[j] > v[j] : b[j] != v[j];
                if (in) {
                    bits::set(x.data(), j);
                    any = true;
                }
            }
            if (any) list.insertPlain(x.data());
        }
    }
    return list.ordered();
}

BitSetBlock absorbTable(const BitSetBlock& table, Progress* progress, std::size_t bitmapLimit) {
    const std::size_t n = table.width(), w = table.wordCount();
    BitSetBlock out(n);
    if (bitmapFits(n, bitmapLimit)) {
        // A set is absorbed exactly when some listed set lies strictly within it.
        std::vector<Word> coveredBits(bits::wordsFor(std::size_t{1} << n), 0), stack;
        for (std::size_t i = 0; i < table.size(); ++i) {
            Word s = w ? table[i][0] : 0;
            for (std::size_t a = 0; a < n; ++a)
                if (!((s >> a) & 1u)) coverUpward(coveredBits, n, s | (Word{1} << a), stack);
        }
        auto isCovered = [&](Word s) { return bits::test(coveredBits.data(), s); };
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (progress) progress->tick(table.size() - i);
            Word s = w ? table[i][0] : 0;
            if (!isCovered(s)) out.push(table[i]);
        }
        return out;
    }
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (progress) progress->tick(table.size() - i);
        // The list comes in ascending cardinality, so a set can only be absorbed by one kept before it.
        bool keep = true;
        for (std::size_t k = 0; k < out.size() && keep; ++k)
            if (bits::subset(out[k], table[i], w)) keep = false;
        if (keep) out.push(table[i]);
    }
    return out;
}

namespace {

// Hot loops of the search. The width is a template constant for the usual case of up to 64
// attributes so that the word loops vanish; 0 means the width of the elements.
//
// The list manipulations of the search (each round: the new extensions, last found first, then
// the kept sets in reverse order) are not carried out on the list itself. Unrolled, the list after
// round r holds first the sets born in rounds of the same parity as r, newest round first and
// each round's sets last found first, then those born in rounds of the other parity, oldest round
// first and in the order found. So each set only records its round and its place in that round,
// and the order is recovered by sorting whenever it is needed. The sets live in slots with one
// bit column per attribute, so the sets that miss an element come from a few word-wise passes.
template <std::size_t FixedWords>
BitSetBlock primeImplicants(const BitSetBlock& elements, Progress* progress) {
    const std::size_t n = elements.width(), count = elements.size();
    const std::size_t w = FixedWords ? FixedWords : elements.wordCount();

    // The elements by attribute: column a holds one bit per element that contains a. An
    // implicant's private elements (those it meets in one attribute only) then come from a few
    // word-wise passes over the columns of its attributes.
    const std::size_t stride = bits::wordsFor(count);
    std::vector<Word> columns(n * stride, 0);
    for (std::size_t e = 0; e < count; ++e)
        for (int a : bits::members(elements[e], w))
            bits::set(columns.data() + static_cast<std::size_t>(a) * stride, e);
    auto column = [&](std::size_t a) { return columns.data() + a * stride; };

    // Implicant slots.
    std::vector<Word> sets;            // w words per slot
    std::vector<long long> born, rank;  // round of birth (-1: the empty start set), place in it
    std::vector<Word> live;            // one bit per slot in use
    std::vector<Word> holders;         // per attribute, one bit per slot whose set holds it
    std::size_t capacityWords = 0, slotCount = 0;
    std::vector<std::size_t> freeSlots;

    auto addSlot = [&](const Word* set, long long round, long long place) {
        std::size_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = slotCount++;
            if (slot >= capacityWords * 64) {
                std::size_t grown = std::max<std::size_t>(1, capacityWords * 2);
                std::vector<Word> wider(n * grown, 0);
                for (std::size_t a = 0; a < n; ++a)
                    std::copy_n(holders.data() + a * capacityWords, capacityWords, wider.data() + a * grown);
                holders.swap(wider);
                live.resize(grown, 0);
                capacityWords = grown;
            }
            sets.resize(slotCount * w);
            born.resize(slotCount);
            rank.resize(slotCount);
        }
        std::copy_n(set, w, sets.data() + slot * w);
        born[slot] = round;
        rank[slot] = place;
        const Word bit = Word{1} << (slot % 64);
        live[slot / 64] |= bit;
        bits::forEach(set, w, [&](int a) { holders[static_cast<std::size_t>(a) * capacityWords + slot / 64] |= bit; });
    };
    auto removeSlot = [&](std::size_t slot) {
        const Word bit = Word{1} << (slot % 64);
        live[slot / 64] &= ~bit;
        const Word* set = sets.data() + slot * w;
        bits::forEach(set, w, [&](int a) { holders[static_cast<std::size_t>(a) * capacityWords + slot / 64] &= ~bit; });
        freeSlots.push_back(slot);
    };
    // List order after round r.
    auto listOrder = [&](long long r) {
        return [&, r](std::size_t x, std::size_t y) {
            auto key = [&](std::size_t s) {
                bool later = ((r - born[s]) & 1) != 0;
                return later ? std::tuple(1, born[s], rank[s]) : std::tuple(0, -born[s], -rank[s]);
            };
            return key(x) < key(y);
        };
    };

    std::vector<Word> empty(w, 0);
    addSlot(empty.data(), -1, 0);

    std::vector<std::size_t> missing;
    std::vector<Word> extended, ones(stride), twos(stride), privates, grownSet(w);
    std::vector<int> attributes;
    for (std::size_t k = 0; k < count; ++k) {
        if (progress) progress->tick(count - k);
        const Word* K = elements[k];
        const std::vector<int> candidates = bits::members(K, w);

        // The implicants that miss K, in list order: they are replaced by their extensions.
        missing.clear();
        const std::size_t usedWords = bits::wordsFor(slotCount);
        for (std::size_t i = 0; i < usedWords; ++i) {
            Word m = live[i];
            for (int a : candidates) m &= ~holders[static_cast<std::size_t>(a) * capacityWords + i];
            for (; m; m &= m - 1) missing.push_back(i * 64 + static_cast<std::size_t>(std::countr_zero(m)));
        }
        if (missing.empty()) continue;
        std::sort(missing.begin(), missing.end(), listOrder(static_cast<long long>(k) - 1));

        // Only the elements 0..k count.
        const std::size_t length = k / 64 + 1;
        const Word lastMask = (k % 64 == 63) ? ~Word{0} : ((Word{1} << (k % 64 + 1)) - 1);
        std::size_t extendedCount = 0;
        for (std::size_t slot : missing) {
            const Word* X = sets.data() + slot * w;
            attributes.clear();
            bits::forEach(X, w, [&](int a) { attributes.push_back(a); });
            std::fill_n(ones.begin(), length, 0);
            std::fill_n(twos.begin(), length, 0);
            for (int a : attributes) {
                const Word* col = column(static_cast<std::size_t>(a));
                for (std::size_t i = 0; i < length; ++i) {
                    twos[i] |= ones[i] & col[i];
                    ones[i] |= col[i];
                }
            }
            ones[length - 1] &= lastMask;
            privates.resize(attributes.size() * length);
            for (std::size_t r = 0; r < attributes.size(); ++r) {
                const Word* col = column(static_cast<std::size_t>(attributes[r]));
                Word* p = privates.data() + r * length;
                for (std::size_t i = 0; i < length; ++i) p[i] = col[i] & ones[i] & ~twos[i];
            }
            // X + {d} stays minimal when every attribute of X keeps a private element without d.
            for (int d : candidates) {
                const Word* without = column(static_cast<std::size_t>(d));
                bool accepted = true;
                for (std::size_t r = 0; r < attributes.size() && accepted; ++r) {
                    const Word* p = privates.data() + r * length;
                    bool witness = false;
                    for (std::size_t i = 0; i < length && !witness; ++i) witness = (p[i] & ~without[i]) != 0;
                    accepted = witness;
                }
                if (!accepted) continue;
                std::copy_n(X, w, grownSet.begin());
                bits::set(grownSet.data(), static_cast<std::size_t>(d));
                extended.resize((extendedCount + 1) * w);
                std::copy_n(grownSet.begin(), w, extended.data() + extendedCount++ * w);
            }
        }
        for (std::size_t slot : missing) removeSlot(slot);
        for (std::size_t e = 0; e < extendedCount; ++e)
            addSlot(extended.data() + e * w, static_cast<long long>(k), static_cast<long long>(e));
    }

    std::vector<std::size_t> order;
    for (std::size_t slot = 0; slot < slotCount; ++slot)
        if (bits::test(live.data(), slot)) order.push_back(slot);
    std::sort(order.begin(), order.end(), listOrder(static_cast<long long>(count) - 1));
    BitSetBlock implicants(n);
    implicants.reserve(order.size());
    for (std::size_t slot : order) implicants.push(sets.data() + slot * w);
    return implicants;
}

}  // namespace

BitSetBlock fastPrimeImplicants(const BitSetBlock& elements, Progress* progress) {
    if (elements.wordCount() == 1) return primeImplicants<1>(elements, progress);
    return primeImplicants<0>(elements, progress);
}

std::vector<Word> coreOf(const BitSetBlock& absorbed) {
    std::vector<Word> core(absorbed.wordCount(), 0);
    for (std::size_t i = 0; i < absorbed.size(); ++i)
        if (bits::count(absorbed[i], absorbed.wordCount()) == 1)
            for (std::size_t j = 0; j < absorbed.wordCount(); ++j) core[j] |= absorbed[i][j];
    return core;
}

SearchResult runSearch(const DecisionTable& table, std::FILE* out, Progress* progress) {
    SearchResult result;

    std::fputs("Creating weak dominance table via card list\n\n", out);
    std::fflush(out);
    if (progress) progress->restart();
    BitSetBlock elements = buildWeakDominanceTable(table, progress);
    result.created = elements.size();
    std::fprintf(out, "\n\nCreated : %zu weak dominance elements\n\n", result.created);

    std::fputs("Absorbing table\n\n", out);
    std::fflush(out);
    if (progress) progress->restart();
    BitSetBlock absorbed = absorbTable(elements, progress);
    elements = BitSetBlock();
    result.absorbedCount = absorbed.size();
    std::fprintf(out, "\n\nAbsorbed to %zu elements\n\n", result.absorbedCount);

    std::fputs("Finding reducts using Fast Prime Implicant\n\n", out);
    std::fflush(out);
    if (progress) progress->restart();
    result.reducts = fastPrimeImplicants(absorbed, progress);
    std::fputs("\n\n", out);

    result.core = coreOf(absorbed);
    return result;
}

}  // namespace tessel::reducts
