/*
 * Runs the reentrant APX scanner and parser over a stdio file, handing both a per-pass
 * ParseContext that carries the handler and the scratch file. parse maps the parser's status, a
 * ScannerFailure and the context's stopped flag to a ParseResult, and throws bad_alloc on
 * exhaustion. readTwoPass calls parse twice over the same file, with pass_ set to 1 and then 2,
 * asks betweenPasses in between, and shares one scratch file across both passes.
 */
#include "formats/apx/apx_grammar.h"

#include <new>

#include "formats/apx/apx_parse_context.h"
#include "apx_parser.hpp"

// The scanner's entry points (reentrant flex, prefix apxg).
int apxglex_init_extra(tessel::apx::detail::ParseContext* extra, yyscan_t* scanner);
void apxgset_in(std::FILE* in, yyscan_t scanner);
int apxglex_destroy(yyscan_t scanner);

namespace tessel::apx {

void GrammarHandler::syntaxError(std::string_view message, std::FILE*) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

ParseResult parse(std::FILE* in, GrammarHandler& handler, std::FILE* scratch) {
    detail::ParseContext ctx;
    ctx.handler = &handler;
    ctx.scratch = scratch;
    // The guard destroys the scanner on every exit, including the return after a ScannerFailure
    // and any exception thrown out of a handler callback.
    struct Scanner {
        yyscan_t handle = nullptr;
        ~Scanner() {
            if (handle) apxglex_destroy(handle);
        }
    } scanner;
    if (apxglex_init_extra(&ctx, &scanner.handle) != 0) throw std::bad_alloc();
    apxgset_in(in, scanner.handle);
    int status;
    try {
        status = apxgparse(scanner.handle, &ctx);
    } catch (const detail::ScannerFailure& failure) {
        handler.syntaxError(failure.message, scratch);
        return ParseResult::SyntaxError;
    }
    if (status == 2) throw std::bad_alloc();  // the parser ran out of memory
    if (status == 0) return ParseResult::Accepted;
    // A nonzero status with stopped set means a callback returned false; otherwise the grammar
    // itself rejected the input.
    return ctx.stopped ? ParseResult::Stopped : ParseResult::SyntaxError;
}

int readTwoPass(std::FILE* in, TwoPassHandler& handler, const char* scratchName) {
    // One scratch file for both passes: the second pass appends to what the first wrote.
    std::FILE* scratch = scratchName ? std::fopen(scratchName, "w") : nullptr;
    auto finish = [&](int result) {
        if (scratch) std::fclose(scratch);
        return result;
    };
    handler.pass_ = 1;
    if (parse(in, handler, scratch) != ParseResult::Accepted) return finish(-1);
    if (!handler.betweenPasses()) return finish(-1);
    // The second pass reads from the start of the file, not from wherever the first pass began.
    std::rewind(in);
    handler.pass_ = 2;
    if (parse(in, handler, scratch) != ParseResult::Accepted) return finish(-1);
    return finish(1);
}

}  // namespace tessel::apx
