/*
 * Builds the text of a reduct file. First comes the core as comma-joined names in braces. Then a
 * heading names the table, the decision, beta with two decimals and the time. Last come the
 * reducts, numbered from 1, each in the same brace form, with names taken from each set's member
 * positions.
 */
#include "formats/rdx/rdx_writer.h"

#include <cstdio>

#include "infotable/numbers.h"

namespace tessel::rdx {

namespace {

// Names are joined with a bare comma in the order bits::members yields them; an empty set leaves
// nothing between the braces.
void appendNames(std::string& out, const bits::Word* set, std::size_t words, const std::vector<std::string>& names) {
    bool first = true;
    for (int a : bits::members(set, words)) {
        if (!first) out += ',';
        out += names[static_cast<std::size_t>(a)];
        first = false;
    }
}

}  // namespace

std::string formatRdx(const bits::Words& core, const BitSetBlock& reducts, const std::vector<std::string>& names,
                      const std::string& isfName, const std::string& decisionName, double beta,
                      const std::string& timeText) {
    std::string out = "Core:\t{";
    appendNames(out, core.data(), core.size(), names);
    out += "}\n\n";

    // "%-3.2f": two decimals are never narrower than three characters.
    out += "Reducts of '" + isfName + "', decision '" + decisionName + "', beta=" + formatFixed(beta, 2) + ", " +
           timeText + "\n";

    char number[64];

    for (std::size_t i = 0; i < reducts.size(); ++i) {
        // Reducts are numbered from 1, with a tab before the brace.
        std::snprintf(number, sizeof number, "%zu:\t{", i + 1);
        out += number;
        appendNames(out, reducts[i], reducts.wordCount(), names);
        out += "}\n";
    }
    return out;
}

}  // namespace tessel::rdx
