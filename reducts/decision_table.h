// The numeric decision table that the reduct search works on, built from an information table:
// attribute records of the active attributes, one row per active example (cost criteria negated
// so that larger is always better), the checks on the decision and condition attributes, and the
// objects with their class labels.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "infotable/information_table.h"
#include "reducts/prunus_log.h"

namespace tessel::reducts {

// The most values a qualitative attribute may have.
inline constexpr int kMaxQualitativeValues = 254;

struct AttributeRecord {
    int sign = 0;  // -1 cost, +1 gain, 0 otherwise
    std::string name;
    int number = 0;                // position in the ISF file
    std::uint8_t kindCode = 0;     // 2 integer, 1 continuous, 5 qualitative, 0 otherwise
    std::uint8_t isDecision = 0;
    std::vector<std::pair<std::string, int>> valueNames;  // cut to 30 characters, 1-based position
};

// Rows of the active examples: one number per attribute record, row after row.
struct ExampleRows {
    std::size_t width = 0;
    std::vector<double> values;
    std::vector<int> positions;  // ISF position of each row's example
    std::size_t count() const { return positions.size(); }
    double at(std::size_t row, std::size_t column) const { return values[row * width + column]; }
};

struct DecisionTable {
    std::vector<std::string> names;  // condition attributes in table order
    std::vector<char> continuous;
    std::vector<char> criterion;
    std::size_t n = 0;  // condition attributes
    std::size_t m = 0;  // objects
    std::vector<double> values;  // m rows of n values, contiguous
    std::vector<long long> labels;  // class label of each object, from 1
    std::vector<int> positions;  // ISF position of each object's example
    std::vector<char> boundary;  // boundary mark of each object

    const double* row(std::size_t object) const { return values.data() + object * n; }
};

// Index of the attribute whose name matches without regard to letter case (the last match), or -1.
int findAttributeByName(const InformationTable& table, const std::string& name);

bool equalsIgnoreCase(const std::string& a, const std::string& b);

// Records of the active attributes; the attribute at decisionIndex is the decision. Returns false
// when a qualitative attribute has more values than allowed.
bool buildAttributeRecords(const InformationTable& table, int decisionIndex, std::vector<AttributeRecord>& records);

ExampleRows buildExampleRows(const InformationTable& table, const std::vector<AttributeRecord>& records);

// Checks the records and rows against the decision attribute name as typed, reporting failures
// through the log (which ends the run), then builds the objects and prints the type and
// preference lines.
DecisionTable prepareDecisionTable(const std::vector<AttributeRecord>& records, const ExampleRows& rows,
                                   const std::string& decisionName, PrunusLog& log, std::FILE* out);

// Marks every object whose example's ISF position is in the boundary list (0-based numbers).
void markBoundary(DecisionTable& table, const std::vector<long long>& boundary);

// The earlier build's own boundary: an object is a lower-approximation object when nothing that
// dominates it has a smaller label and nothing it dominates has a greater one; all others are
// boundary objects. Prints the kept objects and their count.
void markBoundaryBySelf(DecisionTable& table, std::FILE* out);

}  // namespace tessel::reducts
