/*
 * Formats the result of a reducts search as RDX text. The result has three parts: the core, then a
 * header line naming the ISF file, the decision, beta and a time text, then one numbered line per
 * reduct. Each attribute set becomes a comma-separated list of attribute names.
 */
#include "reducts/rdx_writer.h"

#include <cstdio>

namespace tessel::reducts {

namespace {

// Joins the names of the set's members with commas and no spaces. For example, a set {0,2} with
// names a, b, c appends "a,c".
void appendNames(std::string& out, const Word* set, std::size_t words, const std::vector<std::string>& names) {
    bool first = true;
    for (int a : members(set, words)) {
        if (!first) out += ',';
        out += names[static_cast<std::size_t>(a)];
        first = false;
    }
}

}  // namespace

std::string formatRdx(const std::vector<Word>& core, const SetArray& reducts, const std::vector<std::string>& names,
                      const std::string& isfName, const std::string& decisionName, double beta,
                      const std::string& timeText) {
    std::string out = "Core:\t{";
    appendNames(out, core.data(), core.size(), names);
    out += "}\n\n";

    char number[64];
    // With "%-3.2f", beta 0 is written as "0.00".
    std::snprintf(number, sizeof number, "%-3.2f", beta);
    out += "Reducts of '" + isfName + "', decision '" + decisionName + "', beta=" + number + ", " + timeText + "\n";

    for (std::size_t i = 0; i < reducts.size(); ++i) {
        // Reducts are numbered from 1, each followed by a tab: "1:\t{a,c}".
        std::snprintf(number, sizeof number, "%zu:\t{", i + 1);
        out += number;
        appendNames(out, reducts[i], reducts.wordCount(), names);
        out += "}\n";
    }
    return out;
}

}  // namespace tessel::reducts
