// tessel import: reads CSV or ARFF data (csv_reader, arff_reader), plans the table's columns
// (column_plan), writes the table through the suite's ISF writer and prints its summary
// (import_summary).
#include "tools/tessel/import.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "infotable/isf_writer.h"
#include "system/files.h"
#include "tools/tessel/column_plan.h"
#include "tools/tessel/import_text.h"

namespace tessel::import {

// Builds "file:line:column: message" and drops each part that is empty or 0, e.g. "d.csv:12: bad
// value" when the column is 0.
std::string ImportError::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
    if (!s.empty()) s += ": ";
    return s + message;
}

namespace {

// The planned columns as the information table's attributes, for the ISF writer.
std::vector<Attribute> attributesOf(const TablePlan& plan) {
    // Converts each planned column into an attribute description for the ISF writer, keeping the
    // plan's column order.
    std::vector<Attribute> attributes;
    for (const PlannedColumn& col : plan.columns) {
        Attribute a;
        a.name = col.isfName;
        // Inactive columns are still written but flagged as not active.
        a.active = col.role != ColumnRole::Inactive;
        a.decision = col.role == ColumnRole::Decision;
        a.kind = col.kind == ColumnKind::Integer      ? AttributeKind::Integer
                 : col.kind == ColumnKind::Continuous ? AttributeKind::Continuous
                                                      : AttributeKind::Qualitative;
        a.values = col.names;
        // The decision column is a gain criterion; an unassigned column is a gain criterion when
        // it is numeric and has no preference when it is qualitative, as kUsage states.
        switch (col.role) {
            case ColumnRole::Decision:
            case ColumnRole::Gain: a.preference = Preference::Gain; break;
            case ColumnRole::Cost: a.preference = Preference::Cost; break;
            case ColumnRole::Plain:
            case ColumnRole::Inactive: a.preference = Preference::Unset; break;
            case ColumnRole::Default:
                a.preference = col.kind == ColumnKind::Qualitative ? Preference::Unset : Preference::Gain;
                break;
        }
        attributes.push_back(std::move(a));
    }
    return attributes;
}

// The table's text: a comment naming the source, then what the ISF writer writes.
std::string tableText(const TablePlan& plan, const std::string& input) {
    // Only the file name is kept, not its folder.
    std::string comment = "# Imported from " + std::filesystem::path(input).filename().string();
    // A comment may not carry a line break.
    std::replace(comment.begin(), comment.end(), '\n', '_');
    // The order is the source comment, then the attribute header, then the example rows.
    return comment + "\n" + isfHeaderText(attributesOf(plan)) + isfExampleRowsText(plan.cells);
}

}  // namespace

// When planColumns fails, result is left untouched and error holds the reason.
bool buildTable(const RawTable& raw, const ImportOptions& options, ImportResult& result, ImportError& error) {
    TablePlan plan;
    if (!planColumns(raw, options, plan, error)) return false;
    result.isfText = tableText(plan, options.input);
    result.summary = summaryText(plan, result.shortOfExamples);
    result.renames = std::move(plan.renames);
    result.notes = std::move(plan.notes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The command

namespace {

// Printed after every command-line error as well as for --help.
const char* const kUsage =
    "Usage: tessel import DATA.csv|DATA.arff -o TABLE.isf [options]\n"
    "Columns (COL is a header name or a 1-based column number; COLS a comma-separated list):\n"
    "  --decision COL          the decision column (default: the last one)\n"
    "  --gain COLS             criteria, the greater the better\n"
    "  --cost COLS             criteria, the smaller the better\n"
    "  --plain COLS            attributes without a preference\n"
    "  --inactive COLS         kept in the table but left out of the analysis\n"
    "                          (other columns: numeric ones are gain criteria, qualitative ones plain)\n"
    "  --kind COL=KIND         integer, continuous or qualitative (default: guessed from the values)\n"
    "  --order COL=V1,V2,...   the values of a qualitative column, worst first\n"
    "  --classes V1,V2,...     the decision classes, worst first, in any letter case (default: the\n"
    "                          declared order in ARFF; in CSV increasing when every class is a\n"
    "                          number, else the order of first appearance)\n"
    "Reading:\n"
    "  --missing T1,T2,...     cell texts that mean a missing value (default: empty, ?, NA)\n"
    "  --separator C           CSV separator: a character, or 'tab' (default: guessed from the first line)\n"
    "  --no-header             the CSV file has no header line; columns are named C1, C2, ...\n"
    "  --format csv|arff       the input format (default: from the file name's extension)\n";

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
    // A string shorter than the suffix never matches; the comparison upper-cases both sides, so
    // ".ARFF" matches ".arff".
    return s.size() >= suffix.size() && upper(s.substr(s.size() - suffix.size())) == upper(suffix);
}

}  // namespace

namespace {

enum class DataFormat { Csv, Arff };

// The command with its messages gathered: out and err as they are to be written.
TesselExit importData(const Arguments& args, std::string& out, std::string& err) {
    ImportOptions o;
    std::optional<DataFormat> format;
    // Appends the message and the full usage text, then returns the command-line exit code for the
    // caller to return.
    auto usageError = [&](const std::string& what) {
        err += "tessel import: " + what + "\n" + kUsage;
        return TesselExit::CommandLine;
    };
    // The list is stored unsplit, and repeated options pile up in the order given.
    auto addRoles = [&](const std::string& list, ColumnRole role) { o.roles.emplace_back(list, role); };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and advances i past it; it fails when the option is
        // the last argument.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        std::string v;
        // Help ends the parse at once, so the arguments after it are not checked.
        if (a == "-h" || a == "--help") {
            out += kUsage;
            return TesselExit::Done;
        } else if (a == "-o" || a == "--output") {
            if (!value(o.output)) return usageError("-o needs a file name");
        } else if (a == "--no-header") {
            o.header = false;
        } else if (a == "--decision" || a == "--gain" || a == "--cost" || a == "--plain" || a == "--inactive" ||
                   a == "--kind" || a == "--order" || a == "--classes" || a == "--missing" || a == "--separator" ||
                   a == "--format") {
            if (!value(v)) return usageError(a + " needs a value");
            if (a == "--decision") o.decision = v;
            else if (a == "--gain") addRoles(v, ColumnRole::Gain);
            else if (a == "--cost") addRoles(v, ColumnRole::Cost);
            else if (a == "--plain") addRoles(v, ColumnRole::Plain);
            else if (a == "--inactive") addRoles(v, ColumnRole::Inactive);
            else if (a == "--classes") o.classes = splitList(v);
            else if (a == "--missing") o.missing = splitList(v);
            else if (a == "--format") {
                if (v != "csv" && v != "arff") return usageError("--format is csv or arff");
                format = v == "arff" ? DataFormat::Arff : DataFormat::Csv;
            } else if (a == "--separator") {
                // "tab" and the two-character text \t both mean a tab; a quote or a line break
                // cannot separate fields.
                if (v == "tab" || v == "\\t") o.separator = '\t';
                else if (v.size() == 1 && v[0] != '"' && v[0] != '\n') o.separator = v[0];
                else return usageError("--separator takes one character or 'tab'");
            } else {
                // --order and --kind split at the first '=', so COL cannot contain '=' and must
                // not be empty.
                size_t eq = v.find('=');
                if (eq == std::string::npos || eq == 0) return usageError(a + " takes COL=...");
                std::string col = v.substr(0, eq), rest = v.substr(eq + 1);
                if (a == "--order") {
                    o.orders.emplace_back(col, splitList(rest));
                } else {
                    ColumnKind k;
                    // Kind names are matched in any letter case; real and float are taken as
                    // continuous.
                    std::string r = upper(rest);
                    if (r == "INTEGER") k = ColumnKind::Integer;
                    else if (r == "CONTINUOUS" || r == "REAL" || r == "FLOAT") k = ColumnKind::Continuous;
                    else if (r == "QUALITATIVE") k = ColumnKind::Qualitative;
                    else return usageError("unknown kind '" + rest + "' (integer, continuous or qualitative)");
                    o.kinds.emplace_back(col, k);
                }
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return usageError("unknown option " + a);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            return usageError("only one input file is taken");
        }
    }
    if (o.input.empty()) return usageError("no input file");
    if (o.output.empty()) return usageError("no output file (-o TABLE.isf)");
    std::error_code ec;
    // With an error_code, a missing output file makes equivalent return false instead of throwing,
    // so a new output is allowed.
    if (std::filesystem::equivalent(o.input, o.output, ec)) return usageError("the output would replace the input");

    std::string text;
    // errno is read right after the failed read, so the message gives that failure's reason.
    if (!readWholeFile(o.input, text)) {
        err += "tessel import: cannot open " + o.input + ": " + std::strerror(errno) + "\n";
        return TesselExit::Failure;
    }
    // A NUL byte marks the input as binary.
    if (text.find('\0') != std::string::npos) {
        err += "tessel import: " + o.input + " is not a text file\n";
        return TesselExit::Failure;
    }

    // --format overrides the extension; otherwise only a ".arff" suffix, in any case, selects ARFF
    // and everything else is read as CSV.
    const bool arff = format ? *format == DataFormat::Arff : endsWithNoCase(o.input, ".arff");
    RawTable raw;
    ImportError e;
    bool ok = arff ? parseArff(text, o.input, raw, e) : parseCsv(text, o.input, o, raw, e);
    ImportResult result;
    // Planning runs only after a successful parse, and both steps report through the same error.
    if (ok) ok = buildTable(raw, o, result, e);
    if (!ok) {
        err += "tessel import: " + e.text() + "\n";
        return TesselExit::Failure;
    }
    std::string message;
    // The output is written only after parsing and planning have succeeded.
    if (!replaceFile(o.output, result.isfText)) {
        message = "cannot write " + o.output + ": " + std::strerror(errno);
        err += "tessel import: " + message + "\n";
        return TesselExit::Failure;
    }
    out += "Imported " + o.input + " into " + o.output + "\n" + result.summary;
    for (const std::string& r : result.renames) out += "Renamed: " + r + "\n";
    return TesselExit::Done;
}

}  // namespace

// Writes everything the command gathered once it ends, standard output first and then errors,
// whatever the exit code.
TesselExit runImport(const Arguments& arguments, Console console) {
    std::string out, err;
    const TesselExit code = importData(arguments, out, err);
    std::fputs(out.c_str(), console.out);
    std::fputs(err.c_str(), console.err);
    return code;
}

}  // namespace tessel::import
