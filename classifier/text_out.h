// Buffered text output for the CLS and debug files: traces of hundreds of megabytes are written
// through one buffer instead of many small stdio calls.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "infotable/numbers.h"

namespace tessel::classifier {

class TextOut {
public:
    explicit TextOut(std::FILE* file = nullptr) : file_(file), buffer_(file ? new char[kSize] : nullptr) {}
    ~TextOut() { flush(); }
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    // False when there is no file: callers may skip building text nobody reads.
    bool enabled() const { return file_ != nullptr; }

    void put(std::string_view text) {
        if (!file_) return;
        if (text.size() > kSize - used_) {
            drain();
            if (text.size() > kSize) {
                std::fwrite(text.data(), 1, text.size(), file_);
                return;
            }
        }
        std::memcpy(buffer_.get() + used_, text.data(), text.size());
        used_ += text.size();
    }
    void put(char c) { put(std::string_view(&c, 1)); }
    void putInt(long long value) {
        char text[24];
        put(std::string_view(text, static_cast<size_t>(std::snprintf(text, sizeof text, "%lld", value))));
    }
    // printf "%g".
    void putG(double value) {
        if (file_) put(formatGeneral(value));
    }

    // Room for at least n bytes (n <= kMaxClaim) at the returned place; commit says how many of
    // them were written. Only for an enabled output.
    char* claim(size_t n) {
        if (n > kSize - used_) drain();
        return buffer_.get() + used_;
    }
    void commit(size_t n) { used_ += n; }
    static constexpr size_t kMaxClaim = size_t{1} << 16;

    // Hands everything written so far to the system.
    void flush() {
        if (!file_) return;
        drain();
        std::fflush(file_);
    }

private:
    static constexpr size_t kSize = size_t{1} << 22;
    void drain() {
        if (used_ > 0) std::fwrite(buffer_.get(), 1, used_, file_);
        used_ = 0;
    }

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

}  // namespace tessel::classifier
