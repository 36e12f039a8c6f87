// The validating ISF reader: reads an information table in two passes (counting, storing),
// checks it thoroughly, and on failure returns the list of errors with line numbers.
#pragma once

#include <string>
#include <vector>

#include "infotable/information_table.h"

namespace tessel {

struct IsfError {
    int code = 0;
    int line = 0;
    std::string description;
    std::string reason;
};

// The two wordings of the error texts: approx and foldtest keep the long texts wrapped with runs
// of blanks; reducts and the front-end use single blanks.
enum class IsfTextVariant { Wrapped, Plain };

class IsfReader {
public:
    explicit IsfReader(IsfTextVariant variant = IsfTextVariant::Plain);

    // Reads and validates the file. On true, table() holds the table; on false there is no table
    // and errors() holds at least one error.
    bool read(const std::string& fileName);

    // Errors of the last read, in the order they were recorded (callers print them last first).
    const std::vector<IsfError>& errors() const { return errors_; }

    const InformationTable& table() const { return table_; }
    InformationTable takeTable() { return std::move(table_); }

private:
    IsfTextVariant variant_;
    std::vector<IsfError> errors_;
    InformationTable table_;
};

// The error blocks as approx and foldtest print them (Wrapped: a blank before the first line
// break) or as reducts and the front-end print them (Plain), most recent error first:
// "(Line %d) Description: %s \nReason: %s\n\n".
std::string formatIsfErrors(const std::vector<IsfError>& errors, IsfTextVariant variant);

}  // namespace tessel
