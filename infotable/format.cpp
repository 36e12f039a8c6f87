#include "infotable/format.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <cstring>

namespace tessel {

std::string buildDate() { return __DATE__; }

bool parseDecimalNumber(std::string_view text, double& value) {
    size_t i = 0, digits = 0;
    const size_t n = text.size();
    auto isDigit = [&](size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    while (isDigit(i)) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (isDigit(i)) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        if (!isDigit(i)) return false;
        while (isDigit(i)) ++i;
    }
    if (i != n) return false;
    // strtod_l in the "C" locale: "." is the decimal point whatever locale the program runs in, and a
    // number beyond the range of a double becomes infinity or 0 as strtod makes it.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    value = strtod_l(std::string(text).c_str(), nullptr, cLocale);
    return true;
}

std::string resultNameAfterLastDot(std::string_view input, std::string_view extension) {
    size_t dot = input.rfind('.');
    std::string out;
    if (dot != std::string_view::npos) out.assign(input.substr(0, dot + 1));
    out.append(extension);
    return out;
}

std::string resultNameBeside(std::string_view input, std::string_view extension) {
    const size_t slash = input.rfind('/');
    const size_t ownName = slash == std::string_view::npos ? 0 : slash + 1;
    return std::string(input.substr(0, ownName)) + resultNameAfterLastDot(input.substr(ownName), extension);
}

std::string resultNameDropLastThree(std::string_view input, std::string_view extension) {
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
    std::snprintf(buf, sizeof buf, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", days[tm.tm_wday % 7], months[tm.tm_mon % 12],
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 1900 + tm.tm_year);
    return buf;
}

std::string ctimeNow() { return ctimeText(std::time(nullptr)); }

}  // namespace tessel
