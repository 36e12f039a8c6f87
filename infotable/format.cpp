/*
 * Derives result-file names from an input name in three ways and builds the ctime-style date line
 * by hand from the local time. The three name helpers differ only in how much of the input they
 * keep before appending the extension.
 */
#include "infotable/format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tessel {

// __DATE__ is fixed when this file is built, so the banner always shows that build's date.
std::string buildDate() { return __DATE__; }

std::string resultNameAfterLastDot(std::string_view input, std::string_view extension) {
    // rfind finds the last dot anywhere, folders included: "a.b/c" with "x" gives "a.x".
    size_t dot = input.rfind('.');
    std::string out;
    if (dot != std::string_view::npos) out.assign(input.substr(0, dot + 1));
    out.append(extension);
    return out;
}

std::string resultNameBeside(std::string_view input, std::string_view extension) {
    const size_t slash = input.rfind('/');
    // ownName is 0 without a slash, else just past it, so a dot inside a folder name is never
    // chosen.
    const size_t ownName = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(input.substr(0, ownName)) + resultNameAfterLastDot(input.substr(ownName), extension);
}

std::string resultNameDropLastThree(std::string_view input, std::string_view extension) {
    // Names of fewer than three characters keep nothing: "ab" with "apx" gives "apx".
    std::string out(input.substr(0, input.size() >= 3 ? input.size() - 3 : 0));
    out.append(extension);
    return out;
}

std::string ctimeText(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char buf[64];
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // %3d pads the day as ctime does, so day 5 gives "Jan  5"; the % 7 and % 12 keep the indices
    // inside both arrays.
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
    return buf;
}

std::string ctimeNow() { return ctimeText(std::time(nullptr)); }

}  // namespace tessel
