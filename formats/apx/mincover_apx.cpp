/*
 * Reads an APX file for mincover with its reentrant scanner and parser, which fill unions through
 * a MincoverApxContext. Problems come back in a MincoverApxResult. A file that cannot be opened or
 * read gives exit code 3 and a message for standard output, and a read failure also clears unions.
 * Otherwise the result carries the scanner's echoed characters and the parser's errors, followed
 * by an action's failure message and code, or by a parse-error message with code 3.
 */
#include "formats/apx/mincover_apx.h"

#include <cstdio>

#include "formats/apx/mincover_apx_context.h"
#include "mincover_apx_parser.hpp"

typedef void* yyscan_t;
int mincover_apx_lex_init_extra(tessel::MincoverApxContext* extra, yyscan_t* scanner);
void mincover_apx_set_in(FILE* in, yyscan_t scanner);
int mincover_apx_lex_destroy(yyscan_t scanner);

namespace tessel {

MincoverApxResult readMincoverApproximations(const std::string& fileName, int exampleCount, UnionList& unions) {
    MincoverApxResult result;
    auto unableToOpen = [&] {
        result.out = "Unable to open file: " + fileName + "\n";
        result.exitCode = 3;
        return result;
    };
    std::FILE* in = std::fopen(fileName.c_str(), "r");
    if (!in) return unableToOpen();
    MincoverApxContext ctx;
    ctx.unions = &unions;
    ctx.exampleCount = exampleCount;
    yyscan_t scanner = nullptr;
    mincover_apx_lex_init_extra(&ctx, &scanner);
    mincover_apx_set_in(in, scanner);
    int rc = 0;
    bool unreadable = false;
    try {
        rc = mincover_apx_parse(scanner, &ctx);
    } catch (const MincoverApxReadFailure&) {
        // A folder, or a read error part way: the file cannot be used, as if it could not be opened.
        unreadable = true;
    }
    // The scanner and the file are released before any result is built, on both the normal and the
    // unreadable path.
    mincover_apx_lex_destroy(scanner);
    std::fclose(in);
    if (unreadable) {
        unions.clear();
        return unableToOpen();
    }

    result.out = std::move(ctx.echo);
    result.err = std::move(ctx.errors);
    // A failure found by an action takes precedence over the parser's return code. A return code
    // of 2 means the parser ran out of memory.
    if (ctx.failureCode != 0) {
        result.out += ctx.failure;
        result.exitCode = ctx.failureCode;
    } else if (rc != 0) {
        if (rc == 2) result.err += "memory exhausted\n";
        result.out += "Above statement unrecognised.\nError while parsing file: " + fileName + "\n";
        result.exitCode = 3;
    }
    return result;
}

}  // namespace tessel
