#include "frontend/core/project.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "system/files.h"

namespace tessel::frontend {

ResultFile* ProblemFile::findResult(const std::string& name) const {
    for (const auto& r : results)
        if (r->name == name) return r.get();
    return nullptr;
}

void ProblemFile::removeResult(const ResultFile* result) {
    auto it = std::find_if(results.begin(), results.end(), [&](const auto& r) { return r.get() == result; });
    if (it != results.end()) results.erase(it);
}

ResultFile& ProblemFile::attachResult(const std::string& name, ResultKind kind, std::unique_ptr<ResultWindow> window,
                                      const std::string& testFile, const std::string& rulesFile) {
    auto r = std::make_unique<ResultFile>();
    r->name = name;
    r->kind = kind;
    r->window = std::move(window);
    if (kind == ResultKind::Classification) {
        r->testFile = testFile;
        r->rulesFile = rulesFile;
    }
    results.push_back(std::move(r));
    return *results.back();
}

void ProblemFile::forgetWindow(const ResultWindow* window) {
    for (auto& r : results)
        if (r->window.get() == window) {
            // The window is being destroyed by its owner: let go without destroying it again.
            (void)r->window.release();
            r->document = nullptr;
            return;
        }
}

ProblemFile& CProjectDoc::addProblemFile(const std::string& path) {
    problems.push_back(std::make_unique<ProblemFile>(path));
    return *problems.back();
}

ProblemFile* CProjectDoc::findProblemFile(const std::string& path) const {
    for (const auto& p : problems)
        if (p->path == path) return p.get();
    return nullptr;
}

void CProjectDoc::removeProblemFile(const std::string& path) {
    auto it = std::find_if(problems.begin(), problems.end(), [&](const auto& p) { return p->path == path; });
    if (it != problems.end()) problems.erase(it);
}

bool CProjectDoc::isRulesFileUsed(const std::string& rulesName) const {
    for (const auto& p : problems)
        for (const auto& r : p->results)
            if (r->kind == ResultKind::Classification && r->rulesFile == rulesName) return true;
    return false;
}

void CProjectDoc::removeClassificationsOf(const std::string& rulesName) {
    for (auto& p : problems) {
        for (size_t i = 0; i < p->results.size();) {
            ResultFile& r = *p->results[i];
            if (r.rulesFile == rulesName) {
                std::string name = r.name;
                p->results.erase(p->results.begin() + static_cast<long>(i));
                if (observer) observer->resultRemoved(p->path, name);
            } else {
                ++i;
            }
        }
    }
}

void CProjectDoc::removeResult(const std::string& problemPath, const std::string& resultName) {
    ProblemFile* p = findProblemFile(problemPath);
    if (!p) return;
    ResultFile* r = p->findResult(resultName);
    if (!r) return;
    if (r->kind == ResultKind::Rules && isRulesFileUsed(r->name)) {
        removeClassificationsOf(resultName);
        r = p->findResult(resultName);
        if (!r) return;
    }
    p->removeResult(r);
}

void CProjectDoc::removeResultEverywhere(const std::string& name) {
    for (auto& p : problems) {
        ResultFile* r = p->findResult(name);
        if (!r) continue;
        if (r->kind == ResultKind::Rules && isRulesFileUsed(name)) {
            removeClassificationsOf(name);
            r = p->findResult(name);
        }
        if (r) p->removeResult(r);
        return;
    }
}

void CProjectDoc::renameRulesReferences(const std::string& oldName, const std::string& newName) {
    for (auto& p : problems)
        for (auto& r : p->results)
            if (r->rulesFile == oldName) r->rulesFile = newName;
}

// ---------------------------------------------------------------------------------------------
// The project file: 32-bit little-endian integers and length-prefixed strings.

namespace {

void putInt32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

void putUInt16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
}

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

class Reader {
public:
    explicit Reader(const std::string& bytes) : b_(bytes) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return pos_ == b_.size(); }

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
    bool need(uint64_t n) {
        if (!ok_ || n > b_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }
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

const char* const kFormatError = "Unexpected file format.";

}  // namespace

std::string CProjectDoc::serialize() const {
    std::string out;
    putInt32(out, static_cast<uint32_t>(problems.size()));
    for (const auto& p : problems) {
        putString(out, p->path);
        putInt32(out, static_cast<uint32_t>(p->results.size()));
        for (const auto& r : p->results) {
            putString(out, r->name);
            putInt32(out, static_cast<uint32_t>(r->kind));
            if (r->kind == ResultKind::Classification) {
                putString(out, r->rulesFile);
                putString(out, r->testFile);
            }
        }
    }
    return out;
}

bool CProjectDoc::deserialize(const std::string& bytes, std::string& error) {
    Reader in(bytes);
    std::vector<std::unique_ptr<ProblemFile>> loaded;
    uint32_t n = in.u32();
    for (uint32_t i = 0; in.ok() && i < n; ++i) {
        auto p = std::make_unique<ProblemFile>(in.string());
        uint32_t m = in.u32();
        for (uint32_t k = 0; in.ok() && k < m; ++k) {
            auto r = std::make_unique<ResultFile>();
            r->name = in.string();
            r->kind = static_cast<ResultKind>(static_cast<int32_t>(in.u32()));
            if (r->kind == ResultKind::Classification) {
                r->rulesFile = in.string();
                r->testFile = in.string();
            }
            if (in.ok()) p->results.push_back(std::move(r));
        }
        if (in.ok()) loaded.push_back(std::move(p));
    }
    if (!in.ok() || !in.atEnd()) {
        error = kFormatError;
        return false;
    }
    for (auto& p : loaded) problems.push_back(std::move(p));
    return true;
}

bool CProjectDoc::save(const std::string& fileName, std::string& error) const {
    // Written beside and renamed once complete: the project file on the disk is always a whole one.
    if (replaceFile(fileName, serialize())) return true;
    error = "Cannot save " + fileName + ": " + std::strerror(errno);
    return false;
}

bool CProjectDoc::load(const std::string& fileName, std::string& error) {
    std::string bytes;
    if (!readWholeFile(fileName, bytes)) {
        error = "Cannot open " + fileName + ": " + std::strerror(errno);
        return false;
    }
    return deserialize(bytes, error);
}

}  // namespace tessel::frontend
