/*
 * Turns a RawTable from a reader, together with the user's options, into a TablePlan. It picks the
 * decision column, applies roles, kinds and value orders, settles each column's kind and value
 * list, checks every cell and rewrites it as ISF text, gives columns and values unique ISF names,
 * and counts the classes present. The steps depend on their order: kinds and value lists must be
 * final before cells are checked, and names must exist before qualitative cells are rewritten.
 * ValueLookup maps cell texts to value indices throughout. On failure error is set and false
 * returned, with the plan only partly filled.
 */
#include "tools/tessel/column_plan.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <unordered_map>

#include "infotable/numbers.h"
#include "tools/tessel/import_text.h"

namespace tessel::import {

namespace {

// Names avoid the ISF keywords. The value list leaves out COST, GAIN and NONE, so values spelled
// like those are kept as they are.
const char* const kReservedNames[] = {"INTEGER", "REAL", "FLOAT", "CONTINUOUS", "DECISION", "COST", "GAIN",
                                      "NONE", "**ATTRIBUTES", "**PREFERENCES", "**EXAMPLES", "**END"};
const char* const kReservedValues[] = {"INTEGER", "REAL", "FLOAT", "CONTINUOUS", "DECISION",
                                       "**ATTRIBUTES", "**PREFERENCES", "**EXAMPLES", "**END"};

// Gives the kind word used in error messages. Guess reads as "guess".
const char* kindName(ColumnKind k) {
    switch (k) {
        case ColumnKind::Integer: return "integer";
        case ColumnKind::Continuous: return "continuous";
        case ColumnKind::Qualitative: return "qualitative";
        default: return "guess";
    }
}

// Finds a column by number or name; -1 when there is none.
int findColumn(const RawTable& raw, const std::string& ref) {
    // An all-digit reference of at most six digits within 1..column count is a 1-based number, so
    // "2" means index 1. Otherwise, like "10" with five columns, it is tried as a name: first
    // exactly, then ignoring case.
    if (!ref.empty() && std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        long n = std::strtol(ref.c_str(), nullptr, 10);
        if (ref.size() <= 6 && n >= 1 && n <= static_cast<long>(raw.columns.size())) return static_cast<int>(n - 1);
    }
    for (size_t i = 0; i < raw.columns.size(); ++i)
        if (raw.columns[i].name == ref) return static_cast<int>(i);
    int found = -1;
    for (size_t i = 0; i < raw.columns.size(); ++i)
        if (upper(raw.columns[i].name) == upper(ref)) {
            // Two case-blind matches make the reference ambiguous, so none is returned.
            if (found >= 0) return -1;
            found = static_cast<int>(i);
        }
    return found;
}

// Finds a cell's text among a column's values: the exact text (its first place), else the one value
// that differs from it only in letter case (names are upper-cased in the table anyway); -1 when none
// or when several do. Both lookups are hashed, so a column of many distinct values costs no more than
// a small one per cell.
class ValueLookup {
public:
    // Holds a reference to the value list, so it must not outlive it, and respell writes through
    // it. For repeated texts exact_ keeps the first index, and any two values with the same
    // upper-cased form set folded_ to -1.
    explicit ValueLookup(std::vector<std::string>& values) : values_(values) {
        for (size_t k = 0; k < values_.size(); ++k) {
            exact_.emplace(values_[k], static_cast<int>(k));
            auto [it, added] = folded_.emplace(upper(values_[k]), static_cast<int>(k));
            if (!added) it->second = -1;
        }
    }

    // Exact text wins, then the case-blind match. With values {"Low", "LOW"}, "Low" gives 0 while
    // "low" gives -1.
    int find(const std::string& v) const {
        if (auto e = exact_.find(v); e != exact_.end()) return e->second;
        auto f = folded_.find(upper(v));
        return f == folded_.end() ? -1 : f->second;
    }

    // Spells value k as v, which differs from it only in letter case (so the case-blind lookup
    // stays as it was).
    void respell(size_t k, const std::string& v) {
        // The old spelling's exact entry is dropped only if it pointed at k, and a later duplicate
        // of that spelling takes its place. The new spelling points at k unless an earlier index
        // already holds it. folded_ needs no change because both spellings upper-case alike.
        const std::string old = values_[k];
        values_[k] = v;
        const int at = static_cast<int>(k);
        if (auto e = exact_.find(old); e != exact_.end() && e->second == at) {
            exact_.erase(e);
            for (size_t j = k + 1; j < values_.size(); ++j)
                if (values_[j] == old) {
                    exact_.emplace(old, static_cast<int>(j));
                    break;
                }
        }
        auto [it, added] = exact_.emplace(v, at);
        if (!added && it->second > at) it->second = at;
    }

private:
    std::vector<std::string>& values_;
    std::unordered_map<std::string, int> exact_;
    std::unordered_map<std::string, int> folded_;  // -1: two or more values share the letters
};

// An empty list counts as all numbers.
bool allNumbers(const std::vector<std::string>& values) {
    double v;
    return std::all_of(values.begin(), values.end(), [&](const std::string& s) { return parseDecimal(s, v); });
}

}  // namespace

// Upper-cases the text, replaces characters that are not name characters with '_', makes an empty
// result "_", and cuts it to 200 characters. A leading digit gets a '_' prefix unless the text is
// a value made of at most nine digits. A reserved word gets a trailing '_', so a column named
// "gain" becomes "GAIN_".
std::string isfName(const std::string& text, bool isValue) {
    std::string s = upper(text);
    for (char& c : s)
        if (!isNameChar(static_cast<unsigned char>(c))) c = '_';
    if (s.empty()) s = "_";
    if (s.size() > 200) s.resize(200);
    if (isDigit(s[0])) {
        // A word that starts with a digit is read as a number: keep short whole numbers
        // (they read back as the same value), prefix anything else so it stays a word.
        bool plainInteger = isValue && s.size() <= 9 &&
                            std::all_of(s.begin(), s.end(), [](char c) { return isDigit(c); });
        if (!plainInteger) s = "_" + s;
    }
    const auto& reserved = isValue ? std::vector<std::string>(std::begin(kReservedValues), std::end(kReservedValues))
                                   : std::vector<std::string>(std::begin(kReservedNames), std::end(kReservedNames));
    if (std::find(reserved.begin(), reserved.end(), s) != reserved.end()) s += "_";
    return s;
}

bool planColumns(const RawTable& raw, const ImportOptions& options, TablePlan& plan, ImportError& error) {
    const size_t n = raw.columns.size();
    const std::string& file = options.input;
    plan = TablePlan{};
    std::vector<PlannedColumn>& cols = plan.columns;
    cols.resize(n);
    auto resolve = [&](const std::string& ref, const std::string& option, int& index) {
        index = findColumn(raw, ref);
        if (index < 0) error = {file, 0, 0, "unknown column '" + ref + "' in option " + option};
        return index >= 0;
    };

    // The decision defaults to the last column. The n < 2 check comes before decision is used as
    // an index, so it never indexes an empty table.
    int decision = static_cast<int>(n) - 1;
    if (options.decision && !resolve(*options.decision, "--decision", decision)) return false;
    if (n < 2) {
        error = {file, 0, 0, "at least two columns are needed, one of them the decision"};
        return false;
    }
    cols[static_cast<size_t>(decision)].role = ColumnRole::Decision;
    // A role names one column, or a comma-separated list of them (a whole name with commas wins).
    std::vector<std::pair<std::string, ColumnRole>> roles;
    // A role text that names a whole column is taken as one reference, even if it holds commas.
    // Otherwise it is split into a list.
    for (const auto& [list, role] : options.roles) {
        if (findColumn(raw, list) >= 0) roles.emplace_back(list, role);
        else
            for (const std::string& ref : splitList(list)) roles.emplace_back(ref, role);
    }
    for (const auto& [ref, role] : roles) {
        int c;
        const char* option = role == ColumnRole::Gain ? "--gain" : role == ColumnRole::Cost ? "--cost"
                             : role == ColumnRole::Plain ? "--plain" : "--inactive";
        if (!resolve(ref, option, c)) return false;
        // Each column takes at most one role. The decision already holds its role, so naming it in
        // a role option is an error too.
        if (cols[static_cast<size_t>(c)].role != ColumnRole::Default) {
            error = {file, 0, 0, "column '" + raw.columns[static_cast<size_t>(c)].name + "' is given two roles"};
            return false;
        }
        cols[static_cast<size_t>(c)].role = role;
    }
    // Kinds and orders may name a column more than once, and the last one wins. An order also
    // marks the values as given.
    for (const auto& [ref, kind] : options.kinds) {
        int c;
        if (!resolve(ref, "--kind", c)) return false;
        cols[static_cast<size_t>(c)].kind = kind;
    }
    for (const auto& [ref, order] : options.orders) {
        int c;
        if (!resolve(ref, "--order", c)) return false;
        cols[static_cast<size_t>(c)].values = order;
        cols[static_cast<size_t>(c)].orderGiven = true;
    }
    PlannedColumn& dec = cols[static_cast<size_t>(decision)];
    // The decision must be left to guessing or declared qualitative, and it then becomes
    // qualitative. --classes replaces any --order given for it.
    if (dec.kind != ColumnKind::Guess && dec.kind != ColumnKind::Qualitative) {
        error = {file, 0, 0, "the decision column must be qualitative"};
        return false;
    }
    dec.kind = ColumnKind::Qualitative;
    if (options.classes) {
        dec.values = *options.classes;
        dec.orderGiven = true;
    }

    // Classes nobody ordered: by value when every class is a number, else as they first appear.
    const bool classesOrdered = dec.orderGiven || raw.columns[static_cast<size_t>(decision)].hasDeclaredValues;

    // With quotedIsValue set, a quoted cell is never missing. Otherwise a cell is missing when its
    // text equals one of the missing markers exactly.
    auto isMissing = [&](size_t r, size_t c) {
        if (raw.quotedIsValue && raw.quoted[r][c]) return false;
        const std::string& v = raw.rows[r][c];
        return std::find(options.missing.begin(), options.missing.end(), v) != options.missing.end();
    };

    // Kinds.
    for (size_t c = 0; c < n; ++c) {
        PlannedColumn& col = cols[c];
        const RawColumn& rc = raw.columns[c];
        // A kind from the options overrides the declared kind. Declared values apply unless an
        // order was given.
        if (col.kind == ColumnKind::Guess && rc.declaredKind) col.kind = *rc.declaredKind;
        if (rc.hasDeclaredValues && !col.orderGiven) {
            col.values = rc.declaredValues;
            col.orderGiven = true;
        }
        // Guessing skips missing cells. All 32-bit whole numbers gives integer, all decimals gives
        // continuous, and anything else gives qualitative. For example "1", "2.5" is continuous
        // and "1", "x" is qualitative. A column whose cells are all missing becomes integer, and a
        // given order always makes the column qualitative.
        if (col.kind == ColumnKind::Guess) {
            bool allInt = true, allNum = true;
            for (size_t r = 0; r < raw.rows.size(); ++r) {
                if (isMissing(r, c)) continue;
                long long iv;
                double dv;
                if (!parseInt32(raw.rows[r][c], iv)) allInt = false;
                if (!parseDecimal(raw.rows[r][c], dv)) allNum = false;
                if (!allNum) break;
            }
            col.kind = col.orderGiven ? ColumnKind::Qualitative
                       : allInt       ? ColumnKind::Integer
                       : allNum       ? ColumnKind::Continuous
                                      : ColumnKind::Qualitative;
        }
        // Without a given order, the values are the distinct cell texts in order of first
        // appearance.
        if (col.kind == ColumnKind::Qualitative && !col.orderGiven) {
            std::set<std::string> seen;
            for (size_t r = 0; r < raw.rows.size(); ++r)
                if (!isMissing(r, c) && seen.insert(raw.rows[r][c]).second) col.values.push_back(raw.rows[r][c]);
        }
        // Unordered classes that are all numbers are sorted by value, and the sort is stable so
        // equal values such as "1" and "1.0" keep their order of appearance. Otherwise a note
        // records the order. For classes seen as good then bad, it suggests --classes bad,good,
        // the reverse of appearance.
        if (static_cast<int>(c) == decision && !classesOrdered) {
            if (allNumbers(col.values)) {
                std::stable_sort(col.values.begin(), col.values.end(), [](const std::string& a, const std::string& b) {
                    double x = 0, y = 0;
                    parseDecimal(a, x);
                    parseDecimal(b, y);
                    return x < y;
                });
            } else if (col.values.size() > 1) {
                std::string list, reversed;
                for (const std::string& v : col.values) {
                    list += (list.empty() ? "" : ", ") + v;
                    reversed = v + (reversed.empty() ? "" : ",") + reversed;
                }
                plan.notes.push_back("the classes are taken in the order they first appear in the data, worst "
                                       "first: " + list + "; to choose the order, list every class worst first "
                                       "with --classes (e.g. --classes " + reversed + ")");
            }
        }
        // An order on a non-qualitative column is rejected, unless it came from the file's own
        // value declaration.
        if (col.kind != ColumnKind::Qualitative && col.orderGiven && !rc.hasDeclaredValues) {
            error = {file, 0, 0, "column '" + rc.name + "' has a value order but is declared " + kindName(col.kind)};
            return false;
        }
    }

    // Check every cell against its column and count what is missing.
    size_t& missingCells = plan.missingCells;
    // cells has one text per row and column. Missing cells get "?", integers are rewritten by
    // to_string, decimals by formatShortest, and qualitative cells are filled only once value
    // names exist.
    size_t& examplesWithMissing = plan.examplesWithMissing;
    std::vector<std::vector<std::string>>& cells = plan.cells;
    cells.assign(raw.rows.size(), std::vector<std::string>(n));
    // Each lookup refers to cols[c].values, so cols must not be resized while the lookups are in
    // use.
    std::vector<std::optional<ValueLookup>> lookups(n);
    for (size_t c = 0; c < n; ++c)
        if (cols[c].kind == ColumnKind::Qualitative) lookups[c].emplace(cols[c].values);
    for (size_t r = 0; r < raw.rows.size(); ++r) {
        bool rowMissing = false;
        for (size_t c = 0; c < n; ++c) {
            const PlannedColumn& col = cols[c];
            const std::string& v = raw.rows[r][c];
            int line = raw.rowLines[r], column = static_cast<int>(c) + 1;
            // Missing cells are counted one by one, and a row with any missing cell counts once at
            // the end of the row.
            if (isMissing(r, c)) {
                cells[r][c] = "?";
                ++missingCells;
                rowMissing = true;
                continue;
            }
            if (col.kind == ColumnKind::Integer) {
                long long iv;
                if (!parseInt32(v, iv)) {
                    error = {file, line, column, "'" + v + "' is not a whole number (column '" + raw.columns[c].name + "')"};
                    return false;
                }
                cells[r][c] = std::to_string(iv);
            } else if (col.kind == ColumnKind::Continuous) {
                double dv;
                if (!parseDecimal(v, dv)) {
                    error = {file, line, column, "'" + v + "' is not a number (column '" + raw.columns[c].name + "')"};
                    return false;
                }
                cells[r][c] = formatShortest(dv);
            } else {
                // The text must match a value exactly or through the single case-blind match. An
                // ambiguous case-blind match is rejected here too.
                const int k = lookups[c]->find(v);
                if (k < 0) {
                    error = {file, line, column,
                             "'" + v + "' is not among the values given for column '" + raw.columns[c].name + "'"};
                    return false;
                }
                // A value given in other letters than the data's is reported as the data spell it.
                if (col.values[static_cast<size_t>(k)] != v && !raw.columns[c].hasDeclaredValues)
                    lookups[c]->respell(static_cast<size_t>(k), v);
            }
        }
        if (rowMissing) ++examplesWithMissing;
    }

    // Names: valid ISF words, unique under the reader's upper-casing.
    std::set<std::string> usedNames;
    // Columns are named with isfName, and collisions get _2, _3 and so on. For example, columns
    // "age" and "AGE" become AGE and AGE_2.
    for (size_t c = 0; c < n; ++c) {
        std::string name = isfName(raw.columns[c].name, false);
        std::string base = name;
        for (int k = 2; usedNames.count(name); ++k) name = base + "_" + std::to_string(k);
        usedNames.insert(name);
        cols[c].isfName = name;
        // A rename note is added whenever the name changed, even when only the letter case
        // changed.
        if (name != raw.columns[c].name)
            plan.renames.push_back("column '" + raw.columns[c].name + "' is named " + name);
        if (cols[c].kind == ColumnKind::Qualitative) {
            std::set<std::string> usedValues;
            std::set<std::string> distinct;
            for (const std::string& v : cols[c].values) {
                // A value listed twice is an error. Values that differ only in case are allowed
                // and get suffixed names, such as A and A_2.
                if (!distinct.insert(v).second) {
                    error = {file, 0, 0, "value '" + v + "' is listed twice for column '" + raw.columns[c].name + "'"};
                    return false;
                }
                std::string vn = isfName(v, true);
                std::string vb = vn;
                for (int k = 2; usedValues.count(vn); ++k) vn = vb + "_" + std::to_string(k);
                usedValues.insert(vn);
                cols[c].names.push_back(vn);
                if (vn != v)
                    plan.renames.push_back("value '" + v + "' of column '" + raw.columns[c].name + "' is written " + vn);
            }
        }
    }
    for (size_t r = 0; r < raw.rows.size(); ++r)
        for (size_t c = 0; c < n; ++c)
            if (cols[c].kind == ColumnKind::Qualitative && cells[r][c] != "?") {
                // Every cell found its value during the check, and respelling keeps the case-blind
                // match, so find returns a valid index here.
                cells[r][c] = cols[c].names[static_cast<size_t>(lookups[c]->find(raw.rows[r][c]))];
            }

    // The decision needs two classes among the examples.
    std::vector<size_t>& classCounts = plan.classCounts;
    // Counts follow the class order in dec.values. Rows with a missing decision are not counted.
    classCounts.assign(dec.values.size(), 0);
    for (size_t r = 0; r < raw.rows.size(); ++r) {
        const std::string& v = raw.rows[r][static_cast<size_t>(decision)];
        if (cells[r][static_cast<size_t>(decision)] == "?") continue;
        classCounts[static_cast<size_t>(lookups[static_cast<size_t>(decision)]->find(v))]++;
    }
    size_t presentClasses = std::count_if(classCounts.begin(), classCounts.end(), [](size_t k) { return k > 0; });
    // At least two classes must occur among the rows. Three declared classes of which only one is
    // used still fails.
    if (presentClasses < 2) {
        error = {file, 0, static_cast<int>(decision) + 1,
                 "the decision column '" + raw.columns[static_cast<size_t>(decision)].name + "' has " +
                     (presentClasses == 0 ? std::string("no class") : "only one class") + "; two are needed"};
        return false;
    }
    // Columns that are neither the decision nor inactive take part. A table where none take part
    // is rejected.
    int activeConditions = 0;
    for (size_t c = 0; c < n; ++c)
        if (cols[c].role != ColumnRole::Decision && cols[c].role != ColumnRole::Inactive) ++activeConditions;
    if (activeConditions == 0) {
        error = {file, 0, 0, "every column but the decision is inactive; at least one must take part"};
        return false;
    }
    // decision is stored only once every check has passed.
    plan.decision = static_cast<size_t>(decision);
    return true;
}

}  // namespace tessel::import
