/*
 * Writes ApxContent as APX text through OutBuffer, which either drains into a FILE or keeps
 * growing in memory. putApx emits the sections in a fixed order: file info, the example info
 * section when report is set, both cone sections when cones is set, then classes, cumulated
 * unions, approximations, accuracies and quality. NumberTable prepares the text of every example
 * number once, so bitset rows are written by copying slots. writeApx flushes the buffer and the
 * stream, writeApxFile commits its FileReplacement only after a successful write, and renderApx
 * returns the buffered text.
 */
#include "formats/apx/apx_writer.h"

#include <charconv>
#include <cstring>

#include "system/files.h"
#include "formats/apx/apx_extension.h"
#include "infotable/numbers.h"

namespace tessel {

namespace {

// Output buffer that either drains into a stream whenever it is nearly full or, without a stream,
// keeps growing (for the in-memory form).
class OutBuffer {
public:
    explicit OutBuffer(std::FILE* out) : out_(out) { buf_.resize(kSize); }

    // Ensures `bytes` free bytes past len_. A stream-backed buffer flushes first and grows only if
    // the request exceeds the whole buffer. Otherwise the buffer doubles, or grows to exactly len_
    // + bytes when doubling is too small. Example: in memory, 10 bytes free and a request for 100
    // gives 8 MiB.
    void reserve(size_t bytes) {
        if (buf_.size() - len_ >= bytes) return;
        if (out_) {
            flush();
            if (buf_.size() - len_ >= bytes) return;
        }
        buf_.resize(std::max(buf_.size() * 2, len_ + bytes));
    }
    void put(const char* s, size_t n) {
        reserve(n);
        std::memcpy(buf_.data() + len_, s, n);
        len_ += n;
    }
    void put(std::string_view s) { put(s.data(), s.size()); }
    void put(char c) { put(&c, 1); }
    void putInt(long long v) {
        // A long long is at most 20 characters including its sign, so to_chars within 24 bytes
        // cannot run out of room.
        reserve(24);
        len_ = static_cast<size_t>(std::to_chars(buf_.data() + len_, buf_.data() + len_ + 24, v).ptr - buf_.data());
    }
    // printf "%*d" and "%-*d".
    void putPadded(long long v, int width, bool left) {
        char tmp[24];
        size_t n = static_cast<size_t>(std::to_chars(tmp, tmp + sizeof tmp, v).ptr - tmp);
        // Example: v = 7, width 5 gives n = 1 and pad = 4, so the output is "    7", or "7    "
        // when left is set.
        size_t pad = n < static_cast<size_t>(width) ? static_cast<size_t>(width) - n : 0;
        reserve(n + pad);
        if (!left) appendBlanks(pad);
        put(tmp, n);
        if (left) appendBlanks(pad);
    }
    // printf "%f".
    void putFixed(double v) { put(formatFixed(v)); }
    // Whole-buffer access for the hot loops: make room, then write at cursor() and advance().
    char* cursor() { return buf_.data() + len_; }
    void advance(size_t n) { len_ += n; }

    // Writes only when there is a stream. A short fwrite sets failed_ for good, and len_ is reset
    // either way, so every later flush also returns false.
    bool flush() {
        if (out_ && len_ > 0) {
            if (std::fwrite(buf_.data(), 1, len_, out_) != len_) failed_ = true;
            len_ = 0;
        }
        return !failed_;
    }
    bool failed() const { return failed_; }
    // Copies the bytes not yet flushed; for the in-memory buffer that is the whole text.
    std::string take() { return std::string(buf_.data(), len_); }

private:
    // Writes without reserving, so the caller must already have made room, as putPadded does with
    // reserve(n + pad).
    void appendBlanks(size_t n) {
        std::memset(buf_.data() + len_, ' ', n);
        len_ += n;
    }
    // 4 << 20 = 4,194,304 bytes.
    static constexpr size_t kSize = size_t{4} << 20;
    std::FILE* out_;
    std::vector<char> buf_;
    size_t len_ = 0;
    bool failed_ = false;
};

// "%d " of every example number, prepared once: the cone sections print millions of them.
class NumberTable {
public:
    // Slot i holds the 1-based number i + 1 followed by a blank; to_chars is limited to 14
    // characters to leave room for it. Example: i = 41 gives "42 " with length 3.
    explicit NumberTable(int count) : slots_(static_cast<size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            Slot& s = slots_[static_cast<size_t>(i)];
            char* end = std::to_chars(s.text, s.text + sizeof s.text - 1, i + 1).ptr;
            *end++ = ' ';
            s.length = static_cast<uint8_t>(end - s.text);
        }
    }
    // Writes "%d " for every position of the set, ascending.
    void putSet(OutBuffer& out, std::span<const uint64_t> words) const {
        // Bit b of word w is example w*64 + b. countr_zero takes the lowest set bit and bits &=
        // bits - 1 clears it, so numbers come out ascending; word 0 = 0b101 gives "1 3 ". Every
        // set bit must index a slot made by the constructor.
        for (size_t w = 0; w < words.size(); ++w) {
            uint64_t bits = words[w];
            if (!bits) continue;
            // memcpy copies a full 15-byte text for every slot, while the cursor advances only by
            // its real length. Room for 64 full slots keeps the last copy inside the buffer, and
            // the next slot overwrites each copied tail.
            out.reserve(64 * sizeof(Slot::text));
            char* p = out.cursor();
            char* start = p;
            while (bits) {
                const Slot& s = slots_[w * 64 + static_cast<size_t>(std::countr_zero(bits))];
                std::memcpy(p, s.text, sizeof s.text);
                p += s.length;
                bits &= bits - 1;
            }
            out.advance(static_cast<size_t>(p - start));
        }
    }

private:
    struct Slot {
        char text[15];
        uint8_t length;
    };
    std::vector<Slot> slots_;
};

void putUnionTitle(OutBuffer& out, const InformationTable& table, const DecisionUnion& u) {
    out.put(unionDirectionText(u.direction));
    const Attribute* d = table.decisionAttribute();
    // valueName is 0-based while classNumber is 1-based; a number outside 1..valueCount prints
    // only the direction.
    if (d && u.classNumber >= 1 && u.classNumber <= d->valueCount()) out.put(d->valueName(u.classNumber - 1));
    out.put('\n');
}

// A section with a block per union: its title line, what putBlock writes of it, and a blank line.
template <class PutBlock>
void putUnionSection(OutBuffer& out, const ApxContent& c, std::string_view heading, PutBlock putBlock) {
    out.put(heading);
    // Unions and approximations are paired by index, so approximations needs at least as many
    // entries as unions.
    for (size_t i = 0; i < c.unions.size(); ++i) {
        putUnionTitle(out, c.table, c.unions[i]);
        putBlock(c.unions[i], c.approximations[i]);
        out.put("\n\n");
    }
}

void putExampleInfo(OutBuffer& out, const ApxContent& c) {
    const InformationTable& t = c.table;
    const Attribute* d = t.decisionAttribute();
    out.put("[Example info]\nNumber of decision classes: ");
    out.putInt(t.classCount());
    out.put("\nNumber of examples: ");
    out.putInt(t.exampleCount());
    out.put("\nNumber of active examples: ");
    out.putInt(t.activeExampleCount());
    out.put("\nNumber of attributes: ");
    out.putInt(t.attributeCount());
    out.put("\nNumber of active attributes: ");
    out.putInt(t.activeAttributeCount());
    out.put("\nDecision attribute: ");
    if (d) out.put(d->name);
    out.put("\n\nNo.\tAttr. Name\tAttr. Status\n");
    for (const Attribute& a : t.attributes) {
        out.putInt(a.position + 1);
        out.put(".\t");
        out.put(a.name);
        // Names shorter than 10 characters are padded to 10 with blanks before the tab; longer
        // names are kept whole.
        if (a.name.size() < 10) out.put(std::string(10 - a.name.size(), ' '));
        out.put(a.active ? "\tactive\n" : "\tnot active\n");
    }
    out.put('\n');

    // The matrix: line i shows, for every example j, whether j dominates i (both active).
    const int n = c.dominance.exampleCount();
    // Header row: five blanks, then each example number right-aligned in width 5 followed by a
    // blank, such as "    3 ".
    out.put("     ");
    for (int j = 1; j <= n; ++j) {
        out.putPadded(j, 5, false);
        out.put(' ');
    }
    out.put('\n');
    static constexpr char kYes[] = "   1  ";
    static constexpr char kNo[] = "   0  ";
    c.dominance.forEachRow(Cone::Dominating, 0, n, [&](int i, std::span<const uint64_t> row) {
        out.putPadded(i + 1, 5, true);
        out.put('|');
        // The row label is left-aligned in width 5. An inactive row shows only its label. An
        // active row gets a 6-character cell for each active example only, so its cells line up
        // with the header only when every example is active.
        if (c.dominance.isActive(i))
            bits::forEach(c.dominance.active(), [&](int j) {
                out.put(bits::test(row, static_cast<size_t>(j)) ? kYes : kNo, 6);
            });
        out.put('\n');
    });
    out.put('\n');
}

void putApx(OutBuffer& out, const ApxContent& c, bool report) {
    const InformationTable& t = c.table;
    const int n = c.dominance.exampleCount();
    const NumberTable numbers(n);
    out.put("[FILEINFO]\nDate: ");
    // The date keeps its line break, so "Format:" starts a new line without an explicit '\n'.
    out.put(c.date);
    out.put("Format: 1.2\nConsistency level: ");
    out.putFixed(c.level);
    out.put("\nRem1: File genterated by approx module ");
    out.put(kApproxVersion);
    out.put('\n');
    if (!c.cones) {
        out.put("Rem2:");
        out.put(conesLeftOutRemark(n));
        out.put('\n');
    }
    out.put('\n');
    if (report) putExampleInfo(out, c);

    // The loop condition skips both sections when cones is false. dir 0 is the dominating cone and
    // dir 1 the dominated one; each row is "i : " followed by its members.
    for (int dir = 0; c.cones && dir < 2; ++dir) {
        out.put(dir == 0 ? "[P-dominating sets]\n" : "[P-dominated sets]\n");
        c.dominance.forEachRow(dir == 0 ? Cone::Dominating : Cone::Dominated, 0, n,
                               [&](int i, std::span<const uint64_t> row) {
                                   out.putInt(i + 1);
                                   out.put(" : ");
                                   numbers.putSet(out, row);
                                   out.put('\n');
                               });
        out.put('\n');
    }

    out.put("[Decision classes]\n");
    const Attribute* d = t.decisionAttribute();
    const int K = t.classCount();
    // One bitset per class over all examples. Only active examples whose class index lies in
    // 0..K-1 are set, so any other example appears in no class.
    std::vector<bits::Words> classes(static_cast<size_t>(K), bits::Words(bits::wordsFor(t.examples.size()), 0));
    for (const Example& e : t.examples) {
        int k = t.classOf(e);
        if (e.active && k >= 0 && k < K) bits::set(classes[static_cast<size_t>(k)], static_cast<size_t>(e.position));
    }
    for (int k = 0; k < K; ++k) {
        out.put("Class ");
        out.put(d->valueName(k));
        out.put('\n');
        numbers.putSet(out, classes[static_cast<size_t>(k)]);
        out.put("\n\n");
    }

    putUnionSection(out, c, "[Cumulated decision classes]\n", [&](const DecisionUnion& u, const UnionApproximation&) {
        numbers.putSet(out, u.members);
    });
    putUnionSection(out, c, "[Approximations]\n", [&](const DecisionUnion&, const UnionApproximation& a) {
        out.put("Lower Approximation\n");
        numbers.putSet(out, a.lower);
        out.put("\nUpper Approximation\n");
        numbers.putSet(out, a.upper);
        out.put("\nBoundary\n");
        numbers.putSet(out, a.boundary);
    });
    putUnionSection(out, c, "[Accuracy of approximation]\n", [&](const DecisionUnion& u, const UnionApproximation& a) {
        // When accuracy(a) gives no value, the integer form "0" is written. The member, lower and
        // upper counts follow, separated by blanks.
        if (std::optional<double> acc = accuracy(a)) out.putFixed(*acc);
        else out.put('0');
        out.put(' ');
        out.putInt(u.memberCount);
        out.put(' ');
        out.putInt(a.lowerCount);
        out.put(' ');
        out.putInt(a.upperCount);
    });

    out.put("[Quality of sorting]\n");
    out.putFixed(c.quality);
    out.put("\n\n[END]\n");
}

}  // namespace

std::string conesLeftOutRemark(int exampleCount) {
    // Plain words only: mincover's reader copies other characters before its sections to the console.
    return std::string(kApxConesLeftOut) + std::to_string(exampleCount);
}

bool writeApx(std::FILE* out, const ApxContent& content, bool report) {
    OutBuffer buffer(out);
    putApx(buffer, content, report);
    // A failed flush part way through leaves failed_ set, so the final flush returns false even
    // when its own write succeeds.
    return buffer.flush() && std::fflush(out) == 0;
}

bool writeApxFile(const std::string& fileName, const ApxContent& content, bool report) {
    // Written beside and renamed once complete: an APX file cut short is never left under the name.
    FileReplacement file(fileName);
    return file.stream() && writeApx(file.stream(), content, report) && file.commit();
}

std::string renderApx(const ApxContent& content, bool report) {
    // With no stream the buffer never flushes; it grows until it holds the whole text.
    OutBuffer buffer(nullptr);
    putApx(buffer, content, report);
    return buffer.take();
}

}  // namespace tessel
