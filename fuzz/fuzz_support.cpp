/*
 * Lets fuzz targets feed their bytes to code that wants files, streams or argument lists.
 * enterWorkFolder makes one private temporary folder per process, changes into it and removes it
 * at exit. writeInput calls it first, so the relative names it writes land in that folder.
 * openInput wraps the bytes as a read-only stream without touching the disk, sink gives a shared
 * discard stream, argumentLines splits the input at newlines, and kStudentsTable supplies a fixed,
 * well-formed table.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace tessel::fuzz {

void enterWorkFolder() {
    // The static flag turns every call after the first into a no-op.
    static bool entered = false;
    if (entered) return;
    entered = true;
    // Memory-backed when the system has it: every input goes through a file.
    const std::filesystem::path base = std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X's in place, so afterwards pattern holds the folder's real path.
    std::string pattern = (base / "tessel-fuzz-XXXXXX").string();
    // Every later input depends on this folder, so any failure stops the process.
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) {
        std::perror("tessel fuzz: no work folder");
        std::abort();
    }
    // The exit callback captures nothing, so it reaches the path through this static copy.
    static std::string folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
}

std::string writeInput(const uint8_t* data, size_t size, const char* name) {
    enterWorkFolder();
    std::FILE* f = std::fopen(name, "wb");
    if (!f) std::abort();
    // With a zero size nothing is written, which leaves an empty file.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    // The relative name resolves inside the work folder.
    return name;
}

std::FILE* openInput(const uint8_t* data, size_t size) {
    // fmemopen refuses a zero-sized buffer.
    std::FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : std::fopen("/dev/null", "rb");
    if (!f) std::abort();
    return f;
}

std::FILE* sink() {
    // Opened on the first call, never closed, and shared by all callers.
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    return devNull;
}

// Four attributes with three ordered grades, all marked gain, OVERALL as the decision, and twelve
// examples.
const char* const kStudentsTable =
    "**ATTRIBUTES\n"
    "+ MATHEMATICS: [bad, medium, good]\n"
    "+ PHYSICS: [bad, medium, good]\n"
    "+ LITERATURE: [bad, medium, good]\n"
    "+ OVERALL: [bad, medium, good]\n"
    "decision: OVERALL\n"
    "\n"
    "**PREFERENCES\n"
    "MATHEMATICS: gain\n"
    "PHYSICS: gain\n"
    "LITERATURE: gain\n"
    "OVERALL: gain\n"
    "\n"
    "**EXAMPLES\n"
    "good   good   bad    good\n"
    "medium bad    bad    medium\n"
    "medium bad    medium medium\n"
    "bad    bad    medium bad\n"
    "medium medium medium medium\n"
    "good   medium medium medium\n"
    "good   medium good   good\n"
    "bad    medium bad    bad\n"
    "medium good   good   good\n"
    "bad    bad    bad    bad\n"
    "good   good   good   good\n"
    "medium medium bad    bad\n"
    "**END\n";

std::vector<std::string> argumentLines(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string text(reinterpret_cast<const char*>(data), size);
    // The <= keeps a trailing empty piece: "a\nb\n" gives "a", "b", "", and an empty input gives
    // one empty string.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace tessel::fuzz
