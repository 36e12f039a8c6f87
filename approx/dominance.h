// The dominance relation between the examples of a table, never held whole: what approx needs of
// it (per-class counts of every cone, the worst or best class in every cone, the cone rows for the
// APX file) is computed tile by tile, a block of examples against a block of examples.
//
// D+(x) holds the examples at least as good as x on every condition criterion, D-(x) those at most
// as good. Inactive examples are in no cone and have empty cones.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "system/bits.h"
#include "infotable/information_table.h"

namespace tessel {

enum class Cone { Dominating, Dominated };  // D+, D-

// The plain pairwise test: x is at least as good as y on every condition attribute, and at least one
// attribute was compared.
bool dominates(const Example& x, const Example& y, const std::vector<Attribute>& attributes);

struct DominanceOptions {
    int blockSize = 1024;  // examples per block; a tile is a block of rows against a block of columns
    int threads = 0;       // 0: one per core
};

class Dominance {
public:
    explicit Dominance(const InformationTable& table, DominanceOptions options = {});

    int exampleCount() const { return exampleCount_; }
    int classCount() const { return classCount_; }
    const bits::Words& active() const { return active_; }
    bool isActive(int position) const { return bits::test(active_, static_cast<size_t>(position)); }
    // False when the table has no condition attribute: then no example dominates another, not even
    // itself, and every cone is empty.
    bool comparable() const { return comparable_; }
    // Every active example has a class in 0 .. classCount - 1.
    bool allClassesValid() const { return allClassesValid_; }

    // counts[x * (K + 1) + k]: how many examples of class k are in the cone of x; slot K counts the
    // active examples without a valid class.
    std::vector<int32_t> classCounts(Cone cone) const;

    // For every active example: the lowest (or highest) class in its cone; -1 for an inactive example
    // or an empty cone. Needs allClassesValid(). Searches stop at the first hit, class by class.
    std::vector<int32_t> extremeClasses(Cone cone, bool lowest) const;

    // Rows of the cone for the positions [begin, end), in ascending order: row(position, members)
    // with the members as a bit set over all positions. Rows are computed a chunk at a time.
    void forEachRow(Cone cone, int begin, int end,
                    const std::function<void(int, std::span<const uint64_t>)>& row) const;

    // The size in bytes of both cone sections of the APX file, from the class counts of both cones.
    uint64_t coneSectionBytes(const std::vector<int32_t>& dominating, const std::vector<int32_t>& dominated) const;

    // Examples of one comparison group (equal on every attribute without preference) and, for the
    // blocks of the table, one class, in order of falling overall rank. Per criterion the block keeps
    // its members sorted by rank, so a tile merges two sorted lists per criterion; the rank bounds let
    // whole tiles be skipped or taken.
    struct Block {
        int group = 0;
        int cls = 0;
        std::vector<int32_t> members;  // positions
        std::vector<uint32_t> order;   // order[q * size + i]: local index of the i-th smallest rank on q
        std::vector<uint32_t> sorted;  // sorted[q * size + i]: that rank
        std::vector<uint32_t> lo, hi;  // rank bounds per criterion

        size_t size() const { return members.size(); }
    };

private:
    // visit(rows, columns, full, bits) for every tile of every row block against the blocks of its
    // group that can hold a cone member; full: every column is in the cone of every row, otherwise
    // bits hold the tile. Row blocks are shared out among the threads.
    using TileVisit = std::function<void(const Block&, const Block&, bool, const std::vector<uint64_t>&)>;
    void forEachTile(const std::vector<Block>& rowBlocks, Cone cone, const TileVisit& visit) const;
    void tile(const Block& rows, const Block& columns, Cone cone, std::vector<uint64_t>& bits,
              const std::vector<uint8_t>* skipRow) const;
    int threadCount() const;

    int exampleCount_ = 0;
    int classCount_ = 0;
    bool comparable_ = false;
    bool allClassesValid_ = true;
    int blockSize_ = 1024;
    int threads_ = 0;
    bits::Words active_;
    int criteria_ = 0;                  // criteria with an order (gain or cost)
    std::vector<uint32_t> rank_;        // rank_[x * criteria_ + q]: larger is better
    std::vector<int32_t> class_;        // class per position (K for none), -1 inactive
    std::vector<Block> blocks_;         // grouped by comparison group, then class
    struct GroupRange { size_t begin, end; };
    std::vector<GroupRange> groups_;    // block ranges of each comparison group
    std::vector<int32_t> groupOf_;      // group per position, -1 inactive
};

}  // namespace tessel
