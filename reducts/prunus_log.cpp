#include "reducts/prunus_log.h"

namespace tessel::reducts {

namespace {

const char* prefixOf(int kind) {
    switch (kind) {
        case kInformation: return "Prunus: Information: ";
        case kWarning: return "Prunus: Warning: ";
        case kError: return "Prunus: Error: ";
        default: return "";
    }
}

}  // namespace

void PrunusLog::report(int kind, const std::string& text, int code) {
    if (kind < kInformation || kind > kPlain) {
        report(kError, "", 1011);
        return;
    }
    std::string line = std::string(prefixOf(kind)) + text + "\n\n";
    std::fputs(line.c_str(), out_);
    std::fflush(out_);

    // The log is opened and closed per message so that what was written survives any later stop.
    // A failing log is reported once on the console only, never through the log again.
    std::FILE* log = std::fopen(path_.c_str(), "a");
    if (!log) {
        std::fputs("Prunus: Error: Can't open the Prunus.log file\n\n", out_);
        std::fflush(out_);
        throw RunStop{1011};
    }
    bool written = std::fputs(line.c_str(), log) >= 0;
    if (std::fclose(log) != 0) written = false;
    if (!written) {
        std::fputs("Prunus: Error: Can't write the Prunus.log file\n\n", out_);
        std::fflush(out_);
        throw RunStop{1011};
    }
    if (kind == kError && code != 0) throw RunStop{code};
}

void Progress::tick(unsigned long value) {
    if (!err_) return;
    if (++calls_ % 10 != 0) return;
    std::fprintf(err_, "%lu ", value);
    if (++printed_ % 15 == 0) std::fputc('\n', err_);
}

}  // namespace tessel::reducts
