/*
 * Computes dominance cones of the active examples without testing every pair. The constructor
 * turns the gain and cost criteria into dense ranks, splits the examples into groups by the
 * attributes without preference, and cuts each run of one group and class into blocks. Each block
 * keeps its members sorted by rank on every criterion. A tile pairs a row block with a block of
 * the same group: classify settles empty and full tiles from rank bounds alone, and tile computes
 * mixed ones with one sweep per criterion. classCounts, extremeClasses and forEachRow walk such
 * tiles across threads with one scratch buffer per thread. coneSectionBytes sizes the written cone
 * sections from the counts.
 */
#include "approx/dominance.h"

#include <algorithm>
#include <numeric>

#include "system/threads.h"

namespace tessel {

// x dominates y when no condition attribute is against it: x is at least as good on gain and cost
// attributes and equal on those without preference. An unset preference never fails but still
// counts as compared. So false means either that a test failed or that there is no condition
// attribute.
bool dominates(const Example& x, const Example& y, const std::vector<Attribute>& attributes) {
    bool compared = false;
    for (const Attribute& a : attributes) {
        if (!a.isCondition()) continue;
        const ExampleValue& xv = x.values[static_cast<size_t>(a.position)];
        const ExampleValue& yv = y.values[static_cast<size_t>(a.position)];
        switch (a.preference) {
            case Preference::Gain:
                if (xv.number < yv.number) return false;
                break;
            case Preference::Cost:
                if (xv.number > yv.number) return false;
                break;
            case Preference::NoPreference:
                if (a.kind == AttributeKind::Continuous ? xv.number != yv.number : xv.code != yv.code) return false;
                break;
            case Preference::Unset:
                break;
        }
        compared = true;
    }
    return compared;
}

namespace {

using Block = Dominance::Block;

// order[q * n + i] is the local index of the i-th member by rising rank on criterion q, and
// sorted[q * n + i] is that rank; equal ranks keep local index order. lo and hi hold each
// criterion's rank bounds for classify, and stay 0 in an empty block.
Block makeBlock(int group, int cls, std::vector<int32_t> members, const std::vector<uint32_t>& rank, int criteria) {
    Block b;
    b.group = group;
    b.cls = cls;
    b.members = std::move(members);
    const size_t n = b.members.size(), d = static_cast<size_t>(criteria);
    b.order.resize(n * d);
    b.sorted.resize(n * d);
    b.lo.assign(d, 0);
    b.hi.assign(d, 0);
    std::vector<uint32_t> local(n);
    for (size_t q = 0; q < d; ++q) {
        std::iota(local.begin(), local.end(), 0u);
        auto key = [&](uint32_t i) { return rank[static_cast<size_t>(b.members[i]) * d + q]; };
        std::sort(local.begin(), local.end(), [&](uint32_t a, uint32_t c) {
            return key(a) < key(c) || (key(a) == key(c) && a < c);
        });
        for (size_t i = 0; i < n; ++i) {
            b.order[q * n + i] = local[i];
            b.sorted[q * n + i] = key(local[i]);
        }
        if (n > 0) {
            b.lo[q] = b.sorted[q * n];
            b.hi[q] = b.sorted[q * n + n - 1];
        }
    }
    return b;
}

enum class TileKind { Empty, Full, Mixed };

// Whether some, every or no column of the block can be in the cone of some row of the other.
TileKind classify(const Block& rows, const Block& columns, Cone cone, int criteria) {
    bool full = true;
    for (size_t q = 0; q < static_cast<size_t>(criteria); ++q) {
        if (cone == Cone::Dominating) {
            // In the dominating cone a column belongs to a row when it ranks at least as high on
            // every criterion. If the best column is below the worst row on one criterion, no pair
            // qualifies. If the worst column reaches the best row on all criteria, every pair
            // qualifies. With no criteria the tile is Full.
            if (columns.hi[q] < rows.lo[q]) return TileKind::Empty;
            if (columns.lo[q] < rows.hi[q]) full = false;
        } else {
            // Mirror tests for the dominated cone, where a column must rank at most as high as the
            // row.
            if (columns.lo[q] > rows.hi[q]) return TileKind::Empty;
            if (columns.hi[q] > rows.lo[q]) full = false;
        }
    }
    return full ? TileKind::Full : TileKind::Mixed;
}

}  // namespace

// blockSize_ is at least 1, so the block cutting loop always advances.
Dominance::Dominance(const InformationTable& table, DominanceOptions options)
    : blockSize_(std::max(options.blockSize, 1)), threads_(options.threads) {
    const size_t n = table.examples.size();
    exampleCount_ = static_cast<int>(n);
    classCount_ = std::max(table.classCount(), 0);
    const int K = classCount_;
    active_.assign(bits::wordsFor(n), 0);
    // class_ stays -1 for inactive examples and becomes K for active ones whose class is out of
    // range, which classCounts then tallies in slot K.
    class_.assign(n, -1);
    groupOf_.assign(n, -1);

    std::vector<int32_t> activeList;
    for (const Example& e : table.examples)
        if (e.active) {
            bits::set(active_, static_cast<size_t>(e.position));
            activeList.push_back(e.position);
            int c = table.classOf(e);
            if (c < 0 || c >= K) {
                c = K;
                allClassesValid_ = false;
            }
            class_[static_cast<size_t>(e.position)] = c;
        }

    // Criteria become dense ranks (larger is better); attributes without preference split the
    // examples into groups that never compare; an unset preference compares nothing.
    std::vector<const Attribute*> ordered, grouping;
    for (const Attribute& a : table.attributes) {
        if (!a.isCondition()) continue;
        // Any condition attribute, even one of unset preference, makes the table comparable;
        // without one, every query returns empty cones.
        comparable_ = true;
        if (a.preference == Preference::Gain || a.preference == Preference::Cost) ordered.push_back(&a);
        else if (a.preference == Preference::NoPreference) grouping.push_back(&a);
    }
    // blocks_ and groups_ stay empty here, so no tile is ever visited.
    if (!comparable_ || activeList.empty()) return;

    criteria_ = static_cast<int>(ordered.size());
    const size_t d = ordered.size();
    rank_.assign(n * d, 0);
    // Dense ranks from (value, position) pairs sorted in one contiguous array; equal values (as the
    // pairwise test compares them) share a rank.
    auto denseRanks = [&](std::vector<std::pair<double, int32_t>>& keyed, auto&& store) {
        std::sort(keyed.begin(), keyed.end());
        uint32_t r = 0;
        for (size_t i = 0; i < keyed.size(); ++i) {
            // The rank rises only where the value changes: gain values 3, 5, 3 give ranks 0, 1, 0.
            if (i > 0 && keyed[i].first != keyed[i - 1].first) ++r;
            store(keyed[i].second, r);
        }
    };
    std::vector<std::pair<double, int32_t>> keyed(activeList.size());
    for (size_t q = 0; q < d; ++q) {
        const Attribute& a = *ordered[q];
        const size_t col = static_cast<size_t>(a.position);
        // Ascending for gain, descending for cost: the better value ranks higher.
        const double sign = a.preference == Preference::Gain ? 1.0 : -1.0;
        for (size_t i = 0; i < activeList.size(); ++i) {
            const int32_t p = activeList[i];
            keyed[i] = {sign * table.examples[static_cast<size_t>(p)].values[col].number, p};
        }
        denseRanks(keyed, [&](int32_t p, uint32_t r) { rank_[static_cast<size_t>(p) * d + q] = r; });
    }

    // Groups: refined attribute by attribute, comparing the keys as the pairwise test compares them.
    std::vector<uint32_t> group(n, 0);
    for (const Attribute* a : grouping) {
        const size_t col = static_cast<size_t>(a->position);
        for (size_t i = 0; i < activeList.size(); ++i) {
            const ExampleValue& v = table.examples[static_cast<size_t>(activeList[i])].values[col];
            keyed[i] = {a->kind == AttributeKind::Continuous ? v.number : static_cast<double>(v.code), activeList[i]};
        }
        std::vector<uint32_t> code(n, 0);
        denseRanks(keyed, [&](int32_t p, uint32_t r) { code[static_cast<size_t>(p)] = r; });
        std::vector<std::pair<uint64_t, int32_t>> composite(activeList.size());
        for (size_t i = 0; i < activeList.size(); ++i) {
            const size_t p = static_cast<size_t>(activeList[i]);
            // The current group and the attribute's dense code share one key, and renumbering
            // splits each group by the new attribute. After the last attribute, examples share a
            // group exactly when they are equal on every attribute without preference. Blocks of
            // different groups therefore never need comparing.
            composite[i] = {(static_cast<uint64_t>(group[p]) << 32) | code[p], activeList[i]};
        }
        std::sort(composite.begin(), composite.end());
        uint32_t g = 0;
        for (size_t i = 0; i < composite.size(); ++i) {
            if (i > 0 && composite[i].first != composite[i - 1].first) ++g;
            group[static_cast<size_t>(composite[i].second)] = g;
        }
    }
    int groups = 0;
    for (int32_t p : activeList) {
        groupOf_[static_cast<size_t>(p)] = static_cast<int32_t>(group[static_cast<size_t>(p)]);
        // Dense numbering leaves no gap, so groups is the group count and every group has an
        // example.
        groups = std::max(groups, static_cast<int>(group[static_cast<size_t>(p)]) + 1);
    }

    // Within a group and class, falling overall rank: neighbours in a block are alike, so the rank
    // bounds of a block are tight and whole tiles can be decided from them.
    std::vector<double> score(n, 0.0);
    for (size_t q = 0; q < d; ++q) {
        // top starts at 1 so a criterion whose ranks are all 0 adds nothing instead of dividing by
        // zero; each criterion adds at most 1 to the score.
        uint32_t top = 1;
        for (int32_t p : activeList) top = std::max(top, rank_[static_cast<size_t>(p) * d + q]);
        for (int32_t p : activeList)
            score[static_cast<size_t>(p)] += static_cast<double>(rank_[static_cast<size_t>(p) * d + q]) / top;
    }
    struct Place {
        int32_t group, cls;
        double score;
        int32_t position;
    };
    std::vector<Place> places;
    places.reserve(activeList.size());
    for (int32_t p : activeList)
        places.push_back({groupOf_[static_cast<size_t>(p)], class_[static_cast<size_t>(p)], score[static_cast<size_t>(p)], p});
    // Sorting by group, then class, then falling score keeps each group's blocks contiguous and in
    // rising class order. forEachTile's ranges and extremeClasses' candidate order rely on this.
    std::sort(places.begin(), places.end(), [](const Place& x, const Place& y) {
        if (x.group != y.group) return x.group < y.group;
        if (x.cls != y.cls) return x.cls < y.cls;
        if (x.score != y.score) return x.score > y.score;
        return x.position < y.position;
    });
    std::vector<int32_t> sequence;
    sequence.reserve(places.size());
    for (const Place& pl : places) sequence.push_back(pl.position);
    groups_.assign(static_cast<size_t>(groups), GroupRange{0, 0});
    const size_t B = static_cast<size_t>(blockSize_);
    for (size_t i = 0; i < sequence.size();) {
        const int g = groupOf_[static_cast<size_t>(sequence[i])], c = class_[static_cast<size_t>(sequence[i])];
        size_t j = i;
        // A block ends at blockSize_ members or where group or class changes: with block size 2, a
        // run of 5 examples of one group and class gives blocks of 2, 2 and 1.
        while (j < sequence.size() && j - i < B && groupOf_[static_cast<size_t>(sequence[j])] == g &&
               class_[static_cast<size_t>(sequence[j])] == c)
            ++j;
        // A group's first block still finds end at 0 and sets begin; later blocks only move end.
        if (groups_[static_cast<size_t>(g)].end == 0) groups_[static_cast<size_t>(g)].begin = blocks_.size();
        blocks_.push_back(makeBlock(g, c, std::vector<int32_t>(sequence.begin() + static_cast<ptrdiff_t>(i),
                                                               sequence.begin() + static_cast<ptrdiff_t>(j)),
                                    rank_, criteria_));
        groups_[static_cast<size_t>(g)].end = blocks_.size();
        i = j;
    }
}

int Dominance::threadCount() const { return threadsFor(threads_); }

// bits[r * W ...]: the columns in the cone of row r, W = words of the column block. Rows marked in
// skipRow are left as they are.
void Dominance::tile(const Block& rows, const Block& columns, Cone cone, std::vector<uint64_t>& bits,
                     const std::vector<uint8_t>* skipRow) const {
    // Rows and columns here are indices local to their blocks, and W words hold one row's column
    // bits.
    const size_t R = rows.size(), C = columns.size(), W = bits::wordsFor(C);
    bits.assign(R * W, 0);
    if (criteria_ == 0) {
        // With no gain or cost criterion, every pair within a group is in the cone.
        for (size_t r = 0; r < R; ++r)
            for (size_t c = 0; c < C; ++c) bits::set(bits.data() + r * W, c);
        return;
    }
    std::vector<uint64_t> seen(W);
    for (size_t q = 0; q < static_cast<size_t>(criteria_); ++q) {
        std::fill(seen.begin(), seen.end(), 0);
        const uint32_t* rowOrder = rows.order.data() + q * R;
        const uint32_t* rowRank = rows.sorted.data() + q * R;
        const uint32_t* colOrder = columns.order.data() + q * C;
        const uint32_t* colRank = columns.sorted.data() + q * C;
        auto narrow = [&](size_t r) {
            if (skipRow && (*skipRow)[r]) return;
            uint64_t* row = bits.data() + r * W;
            // The first criterion sets the row and later ones intersect with it, so a row ends
            // with exactly the columns that pass every criterion.
            if (q == 0) std::copy(seen.begin(), seen.end(), row);
            else
                for (size_t w = 0; w < W; ++w) row[w] &= seen[w];
        };
        if (cone == Cone::Dominating) {
            // Falling ranks: the columns seen so far are those ranked at least as high as the row.
            size_t j = C;
            // Rows run from the highest rank down while j only moves left, so each column is added
            // once and seen holds every column ranked at least as high as the row. Equal ranks
            // count, so an example lies in its own cone.
            for (size_t i = R; i-- > 0;) {
                while (j > 0 && colRank[j - 1] >= rowRank[i]) {
                    --j;
                    bits::set(seen.data(), colOrder[j]);
                }
                narrow(rowOrder[i]);
            }
        } else {
            size_t j = 0;
            for (size_t i = 0; i < R; ++i) {
                // Dominated cone: rising ranks, adding the columns ranked at most as high as the
                // row.
                while (j < C && colRank[j] <= rowRank[i]) {
                    bits::set(seen.data(), colOrder[j]);
                    ++j;
                }
                narrow(rowOrder[i]);
            }
        }
    }
}

void Dominance::forEachTile(const std::vector<Block>& rowBlocks, Cone cone, const TileVisit& visit) const {
    const int threads = threadCount();
    std::vector<std::vector<uint64_t>> buffers(static_cast<size_t>(threads));
    // Each task takes one row block and uses buffers[t], so a tile buffer is not shared between
    // tasks of different t.
    parallelFor(rowBlocks.size(), threads, [&](size_t i, size_t t) {
        const Block& rows = rowBlocks[i];
        const GroupRange& g = groups_[static_cast<size_t>(rows.group)];
        std::vector<uint64_t>& bits = buffers[t];
        for (size_t j = g.begin; j < g.end; ++j) {
            const Block& columns = blocks_[j];
            const TileKind kind = classify(rows, columns, cone, criteria_);
            // A Full tile passes the buffer unchanged; the visitors here go by the full flag and
            // do not read it.
            if (kind == TileKind::Empty) continue;
            if (kind == TileKind::Mixed) tile(rows, columns, cone, bits, nullptr);
            visit(rows, columns, kind == TileKind::Full, bits);
        }
    });
}

std::vector<int32_t> Dominance::classCounts(Cone cone) const {
    const size_t slots = static_cast<size_t>(classCount_) + 1;
    // counts[x * slots + k] is how many examples of class k lie in the chosen cone of x; inactive
    // examples keep rows of zeros.
    std::vector<int32_t> counts(static_cast<size_t>(exampleCount_) * slots, 0);
    if (!comparable_) return counts;
    forEachTile(blocks_, cone, [&](const Block& rows, const Block& columns, bool full, const std::vector<uint64_t>& bits) {
        const size_t cls = static_cast<size_t>(columns.cls), W = bits::wordsFor(columns.size());
        // Each active example is a member of exactly one row block, so each counts row is added to
        // by one task only; a full tile adds the whole column block at once.
        for (size_t r = 0; r < rows.size(); ++r)
            counts[static_cast<size_t>(rows.members[r]) * slots + cls] +=
                full ? static_cast<int32_t>(columns.size()) : bits::count(bits.data() + r * W, W);
    });
    return counts;
}

std::vector<int32_t> Dominance::extremeClasses(Cone cone, bool lowest) const {
    std::vector<int32_t> result(static_cast<size_t>(exampleCount_), -1);
    if (!comparable_) return result;
    // Starting from its own class lets a row with no hit in a farther class keep it, which is then
    // its cone's extreme.
    for (int p = 0; p < exampleCount_; ++p)
        if (isActive(p)) result[static_cast<size_t>(p)] = class_[static_cast<size_t>(p)];  // x is in its own cone
    const int threads = threadCount();
    std::vector<std::vector<uint64_t>> buffers(static_cast<size_t>(threads));
    parallelFor(blocks_.size(), threads, [&](size_t i, size_t t) {
        const Block& rows = blocks_[i];
        const GroupRange& g = groups_[static_cast<size_t>(rows.group)];
        std::vector<uint64_t>& bits = buffers[t];
        std::vector<uint8_t> resolved(rows.size(), 0);
        size_t open = rows.size();
        // The group's blocks run by class; the classes beyond the row's own, nearest last, are
        // searched from the farthest, and the first class with a hit is the answer.
        std::vector<size_t> candidates;
        for (size_t j = g.begin; j < g.end; ++j)
            if (lowest ? blocks_[j].cls < rows.cls : blocks_[j].cls > rows.cls) candidates.push_back(j);
        // Blocks run by rising class within the group, so after this reverse the farthest class
        // comes first in both directions and the first class with a hit is the extreme.
        if (!lowest) std::reverse(candidates.begin(), candidates.end());
        // Blocks of a class run from the best examples down; dominated examples are found sooner
        // among the worst.
        auto sameClass = [&](size_t a, size_t b) { return blocks_[a].cls == blocks_[b].cls; };
        for (size_t a = 0; a < candidates.size();) {
            size_t b = a;
            while (b < candidates.size() && sameClass(candidates[a], candidates[b])) ++b;
            // Together with the reverse above, this flip leaves each class's blocks best first for
            // the dominating cone and worst first for the dominated cone, in all four cases.
            if ((cone == Cone::Dominated) == lowest) std::reverse(candidates.begin() + static_cast<ptrdiff_t>(a),
                                                                  candidates.begin() + static_cast<ptrdiff_t>(b));
            a = b;
        }
        for (size_t j : candidates) {
            if (open == 0) break;
            const Block& columns = blocks_[j];
            const TileKind kind = classify(rows, columns, cone, criteria_);
            if (kind == TileKind::Empty) continue;
            // Resolved rows are skipped while tiling, and the class already found for them stays.
            if (kind == TileKind::Mixed) tile(rows, columns, cone, bits, &resolved);
            const size_t W = bits::wordsFor(columns.size());
            for (size_t r = 0; r < rows.size(); ++r) {
                if (resolved[r]) continue;
                bool hit = kind == TileKind::Full;
                // A full tile hits every open row without reading the buffer.
                for (size_t w = 0; !hit && w < W; ++w) hit = bits[r * W + w] != 0;
                if (!hit) continue;
                resolved[r] = 1;
                --open;
                // The candidates run from the farthest class, so the first hit is final and the
                // row is closed.
                result[static_cast<size_t>(rows.members[r])] = columns.cls;
            }
        }
    });
    return result;
}

void Dominance::forEachRow(Cone cone, int begin, int end,
                           const std::function<void(int, std::span<const uint64_t>)>& row) const {
    const size_t n = static_cast<size_t>(exampleCount_), W = bits::wordsFor(n);
    // A chunk of rows at a time, about 64 MB of bits.
    const size_t chunk = std::clamp<size_t>((size_t{64} << 20) / std::max<size_t>(W * 8, 1), 64, 8192);
    std::vector<uint64_t> rowsBits;
    // Rows are built a chunk at a time. With 100000 examples W is 1563 and a row takes 12504
    // bytes, so a chunk holds 5366 rows, inside the clamp of 64 to 8192.
    for (size_t c0 = static_cast<size_t>(std::max(begin, 0)); c0 < static_cast<size_t>(std::max(end, 0)); c0 += chunk) {
        const size_t c1 = std::min(c0 + chunk, static_cast<size_t>(end));
        rowsBits.assign((c1 - c0) * W, 0);
        if (comparable_) {
            // The chunk's active examples as blocks of their group.
            std::vector<int32_t> members;
            for (size_t p = c0; p < c1; ++p)
                if (isActive(static_cast<int>(p))) members.push_back(static_cast<int32_t>(p));
            // The stable sort gathers the chunk's examples by group while keeping position order,
            // so each row block holds one group as forEachTile's group ranges need. The class
            // field is not used on this path, so it is 0.
            std::stable_sort(members.begin(), members.end(), [&](int32_t x, int32_t y) {
                return groupOf_[static_cast<size_t>(x)] < groupOf_[static_cast<size_t>(y)];
            });
            std::vector<Block> rowBlocks;
            const size_t B = static_cast<size_t>(blockSize_);
            for (size_t i = 0; i < members.size();) {
                const int g = groupOf_[static_cast<size_t>(members[i])];
                size_t j = i;
                while (j < members.size() && j - i < B && groupOf_[static_cast<size_t>(members[j])] == g) ++j;
                rowBlocks.push_back(makeBlock(g, 0, std::vector<int32_t>(members.begin() + static_cast<ptrdiff_t>(i),
                                                                         members.begin() + static_cast<ptrdiff_t>(j)),
                                              rank_, criteria_));
                i = j;
            }
            forEachTile(rowBlocks, cone,
                        [&](const Block& rows, const Block& columns, bool full, const std::vector<uint64_t>& bits) {
                            const size_t CW = bits::wordsFor(columns.size());
                            for (size_t r = 0; r < rows.size(); ++r) {
                                std::span<uint64_t> out(
                                    rowsBits.data() + (static_cast<size_t>(rows.members[r]) - c0) * W, W);
                                if (full) {
                                    for (int32_t p : columns.members) bits::set(out, static_cast<size_t>(p));
                                    continue;
                                }
                                bits::forEach(bits.data() + r * CW, CW, [&](int c) {
                                    bits::set(out, static_cast<size_t>(columns.members[static_cast<size_t>(c)]));
                                });
                            }
                        });
        }
        // Every position of the chunk is reported; inactive ones, and all of them in a table with
        // nothing to compare, get an empty row.
        for (size_t p = c0; p < c1; ++p)
            row(static_cast<int>(p), std::span<const uint64_t>(rowsBits.data() + (p - c0) * W, W));
    }
}

uint64_t Dominance::coneSectionBytes(const std::vector<int32_t>& dominating,
                                     const std::vector<int32_t>& dominated) const {
    const size_t slots = static_cast<size_t>(classCount_) + 1;
    auto digits = [](uint64_t v) {
        uint64_t d = 1;
        while (v >= 10) v /= 10, ++d;
        return d;
    };
    // Every row: "%d : " and a line break; every member: "%d ". Example j is written once in the
    // row of every x whose D+ holds it, that is |D-(j)| times in the first section, and |D+(j)|
    // times in the second.
    uint64_t bytes = std::char_traits<char>::length("[P-dominating sets]\n") + 1 +
                     std::char_traits<char>::length("[P-dominated sets]\n") + 1;
    for (size_t x = 0; x < static_cast<size_t>(exampleCount_); ++x) {
        const uint64_t number = digits(x + 1);
        uint64_t inCones = 0;
        for (size_t k = 0; k < slots; ++k)
            inCones += static_cast<uint64_t>(dominating[x * slots + k]) + static_cast<uint64_t>(dominated[x * slots + k]);
        // Per example, 2 * (digits + 4) covers its row header and line break in both sections, and
        // its cone sizes times digits plus one cover its number where other rows list it. Position
        // 9 (number 10) with cones of 3 and 5 adds 12 + 8 * 3 = 36 bytes.
        bytes += 2 * (number + 4) + inCones * (number + 1);
    }
    return bytes;
}

}  // namespace tessel
