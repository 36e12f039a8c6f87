// The summary of an import: what the table holds, and the notes on what the user may want otherwise.
#include <algorithm>
#include <set>
#include <sstream>

#include "tools/tessel/column_plan.h"

namespace tessel::import {

// kinds is indexed by the numeric value of each column's kind; the text below reads only slots 1
// to 3 (integer, continuous, qualitative), so a column of kind 0 is counted here but never shown.
std::string summaryText(const TablePlan& plan, std::string& shortOfExamples) {
    int kinds[4] = {0, 0, 0, 0};
    const std::vector<PlannedColumn>& cols = plan.columns;
    const PlannedColumn& dec = cols[plan.decision];
    const auto& cells = plan.cells;
    const size_t n = cols.size(), examples = cells.size(), decision = plan.decision;
    int gains = 0, costs = 0, plains = 0, inactives = 0;
    for (const PlannedColumn& col : cols) {
        kinds[static_cast<int>(col.kind)]++;
        switch (col.role) {
            case ColumnRole::Decision: break;
            case ColumnRole::Gain: ++gains; break;
            case ColumnRole::Cost: ++costs; break;
            case ColumnRole::Plain: ++plains; break;
            case ColumnRole::Inactive: ++inactives; break;
            // A Default role counts as plain for a qualitative column and as gain for any other
            // kind; the decision column adds to none of the four counts.
            case ColumnRole::Default: ++(col.kind == ColumnKind::Qualitative ? plains : gains); break;
        }
    }
    std::ostringstream s;
    s << "Examples: " << examples << " (" << plan.examplesWithMissing << " with missing values, " << plan.missingCells
      << " missing cells)\n";
    s << "Attributes: " << n << " (" << kinds[1] << " integer, " << kinds[2] << " continuous, " << kinds[3]
      << " qualitative)\n";
    s << "Criteria: " << gains << " gain, " << costs << " cost; plain attributes: " << plains
      << "; inactive: " << inactives << "\n";
    s << "Decision: " << dec.isfName << "; classes, worst first:";
    // Names and counts are paired by index, so plan.classCounts must list at least as many counts
    // as dec.names has names, in the same order.
    for (size_t k = 0; k < dec.names.size(); ++k) s << (k ? ", " : " ") << dec.names[k] << " " << plan.classCounts[k];
    s << "\n";
    // approx takes only the examples without a missing value: say so when they cannot make a table.
    if (plan.examplesWithMissing > 0) {
        std::set<std::string> completeClasses;
        // A row is complete when none of its cells is exactly "?"; completeClasses then holds the
        // distinct decision values of those rows only.
        for (size_t r = 0; r < examples; ++r)
            if (std::find(cells[r].begin(), cells[r].end(), "?") == cells[r].end())
                completeClasses.insert(cells[r][decision]);
        // For example, 5 examples of which 4 have a missing value leave 1, which gives the note
        // "... and 1 is left (it needs two)".
        const size_t complete = examples - plan.examplesWithMissing;
        if (complete < 2)
            shortOfExamples = "approx leaves out the examples with a missing value, and " + std::to_string(complete) +
                              (complete == 1 ? " is" : " are") + " left (it needs two)";
        else if (completeClasses.size() < 2)
            shortOfExamples = "approx leaves out the examples with a missing value, and those left are all of class " +
                              *completeClasses.begin() + " (it needs two classes)";
        // shortOfExamples is an out-parameter: it keeps whatever the caller passed when neither
        // shortage holds, and is printed whenever it is non-empty.
        if (!shortOfExamples.empty()) s << "Note: " << shortOfExamples << "\n";
    }
    for (const std::string& note : plan.notes) s << "Note: " << note << "\n";
    return s.str();
}

}  // namespace tessel::import
