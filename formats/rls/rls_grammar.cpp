/*
 * Runs the generated scanner and parser over an RLS stream. parseOnce builds a fresh ParseContext,
 * gives it to the scanner as its extra data and to the parser as its argument, then turns the
 * parse result and the context's last token line into a status and a ReadFailure. readRules calls
 * parseOnce twice on the same stream and scratch file: first with no listener, to check and count,
 * then, after a rewind, with the listener, to report.
 */
#include "formats/rls/rls_grammar.h"

#include <cctype>
#include <cstdlib>

#include "formats/rls/rls_context.h"
#include "infotable/numbers.h"
#include "rls_parser.hpp"

// Entry points of the reentrant scanner, declared by hand so the context type can be passed as the
// scanner's extra data.
int rls_yylex_init_extra(tessel::rls::detail::ParseContext* extra, void** scanner);
void rls_yyset_in(std::FILE* in, void* scanner);
int rls_yylex_destroy(void* scanner);

namespace tessel::rls {

std::string failureMessage(const std::string& fileName, const ReadFailure& failure) {
    return "Cannot read rules file " + fileName + ", line " + std::to_string(failure.line) + ": " + failure.reason;
}

int parseOnce(std::FILE* in, Listener* listener, std::FILE* scratch, Counts* counts, ReadFailure* failure) {
    detail::ParseContext ctx;
    ctx.listener = listener;
    ctx.scratch = scratch;
    void* scanner = nullptr;
    // A scanner that cannot be created counts as a rejection, and failure is left untouched.
    if (rls_yylex_init_extra(&ctx, &scanner) != 0) return -1;
    rls_yyset_in(in, scanner);
    const int result = rls_yyparse(scanner, &ctx);
    rls_yylex_destroy(scanner);
    if (counts) *counts = ctx.counts;
    // A listener's message counts only when the parse failed; in the checking pass the listener is
    // null, so only the reporting pass can be rejected this way.
    const bool rejected = result != 0 && listener && listener->rejected();
    if (rejected && scratch) {
        std::fputs(listener->rejection().c_str(), scratch);
        std::fputc('\n', scratch);
    }
    if (result != 0 && failure) {
        // tokenLine is the line the last token began on, so the reported line is where the parser
        // stopped, not where the scanner's lookahead ended.
        failure->line = ctx.tokenLine;
        if (rejected)
            failure->reason = listener->rejection();
        else if (ctx.syntaxError == "syntax error" && ctx.atEnd)
            // A stream that fails to read (a folder, say) ends early too.
            failure->reason = std::ferror(in) ? "the file cannot be read" : "unexpected end of file";
        else
            failure->reason = ctx.syntaxError.empty() ? "cannot be read" : ctx.syntaxError;
    }
    return result == 0 ? 1 : -1;
}

int readRules(std::FILE* in, Listener& listener, const char* scratchPath, ReadFailure* failure) {
    std::FILE* scratch = scratchPath ? std::fopen(scratchPath, "w") : nullptr;
    Counts counts;
    int status = parseOnce(in, nullptr, scratch, &counts, failure);
    // The listener is called only for an accepted file: counted comes before any other callback,
    // and the rewind restarts the stream for the reporting pass. The scratch file stays open
    // across both passes, so the second pass appends to the first.
    if (status == 1) {
        listener.counted(counts);
        std::rewind(in);
        status = parseOnce(in, &listener, scratch, nullptr, failure);
    }
    if (scratch) std::fclose(scratch);
    return status;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast to unsigned char keeps toupper defined for bytes above 127.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace tessel::rls
