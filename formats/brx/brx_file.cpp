/*
 * Turns a list of problems and their results into a little-endian byte string and reads it back.
 * The layout is a 32-bit problem count, then for each problem its path string and a 32-bit result
 * count, and for each result its name, a 32-bit kind and, for classification results only, two
 * more strings. A Reader walks the bytes with one failure flag: any short read clears it and
 * yields zero or an empty string, and readProject replaces the caller's list only when the whole
 * input was read with no failure and no bytes left over.
 */
#include "formats/brx/brx_file.h"

namespace tessel::brx {

namespace {

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void putInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void putUInt16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

// Lengths below 255 take one byte; 255 is written as ff then ff 00. Lengths of 0xfffe and up take
// the 32-bit form, because on reading a 16-bit 0xfffe marks a wide string and 0xffff marks the
// 32-bit form.
void putString(std::string& out, const std::string& s) {
    if (s.size() < 255) {
        out += static_cast<char>(s.size());
    } else if (s.size() < 0xfffe) {
        out += '\xff';
        putUInt16(out, static_cast<uint16_t>(s.size()));
    } else {
        out += '\xff';
        putUInt16(out, 0xffff);
        putInt32(out, static_cast<uint32_t>(s.size()));
    }
    out += s;
}

// Keeps a reference to the bytes, so the string must outlive the Reader.
class Reader {
public:
    explicit Reader(const std::string& bytes) : b_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == b_.size(); }

    // Little-endian; gives 0 and clears the flag when fewer than four bytes are left.
    uint32_t u32() {
        if (!need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(b_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    uint16_t u16() {
        if (!need(2)) return 0;
        uint16_t v = static_cast<uint16_t>(static_cast<unsigned char>(b_[pos_]) |
                                           (static_cast<unsigned char>(b_[pos_ + 1]) << 8));
        pos_ += 2;
        return v;
    }
    uint8_t u8() {
        if (!need(1)) return 0;
        return static_cast<uint8_t>(b_[pos_++]);
    }

    // A wide string is a prefix of ff fe ff followed by a second prefix that counts 16-bit units,
    // not bytes.
    std::string string() {
        bool wide = false;
        uint64_t length = prefix(wide);
        if (!ok_) return {};
        if (wide) {
            // 16-bit characters: kept as UTF-8.
            if (!need(length * 2)) return {};
            std::string s;
            for (uint64_t i = 0; i < length; ++i) {
                uint32_t c = static_cast<unsigned char>(b_[pos_]) | (static_cast<unsigned char>(b_[pos_ + 1]) << 8);
                pos_ += 2;
                // A high surrogate followed by a low one makes one code point: d83d then de00
                // gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
                if (c >= 0xd800 && c <= 0xdbff && i + 1 < length) {
                    uint32_t lo = static_cast<unsigned char>(b_[pos_]) | (static_cast<unsigned char>(b_[pos_ + 1]) << 8);
                    if (lo >= 0xdc00 && lo <= 0xdfff) {
                        pos_ += 2;
                        ++i;
                        c = 0x10000 + ((c - 0xd800) << 10) + (lo - 0xdc00);
                    }
                }
                appendUtf8(s, c);
            }
            return s;
        }
        if (!need(length)) return {};
        std::string s = b_.substr(pos_, static_cast<size_t>(length));
        pos_ += static_cast<size_t>(length);
        return s;
    }

private:
    // The wide marker is taken only once; after that, 0xfffe is returned as a plain length.
    uint64_t prefix(bool& wide) {
        uint8_t b = u8();
        if (b < 0xff) return b;
        uint16_t w = u16();
        if (w == 0xfffe && !wide) {
            wide = true;
            return prefix(wide);
        }
        if (w < 0xffff) return w;
        return u32();
    }
    // pos_ never passes the size, so the subtraction cannot wrap; once cleared, the flag stays
    // cleared and every later read fails.
    bool need(uint64_t n) {
        if (!ok_ || n > b_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    // Writes one to four bytes by code point range, as UTF-8 requires.
    static void appendUtf8(std::string& s, uint32_t c) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xc0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            s += static_cast<char>(0xe0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            s += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            s += static_cast<char>(0xf0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
            s += static_cast<char>(0x80 | (c & 0x3f));
        }
    }

    const std::string& b_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

// Counts and kinds are cast to 32 bits; only classification results carry the rules and test file
// names.
std::string writeProject(const std::vector<ProblemEntry>& problems) {
    std::string out;
    putInt32(out, static_cast<uint32_t>(problems.size()));
    for (const ProblemEntry& p : problems) {
        putString(out, p.path);
        putInt32(out, static_cast<uint32_t>(p.results.size()));
        for (const ResultEntry& r : p.results) {
            putString(out, r.name);
            putInt32(out, static_cast<uint32_t>(r.kind));
            if (r.kind == ResultKind::Classification) {
                putString(out, r.rulesFile);
                putString(out, r.testFile);
            }
        }
    }
    return out;
}

// Builds into a local list, so a failed read leaves the caller's list as it was.
bool readProject(const std::string& bytes, std::vector<ProblemEntry>& problems) {
    Reader in(bytes);
    std::vector<ProblemEntry> loaded;
    uint32_t n = in.u32();
    for (uint32_t i = 0; in.ok() && i < n; ++i) {
        ProblemEntry p;
        p.path = in.string();
        uint32_t m = in.u32();
        for (uint32_t k = 0; in.ok() && k < m; ++k) {
            ResultEntry r;
            r.name = in.string();
            // The kind is read as a signed 32-bit value and cast to the enum, so an unknown value
            // is kept as it is.
            r.kind = static_cast<ResultKind>(static_cast<int32_t>(in.u32()));
            if (r.kind == ResultKind::Classification) {
                r.rulesFile = in.string();
                r.testFile = in.string();
            }
            if (in.ok()) p.results.push_back(std::move(r));
        }
        if (in.ok()) loaded.push_back(std::move(p));
    }
    // Trailing bytes after the last problem count as a failure, just like a short read.
    if (!in.ok() || !in.atEnd()) return false;
    problems = std::move(loaded);
    return true;
}

}  // namespace tessel::brx
