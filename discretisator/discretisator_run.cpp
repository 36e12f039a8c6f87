#include "discretisator/discretisator_run.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "discretisator/discretise.h"
#include "discretisator/dsc_reader.h"
#include "system/files.h"
#include "infotable/format.h"
#include "infotable/stream_reader.h"

namespace tessel::discretisator {

namespace {

// A folder opens for reading on this system but can never be read: it counts as a file that does
// not open.
std::FILE* openForReading(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) return nullptr;
    return std::fopen(name.c_str(), "r");
}

int fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", message.c_str());
    return -1;
}

}  // namespace

int runDiscretisator(int argc, const char* const* argv) {
    if (argc < 2) {
        std::puts("Usage: discretisator file.isf file.dsc [-o output_file]");
        return 0;
    }
    std::printf("Tessel Discretisator module version %s\n", buildDate().c_str());
    const std::string isfName = argv[0];
    const std::string dscName = argv[1];

    std::FILE* isf = openForReading(isfName);
    if (!isf) {
        std::puts("Cannot open ISF file");
        return -1;
    }
    std::fclose(isf);
    TableHeader header;
    if (auto error = readTableHeader(isfName, StreamVariant::Lenient, header)) return fail(error->message);
    if (auto message = checkDeclarations(header, isfName)) return fail(*message);
    ExampleList examples;
    if (auto error = readExampleList(isfName, StreamVariant::Lenient, header, examples)) return fail(error->message);

    std::FILE* dscFile = openForReading(dscName);
    if (!dscFile) {
        std::puts("Cannot open DSC file");
        return -1;
    }
    std::FILE* unmatched = std::fopen("output.tmp", "w");
    if (!unmatched) {
        std::fclose(dscFile);
        return fail("Cannot create file: output.tmp");
    }
    DiscretisationTable dsc;
    const bool parsed = readDiscretisationTable(dscFile, unmatched, dsc);
    std::fclose(dscFile);
    const bool scratchWritten = std::fclose(unmatched) == 0;
    if (!parsed) return -1;  // the parser has printed "syntax error"
    if (!scratchWritten) return fail("Cannot write file: output.tmp");

    std::string outputName;
    if (argc >= 3) {
        if (std::strcmp(argv[2], "-o") != 0 || argc < 4) {
            std::fputs("Syntax error in command line\n", stdout);
            return 0;  // not 1: that is the code of a successful run
        }
        outputName = argv[3];
    } else {
        outputName = resultNameAfterLastDot(isfName, "isf");
    }

    std::vector<AttributeMapping> mappings;
    if (auto message = prepareMappings(header, dsc, mappings)) return fail(*message);

    // Without "-o" the output is usually the input itself: it is only replaced once complete.
    if (!replaceFile(outputName, discretisedTable(header, examples, mappings)))
        return fail("Cannot write file: " + outputName);
    return 1;
}

}  // namespace tessel::discretisator
