/*
 * Works out the heap budget from an environment variable through memoryBudgetFromEnvironment. If
 * the variable is unset or empty, the budget is three quarters of usable memory. Otherwise it is a
 * byte count, a count with a binary K, M, G or T suffix, or a percentage of usable memory, and 0
 * means no budget. Usable memory is the smaller of physical memory and the lowest memory limit
 * found from the process's control group up to the root, for both control-group versions.
 */
#include "rules/omnirule/memory_budget.h"

#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>

namespace tessel::omnirule {

namespace {

// A limit file of a control group: a number of bytes, or "max" (v2) or a huge number (v1) for none.
std::optional<size_t> groupLimit(const char* file) {
    std::ifstream in(file);
    std::string text;
    // Only the first word counts; a missing file, a word such as max, trailing text or zero give
    // no limit.
    if (!(in >> text)) return std::nullopt;
    size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

// The smallest memory limit of the process's control group and of the groups above it, for both
// versions of control groups (v2: "0::PATH" in /proc/self/cgroup; v1: a line naming "memory").
size_t groupMemoryLimit() {
    size_t lowest = std::numeric_limits<size_t>::max();
    // Checks the file in the group's directory and then in each parent: path /a/b tries /a/b, then
    // /a, then the root, after which the empty path ends the walk.
    auto lookUp = [&](const std::string& root, std::string path, const char* file) {
        for (;;) {
            if (std::optional<size_t> limit = groupLimit((root + path + "/" + file).c_str()); limit && *limit < lowest)
                lowest = *limit;
            const size_t slash = path.rfind('/');
            if (slash == std::string::npos || path.empty()) break;
            path.erase(slash);
        }
    };
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        std::string path = line.substr(second + 1);
        // The root group's path becomes empty, so the root is checked only once.
        if (path == "/") path.clear();
        // Lines read id:controllers:path, and empty controllers mark v2. Wrapping the list in
        // commas matches memory only as a whole entry.
        if (controllers.empty())
            lookUp("/sys/fs/cgroup", path, "memory.max");
        else if (("," + controllers + ",").find(",memory,") != std::string::npos)
            lookUp("/sys/fs/cgroup/memory", path, "memory.limit_in_bytes");
    }
    return lowest;
}

}  // namespace

size_t usableMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    // If sysconf fails, physical memory counts as unlimited; with no group limit either, the
    // result is the largest size_t.
    size_t usable = pages > 0 && pageSize > 0 ? static_cast<size_t>(pages) * static_cast<size_t>(pageSize)
                                              : std::numeric_limits<size_t>::max();
    const size_t group = groupMemoryLimit();
    return group < usable ? group : usable;
}

// Dividing first keeps the product from overflowing: 16 GiB gives 12 GiB.
size_t defaultMemoryBudget(size_t usable) { return usable / 4 * 3; }

std::optional<size_t> parseMemoryBudget(std::string_view text, size_t usable) {
    size_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // At least one digit is needed, and from_chars rejects signs and leading blanks.
    if (ec != std::errc() || end == text.data()) return std::nullopt;
    const std::string_view unit = text.substr(static_cast<size_t>(end - text.data()));
    if (unit.empty()) return value;
    if (unit == "%") {
        if (value > 100) return std::nullopt;
        // long double keeps usable times the percentage from overflowing: 50% of 8 GiB gives 4
        // GiB.
        return static_cast<size_t>(static_cast<long double>(usable) * value / 100);
    }
    if (unit.size() != 1) return std::nullopt;
    int shift = 0;
    switch (unit[0]) {
        case 'K': case 'k': shift = 10; break;
        case 'M': case 'm': shift = 20; break;
        case 'G': case 'g': shift = 30; break;
        case 'T': case 't': shift = 40; break;
        default: return std::nullopt;
    }
    // Rejects values whose shift would overflow; 2K is 2048.
    if (value > (std::numeric_limits<size_t>::max() >> shift)) return std::nullopt;
    return value << shift;
}

bool memoryBudgetFromEnvironment(size_t& budget, std::string& error) {
    const char* setting = std::getenv(kMemoryBudgetVariable);
    const size_t usable = usableMemory();
    if (!setting || !*setting) {
        budget = defaultMemoryBudget(usable);
        return true;
    }
    std::optional<size_t> parsed = parseMemoryBudget(setting, usable);
    if (!parsed) {
        error = std::string(kMemoryBudgetVariable) + " must be a number of bytes, optionally followed by K, M, G or T, "
                "or a share of the memory such as 50% (0: no budget), not '" + setting + "'";
        return false;
    }
    budget = *parsed;
    return true;
}

}  // namespace tessel::omnirule
