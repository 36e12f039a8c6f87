/*
 * Checks the command line, reads the ISF table and the DSC interval file, and writes the
 * discretised table. The steps run in a fixed order: the ISF file is opened, its header is read,
 * its declarations are checked, its examples are read, and only then is the DSC file parsed. After
 * that the "-o" option is checked, so a DSC syntax error is reported before a bad option. The
 * whole output table is built in memory and passed to replaceFile in one call. Each refusal
 * returns a DiscretisatorExit. Open errors and command line errors go to standard output, and the
 * other errors go to standard error through fail.
 */
#include "discretisator/discretisator_run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "discretisator/discretise.h"
#include "formats/dsc/dsc_reader.h"
#include "system/files.h"
#include "infotable/format.h"
#include "infotable/stream_reader.h"

namespace tessel::discretisator {

namespace {

// A folder opens for reading on this system but can never be read: it counts as a file that does
// not open.
std::FILE* openForReading(const std::string& name) {
    // The error_code overload does not throw: a name that cannot be inspected gives false, and
    // fopen then decides.
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) return nullptr;
    return std::fopen(name.c_str(), "r");
}

DiscretisatorExit fail(const std::string& message, Console console) {
    // Standard output is flushed first, so the banner appears before the message when both streams
    // share one destination.
    std::fflush(console.out);
    std::fprintf(console.err, "%s\n", message.c_str());
    return DiscretisatorExit::Failure;
}

}  // namespace

DiscretisatorExit runDiscretisator(const Arguments& arguments, Console console) {
    // The usage text comes before the banner, so a run with too few arguments prints no banner.
    if (arguments.size() < 2) {
        std::fputs("Usage: discretisator file.isf file.dsc [-o output_file]\n", console.out);
        return DiscretisatorExit::Usage;
    }
    std::fprintf(console.out, "Tessel Discretisator module version %s\n", buildDate().c_str());
    const std::string& isfName = arguments[0];
    const std::string& dscName = arguments[1];

    std::FILE* isf = openForReading(isfName);
    if (!isf) {
        std::fputs("Cannot open ISF file\n", console.out);
        return DiscretisatorExit::Failure;
    }
    // The file is closed at once, because the readers below open it again by name. This step only
    // gives a missing file its own message.
    std::fclose(isf);
    TableHeader header;
    if (auto error = readTableHeader(isfName, StreamVariant::Lenient, header)) return fail(error->message, console);
    // Declarations are checked before any example is read, so an undeclared attribute is reported
    // instead of an example error.
    if (auto message = checkDeclarations(header, isfName)) return fail(*message, console);
    ExampleList examples;
    if (auto error = readExampleList(isfName, StreamVariant::Lenient, header, examples)) return fail(error->message, console);

    std::FILE* dscFile = openForReading(dscName);
    if (!dscFile) {
        std::fputs("Cannot open DSC file\n", console.out);
        return DiscretisatorExit::Failure;
    }
    // Created in the current folder to receive the DSC text the parser does not match, and kept
    // after the run.
    std::FILE* unmatched = std::fopen("output.tmp", "w");
    if (!unmatched) {
        std::fclose(dscFile);
        return fail("Cannot create file: output.tmp", console);
    }
    DiscretisationTable intervals;
    const bool parsed = dsc::readDiscretisationTable(dscFile, unmatched, intervals);
    std::fclose(dscFile);
    // The parse result is checked before the close result, so a syntax error is not reported as a
    // write failure.
    const bool scratchWritten = std::fclose(unmatched) == 0;
    if (!parsed) return DiscretisatorExit::Failure;  // the parser has printed "syntax error"
    if (!scratchWritten) return fail("Cannot write file: output.tmp", console);

    std::string outputName;
    // Arguments after the fourth are never looked at.
    if (arguments.size() >= 3) {
        if (arguments[2] != "-o" || arguments.size() < 4) {
            std::fputs("Syntax error in command line\n", console.out);
            return DiscretisatorExit::CommandLineError;
        }
        outputName = arguments[3];
    } else {
        // With no "-o", the tests' "t.isf" yields "t.isf" itself, so the input table is
        // overwritten.
        outputName = resultNameAfterLastDot(isfName, "isf");
    }

    std::vector<AttributeMapping> mappings;
    // This fails only on a qualitative bound that names no value of its attribute.
    if (auto message = prepareMappings(header, intervals, mappings)) return fail(*message, console);

    // Without "-o" the output is usually the input itself: it is only replaced once complete.
    if (!replaceFile(outputName, discretisedTable(header, examples, mappings)))
        return fail("Cannot write file: " + outputName, console);
    return DiscretisatorExit::Done;
}

}  // namespace tessel::discretisator
