/*
 * Reads a classification file by running the scanner and grammar twice over the same stream. The
 * first pass only counts entries in its ScanState. The second pass writes each entry into a vector
 * sized by that count. Both passes copy unmatched text to the same scratch sink, and records is
 * replaced only when both passes succeed.
 */
#include "formats/cls/cls_reader.h"

#include <cstdio>

#include "cls_grammar.hpp"
#include "formats/cls/cls_reader_internal.h"

typedef void* yyscan_t;
int cls_yylex_init_extra(tessel::cls::ScanState* extra, yyscan_t* scanner);
void cls_yyset_in(FILE* in, yyscan_t scanner);
void cls_yyset_out(FILE* out, yyscan_t scanner);
int cls_yylex_destroy(yyscan_t scanner);

namespace tessel::cls {

namespace {

bool parsePass(std::FILE* in, ScanState& state) {
    yyscan_t scanner = nullptr;
    if (cls_yylex_init_extra(&state, &scanner) != 0) return false;
    cls_yyset_in(in, scanner);
    cls_yyset_out(state.output, scanner);
    int rc = cls_parse(scanner, &state);
    cls_yylex_destroy(scanner);
    return rc == 0;
}

}  // namespace

int readClassificationFile(const std::string& path, std::vector<ClassificationRecord>& records,
                           const char* scratchPath) {
    std::FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return -1;
    std::FILE* out = std::fopen(scratchPath, "w");
    // Without a writable current folder the copied characters are simply dropped.
    std::FILE* sink = out ? out : std::fopen("/dev/null", "w");

    ScanState counting;
    counting.output = sink;
    bool ok = parsePass(in, counting);
    if (ok) {
        std::vector<ClassificationRecord> filled(static_cast<size_t>(counting.entries));
        ScanState filling;
        filling.output = sink;
        filling.filling = true;
        filling.records = &filled;
        // Rewinding lets the filling pass start again at the top; it also gets a fresh ScanState
        // and a fresh scanner, so nothing left from the counting pass carries over.
        std::rewind(in);
        ok = parsePass(in, filling);
        if (ok) records = std::move(filled);
    }
    if (sink) std::fclose(sink);
    std::fclose(in);
    return ok ? 1 : -1;
}

}  // namespace tessel::cls
