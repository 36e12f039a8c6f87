%{
// Grammar of the approximation files. Lists are left-recursive so that the parser stack stays
// shallow whatever the size of the file; the numbers of a list are gathered in the context and
// handed to the handler with the record they belong to.
#include <string_view>

#include "formats/apx/apx_parse_context.h"

using tessel::apx::detail::ParseContext;
using tessel::UnionDirection;
using tessel::apx::Cone;
using tessel::apx::InfoLine;

#define YYMAXDEPTH 10000000
%}

%code requires {
namespace tessel::apx::detail { struct ParseContext; }
typedef void* yyscan_t;
}

%code {
int apxglex(APXGSTYPE* value, yyscan_t scanner);
static void apxgerror(yyscan_t, ParseContext* ctx, const char* message);

// Runs a handler callback; a refusal ends the parse at once.
#define REPORT(call) do { if (!ctx->handler->call) { ctx->stopped = true; YYABORT; } ctx->clearLists(); } while (0)
#define TEXT_OF(index) std::string_view(ctx->strings[static_cast<size_t>(index)])
}

%define api.pure full
%expect 0
%define api.prefix {apxg}
%define parse.error simple
%param {yyscan_t scanner}
%parse-param {tessel::apx::detail::ParseContext* ctx}

%union {
    long long number;
    double real;
    int text;
    int kind;
}

%token FILEINFO DOMINATING DOMINATED DECISION_CLASSES CUMULATED APPROXIMATIONS ACCURACY QUALITY END
%token DATE FORMAT CONSISTENCY REM CLASS AT_MOST AT_LEAST LOWER UPPER BOUNDARY NEWLINE COLON
%token <number> INT
%token <real> REAL
%token <text> TEXT WORD

%type <kind> most least

%%

file
    : fileinfo NEWLINE dominating NEWLINE dominated NEWLINE classes cumulated approximations accuracy END
    | fileinfo NEWLINE withoutCones classes cumulated approximations accuracy END
    ;

/* A file written without its cone sections ("approx -n"): only readers that can do without the
   cones take it; for the others it stays the syntax error it always was. */
withoutCones
    : %empty {
        if (!ctx->handler->acceptsFileWithoutCones()) {
            apxgerror(scanner, ctx, "syntax error");
            YYABORT;
        }
        if (!ctx->handler->conesLeftOut()) { ctx->stopped = true; YYABORT; }
      }
    ;

fileinfo
    : FILEINFO DATE TEXT NEWLINE        { REPORT(infoLine(InfoLine::Date, TEXT_OF($3))); }
      FORMAT TEXT NEWLINE               { REPORT(infoLine(InfoLine::Format, TEXT_OF($7))); }
      CONSISTENCY TEXT NEWLINE          { REPORT(infoLine(InfoLine::ConsistencyLevel, TEXT_OF($11))); }
      rems
    ;

rems
    : %empty
    | rems REM TEXT NEWLINE             { REPORT(infoLine(InfoLine::Rem, TEXT_OF($3))); }
    ;

dominating
    : DOMINATING dominatingRow
    | dominating dominatingRow
    ;

dominatingRow
    : INT COLON numbers NEWLINE         { REPORT(dominanceRow(Cone::Dominating, $1, ctx->numbers)); }
    ;

dominated
    : DOMINATED dominatedRow
    | dominated dominatedRow
    ;

dominatedRow
    : INT COLON numbers NEWLINE         { REPORT(dominanceRow(Cone::Dominated, $1, ctx->numbers)); }
    ;

classes
    : DECISION_CLASSES classEntry
    | classes classEntry
    ;

classEntry
    : CLASS WORD NEWLINE numbers NEWLINE NEWLINE    { REPORT(decisionClass(TEXT_OF($2), ctx->numbers)); }
    ;

cumulated
    : CUMULATED mostUnions leastUnions
    ;

mostUnions
    : mostUnion
    | mostUnions mostUnion
    ;

leastUnions
    : leastUnion
    | leastUnions leastUnion
    ;

mostUnion
    : most WORD NEWLINE numbers NEWLINE NEWLINE
        { REPORT(cumulatedUnion(UnionDirection::Downward, TEXT_OF($2), ctx->numbers)); }
    ;

leastUnion
    : least WORD NEWLINE numbers NEWLINE NEWLINE
        { REPORT(cumulatedUnion(UnionDirection::Upward, TEXT_OF($2), ctx->numbers)); }
    ;

most : AT_MOST { $$ = 0; } ;
least : AT_LEAST { $$ = 1; } ;

approximations
    : APPROXIMATIONS mostBlocks leastBlocks
    ;

mostBlocks
    : mostBlock
    | mostBlocks mostBlock
    ;

leastBlocks
    : leastBlock
    | leastBlocks leastBlock
    ;

mostBlock
    : most WORD NEWLINE approximationLists
        { REPORT(approximation(UnionDirection::Downward, TEXT_OF($2), ctx->list(0), ctx->list(1), ctx->list(2))); }
    ;

leastBlock
    : least WORD NEWLINE approximationLists
        { REPORT(approximation(UnionDirection::Upward, TEXT_OF($2), ctx->list(0), ctx->list(1), ctx->list(2))); }
    ;

approximationLists
    : LOWER listLine UPPER listLine BOUNDARY listLine NEWLINE
    ;

listLine
    : numbers NEWLINE                   { ctx->marks.push_back(ctx->numbers.size()); }
    ;

accuracy
    : ACCURACY mostAccuracies leastAccuracies QUALITY REAL NEWLINE NEWLINE
        { REPORT(qualityOfSorting($5)); }
    ;

mostAccuracies
    : mostAccuracy
    | mostAccuracies mostAccuracy
    ;

leastAccuracies
    : leastAccuracy
    | leastAccuracies leastAccuracy
    ;

mostAccuracy
    : most WORD NEWLINE REAL someNumbers NEWLINE NEWLINE
        { REPORT(accuracy(UnionDirection::Downward, TEXT_OF($2), $4, ctx->numbers)); }
    | most WORD NEWLINE someNumbers NEWLINE NEWLINE
        { REPORT(accuracy(UnionDirection::Downward, TEXT_OF($2), std::nullopt, ctx->numbers)); }
    ;

leastAccuracy
    : least WORD NEWLINE REAL someNumbers NEWLINE NEWLINE
        { REPORT(accuracy(UnionDirection::Upward, TEXT_OF($2), $4, ctx->numbers)); }
    | least WORD NEWLINE someNumbers NEWLINE NEWLINE
        { REPORT(accuracy(UnionDirection::Upward, TEXT_OF($2), std::nullopt, ctx->numbers)); }
    ;

/* Zero or more numbers. */
numbers
    : %empty
    | numbers INT                       { ctx->numbers.push_back($2); }
    ;

/* One or more numbers. */
someNumbers
    : INT                               { ctx->numbers.push_back($1); }
    | someNumbers INT                   { ctx->numbers.push_back($2); }
    ;

%%

static void apxgerror(yyscan_t, ParseContext* ctx, const char* message) {
    ctx->handler->syntaxError(message, ctx->scratch);
}
