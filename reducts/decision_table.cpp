/*
 * Turns an information table into the numeric decision table that the reduct search uses, and
 * marks which of its objects are boundary objects. Attribute records come first, one per active
 * attribute. Example rows are then laid out in record order, so row column k always belongs to
 * records[k]. prepareDecisionTable checks the decision and condition columns against these records
 * and copies the condition columns into a DecisionTable with all objects unmarked. markBoundary or
 * markBoundaryBySelf then fills the boundary marks of that prepared table.
 */
#include "reducts/decision_table.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tessel::reducts {

namespace {

// Code 0 keeps an attribute out of the condition columns and out of the decision search in
// prepareDecisionTable.
std::uint8_t kindCodeOf(AttributeKind kind) {
    switch (kind) {
        case AttributeKind::Integer: return 2;
        case AttributeKind::Continuous: return 1;
        case AttributeKind::Qualitative: return 5;
        default: return 0;
    }
}

// A nonzero sign both negates the column in buildExampleRows and makes it a criterion in
// prepareDecisionTable.
int signOf(Preference preference) {
    switch (preference) {
        case Preference::Cost: return -1;
        case Preference::Gain: return 1;
        default: return 0;
    }
}

// The absolute value is compared, so a negated undefined value from a cost column is still
// missing.
bool isMissing(double value) { return std::fabs(value) == kUndefinedNumber; }

template <typename... Args>
std::string formatted(const char* format, const std::string& text, Args... more) {
    // The first call writes nothing and returns the length needed; the buffer then gets one extra
    // byte for the terminating null, which the resize drops.
    int size = std::snprintf(nullptr, 0, format, text.c_str(), more...);
    std::string out(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, text.c_str(), more...);
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// n x n dominance on the condition attributes: criteria at least as good, other attributes equal.
bool dominates(const double* a, const double* b, const DecisionTable& t) {
    // Criterion columns need a[j] >= b[j] and other columns need equality; for a criterion, 3
    // against 2 passes and 2 against 3 fails. Every row dominates itself.
    for (std::size_t j = 0; j < t.n; ++j) {
        if (t.criterion[j] ? a[j] < b[j] : a[j] != b[j]) return false;
    }
    return true;
}

}  // namespace

bool equalsIgnoreCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int findAttributeByName(const InformationTable& table, const std::string& name) {
    int found = -1;
    // The loop does not stop at a match, so a later attribute of the same name wins.
    for (int i = 0; i < table.attributeCount(); ++i)
        if (equalsIgnoreCase(table.attributes[static_cast<std::size_t>(i)].name, name)) found = i;
    return found;
}

bool buildAttributeRecords(const InformationTable& table, int decisionIndex, std::vector<AttributeRecord>& records) {
    records.clear();
    for (int i = 0; i < table.attributeCount(); ++i) {
        const Attribute& a = table.attributes[static_cast<std::size_t>(i)];
        // Inactive attributes get no record, so record indices differ from attribute indices;
        // number keeps the position used to read example values.
        if (!a.active) continue;
        AttributeRecord r;
        r.sign = signOf(a.preference);
        r.name = a.name;
        r.number = a.position;
        r.kindCode = kindCodeOf(a.kind);
        r.isDecision = i == decisionIndex ? 1 : 0;
        if (a.kind == AttributeKind::Qualitative) {
            // Records built before the failing attribute stay in the vector.
            if (a.valueCount() > kMaxQualitativeValues) return false;
            for (int v = 0; v < a.valueCount(); ++v)
                r.valueNames.emplace_back(a.values[static_cast<std::size_t>(v)].substr(0, 30), v + 1);
        }
        records.push_back(std::move(r));
    }
    return true;
}

ExampleRows buildExampleRows(const InformationTable& table, const std::vector<AttributeRecord>& records) {
    ExampleRows rows;
    rows.width = records.size();
    for (const Example& e : table.examples) {
        if (!e.active) continue;
        rows.positions.push_back(e.position);
        for (const AttributeRecord& r : records) {
            // An example's value for a record is read at the record's position, not at the
            // record's index.
            double v = e.values[static_cast<std::size_t>(r.number)].number;
            // The undefined value keeps its magnitude so that it is still recognised after negation.
            rows.values.push_back(r.sign != 0 ? v * r.sign : v);
        }
    }
    return rows;
}

DecisionTable prepareDecisionTable(const std::vector<AttributeRecord>& records, const ExampleRows& rows,
                                   const std::string& decisionName, PrunusLog& log, std::FILE* out) {
    int count = 0;
    std::size_t decision = 0;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const AttributeRecord& r = records[k];
        // Only the first matching record becomes the decision; later matches only raise the count.
        if (equalsIgnoreCase(r.name, decisionName) && r.isDecision == 1 && r.kindCode != 0) {
            if (count == 0) decision = k;
            ++count;
        }
    }
    if (count == 0) log.error(formatted("The decision attribute '%s' not found", decisionName), 1003);
    if (count > 1) log.error(formatted("Too many decision attributes named '%s' (%i)", decisionName, count), 1003);
    // Continuous decisions are rejected; integer and qualitative ones pass.
    if (records[decision].kindCode == 1)
        log.error(formatted("The decision attribute '%s' is of improper type", decisionName), 1003);
    for (std::size_t row = 0; row < rows.count(); ++row)
        if (isMissing(rows.at(row, decision)))
            log.error(formatted("The decision attribute '%s' contains missing values", decisionName), 1003);

    DecisionTable t;
    std::vector<std::size_t> columns;
    for (std::size_t k = 0; k < records.size(); ++k) {
        const AttributeRecord& r = records[k];
        // Every record that is not the decision and has a nonzero kind code becomes a condition
        // column, in record order.
        if (r.isDecision != 0 || r.kindCode == 0) continue;
        for (std::size_t row = 0; row < rows.count(); ++row)
            if (isMissing(rows.at(row, k)))
                log.error(formatted("The condition attribute '%s' contains missing values", r.name), 1002);
        columns.push_back(k);
        t.names.push_back(r.name);
        t.continuous.push_back(r.kindCode == 1);
        t.criterion.push_back(r.sign != 0);
    }

    t.n = columns.size();
    t.m = rows.count();
    t.values.reserve(t.n * t.m);
    for (std::size_t row = 0; row < t.m; ++row) {
        for (std::size_t k : columns) t.values.push_back(rows.at(row, k));
        // Integer part plus 1; wide enough for any integer attribute named as the decision.
        t.labels.push_back(static_cast<long long>(std::trunc(rows.at(row, decision))) + 1);
    }
    t.positions = rows.positions;
    // Every object starts unmarked; the marking functions overwrite these entries.
    t.boundary.assign(t.m, 0);

    std::fputs("TypeTable: (C - continuous, D - discrete)\n", out);
    for (std::size_t j = 0; j < t.n; ++j) std::fprintf(out, "%c    ", t.continuous[j] ? 'C' : 'D');
    std::fputs("\n", out);
    std::fputs("PrefTable (C - criterion, A - attribute):\n", out);
    for (std::size_t j = 0; j < t.n; ++j) std::fprintf(out, "%c    ", t.criterion[j] ? 'C' : 'A');
    std::fputs("\n", out);
    return t;
}

void markBoundary(DecisionTable& table, const std::vector<long long>& boundary) {
    // Only positions of the table's examples can be marked; a larger number names no example and
    // must not size anything.
    long long limit = 0;
    // The limit is the largest position plus one, so positions {0, 4, 7} give 8 slots.
    for (int p : table.positions) limit = std::max(limit, static_cast<long long>(p) + 1);
    std::vector<char> listed(static_cast<std::size_t>(limit), 0);
    for (long long b : boundary)
        if (b >= 0 && b < limit) listed[static_cast<std::size_t>(b)] = 1;
    for (std::size_t i = 0; i < table.m; ++i) {
        auto p = static_cast<std::size_t>(table.positions[i]);
        // A negative position becomes a huge size_t, fails the size test and stays unmarked.
        table.boundary[i] = p < listed.size() && listed[p];
    }
}

void markBoundaryBySelf(DecisionTable& table, std::FILE* out) {
    std::fputs("Identifying lower-approximation objects\n", out);
    unsigned kept = 0;
    for (std::size_t x = 0; x < table.m; ++x) {
        bool lower = true;
        // The scan over y stops as soon as x is known to be a boundary object.
        for (std::size_t y = 0; y < table.m && lower; ++y) {
            // Two objects with equal rows but different labels dominate each other, so both become
            // boundary objects.
            if (table.labels[y] < table.labels[x] && dominates(table.row(y), table.row(x), table)) lower = false;
            if (table.labels[y] > table.labels[x] && dominates(table.row(x), table.row(y), table)) lower = false;
        }
        table.boundary[x] = !lower;
        if (lower) {
            // Positions are printed counting from 1.
            std::fprintf(out, "#%d ", table.positions[x] + 1);
            ++kept;
        }
    }
    std::fprintf(out, "\nIdentified: %u lower-approximation objects\n\n", kept);
}

}  // namespace tessel::reducts
