// Import of CSV and ARFF data into an ISF information table.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>
#include <variant>

#include "tools/tessel/tessel_program.h"

namespace tessel::import {

enum class ColumnRole { Default, Gain, Cost, Plain, Inactive, Decision };
enum class ColumnKind { Guess, Integer, Continuous, Qualitative };

// What the user said on the command line. Columns are named by their header text
// (letter case ignored when there is no exact match) or by their 1-based number.
struct ImportOptions {
    std::string input;
    std::string output;
    std::optional<char> separator;            // CSV only; guessed from the first line when absent
    bool header = true;                       // CSV only
    std::vector<std::string> missing{"", "?", "NA"};
    std::optional<std::string> decision;      // default: the last column
    std::vector<std::pair<std::string, ColumnRole>> roles;
    std::vector<std::pair<std::string, ColumnKind>> kinds;
    std::vector<std::pair<std::string, std::vector<std::string>>> orders;  // value order, worst first
    std::optional<std::vector<std::string>> classes;                       // decision classes, worst first
};

// A problem with the input: where it is (0 when not tied to a line or column) and what it is.
struct ImportError {
    std::string file;
    int line = 0;
    int column = 0;
    std::string message;
    std::string text() const;
};

// The data as read, before any decision on kinds and names.
struct RawColumn {
    std::string name;
    bool hasDeclaredValues = false;            // an ARFF nominal attribute
    std::vector<std::string> declaredValues;
    std::optional<ColumnKind> declaredKind;    // ARFF integer/real
};

struct RawTable {
    std::vector<RawColumn> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> rowLines;                 // line of the file where each row starts
    std::vector<std::vector<bool>> quoted;     // whether a cell was quoted
    bool quotedIsValue = false;                // a quoted cell is never missing (ARFF)
};

// Parses CSV text (RFC 4180 quoting, "" inside quotes, line breaks inside quoted fields).
bool parseCsv(const std::string& text, const std::string& fileName, const ImportOptions& options, RawTable& table,
              ImportError& error);
// Parses ARFF text (dense data only).
bool parseArff(const std::string& text, const std::string& fileName, RawTable& table, ImportError& error);

struct ImportResult {
    std::string isfText;
    std::string summary;
    std::vector<std::string> renames;  // one line per name or value that was changed, letter case included
    std::vector<std::string> notes;    // choices made for the user that they may want to make otherwise
    // Set when the table is written but approx will refuse it: it leaves out the examples with a
    // missing value, and what remains is fewer than two examples or a single class.
    std::string shortOfExamples;
};

// Decides kinds, roles and names and builds the ISF text.
bool buildTable(const RawTable& raw, const ImportOptions& options, ImportResult& result, ImportError& error);

// "tessel import": reads the input file, converts it and writes the output file (through a
// temporary file renamed over it); what it says goes to the console.
TesselExit runImport(const Arguments& arguments, Console console);

// Turns a text into a name that the ISF reader keeps as one word.
std::string isfName(const std::string& text, bool isValue);

}  // namespace tessel::import
