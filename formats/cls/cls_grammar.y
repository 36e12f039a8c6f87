%{
// Grammar of classification files, run twice: a counting pass and a filling pass.
#include "formats/cls/cls_reader_internal.h"
%}

%code requires {
#include "formats/cls/cls_reader_internal.h"
}

%define api.pure full
%expect 0
%define api.prefix {cls_}
%define api.token.prefix {CLS_}
%parse-param { void* scanner } { tessel::cls::ScanState* state }
%lex-param { void* scanner }

%union {
    int number;
    const char* text;
}

%token FILEINFO CLASSIFICATION COLON COMMA DECISION
%token <text> TEXT MARK NAME
%token <number> EXAMPLE_NUMBER RULE_REF

%{
int cls_lex(CLS_STYPE* yylval_param, void* yyscanner);
static void cls_error(void*, tessel::cls::ScanState* state, const char*) { state->syntaxError(); }
%}

%%

file: FILEINFO texts CLASSIFICATION entries ;

texts: TEXT | texts TEXT ;

entries: entry | entries entry ;

entry: EXAMPLE_NUMBER COLON { state->beginEntry(); } rules DECISION assignment { state->endEntry(); } ;

rules: %empty | rulelist ;
rulelist: RULE_REF { state->rule($1); } | rulelist COMMA RULE_REF { state->rule($3); } ;

assignment: MARK NAME COMMA NAME MARK { state->assign(2, $1, $2, $4, $5); }
          | MARK NAME                 { state->assign(1, $1, $2, "", ""); }
          | NAME                      { state->assign(1, "", $1, "", ""); }
          ;

%%
