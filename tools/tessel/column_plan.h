// Column planning of the import: from the data as read and the user's options to what the table
// will hold, column by column (role, kind, ISF names, the order of values and classes) and cell by
// cell (each in its written form).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tools/tessel/import.h"

namespace tessel::import {

struct PlannedColumn {
    ColumnRole role = ColumnRole::Default;
    ColumnKind kind = ColumnKind::Guess;
    std::vector<std::string> values;  // qualitative: the values as the data spell them, in order
    std::vector<std::string> names;   // their ISF names
    std::string isfName;
    bool orderGiven = false;
};

struct TablePlan {
    std::vector<PlannedColumn> columns;
    size_t decision = 0;
    std::vector<std::vector<std::string>> cells;  // per example and column, as written ("?" missing)
    std::vector<size_t> classCounts;              // examples per class, in class order
    size_t missingCells = 0, examplesWithMissing = 0;
    std::vector<std::string> renames;  // one line per name or value that was changed, letter case included
    std::vector<std::string> notes;    // choices made for the user that they may want to make otherwise
};

// Decides kinds, roles, names and orders; false (with error) when the data or the options do not
// make a table that approx can take.
bool planColumns(const RawTable& raw, const ImportOptions& options, TablePlan& plan, ImportError& error);

// The summary printed after an import; shortOfExamples is set when approx will refuse the table.
std::string summaryText(const TablePlan& plan, std::string& shortOfExamples);

}  // namespace tessel::import
