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
    std::FILE* in = std::fopen(fileName.c_str(), "r");
    if (!in) {
        result.out = "Unable to open file: " + fileName + "\n";
        result.exitCode = 3;
        return result;
    }
    MincoverApxContext ctx;
    ctx.unions = &unions;
    ctx.exampleCount = exampleCount;
    yyscan_t scanner = nullptr;
    mincover_apx_lex_init_extra(&ctx, &scanner);
    mincover_apx_set_in(in, scanner);
    int rc = mincover_apx_parse(scanner, &ctx);
    mincover_apx_lex_destroy(scanner);
    std::fclose(in);

    result.out = std::move(ctx.echo);
    result.err = std::move(ctx.errors);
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
