%{
// Grammar of DSC files: entries of a name, ":" and a body of interval lines of two or three words.
#include <cstdio>

#include "formats/dsc/dsc_context.h"

// Left recursion keeps the stack flat; the limit only guards against runaway input.
#define YYMAXDEPTH 10000000
%}

%code requires {
typedef void* yyscan_t;
namespace tessel::dsc { struct DscContext; }
}

%code provides {
int dsclex(DSCSTYPE* value, yyscan_t scanner);
}

%code {
static void dscerror(yyscan_t, tessel::dsc::DscContext*, const char* message) {
    std::fprintf(stderr, "%s\n", message);
}
}

%define api.pure full
%expect 0
%define api.prefix {dsc}
%define api.value.type {int}
%param {yyscan_t scanner}
%parse-param {tessel::dsc::DscContext* context}

%token NAME COLON VALUE NEWLINE

%%

file
    : entry
    | file entry
    ;

entry
    : NAME COLON body          { context->endEntry($1); }
    ;

body
    : line
    | body line
    | body NEWLINE
    ;

line
    : VALUE VALUE VALUE NEWLINE { context->addInterval($1, $2, $3); }
    | VALUE VALUE NEWLINE       { context->addInterval($1, $2, -1); }
    ;

%%
