/* Grammar of RLS rule files:
   file: [fileinfo] rules [rulesinfo]. Lists are left-recursive, so the stack stays shallow
   whatever the size of the file. */
%define api.pure full
%expect 0
%define api.prefix {rls_yy}
%define api.token.prefix {RLS_}
%define parse.error simple
%parse-param {void* scanner} {tessel::rls::detail::ParseContext* ctx}
%lex-param {void* scanner}

%code requires {
#include "formats/rls/rls_context.h"
}

%code {
#include <cstring>
#include <utility>

int rls_yylex(RLS_YYSTYPE* value, void* scanner);

// The stack grows on the heap; this bound is never reached by a valid file.
#define YYMAXDEPTH 100000000

static void rls_yyerror(void*, tessel::rls::detail::ParseContext* ctx, const char* message) {
    ctx->syntaxError = message;
    if (!ctx->scratch) return;
    if (std::strcmp(message, "memory exhausted") == 0) message = "yacc stack overflow";
    std::fputs(message, ctx->scratch);
    std::fputc('\n', ctx->scratch);
}

namespace {
using tessel::rls::detail::ParseContext;

void beginRule(ParseContext* ctx, int number) {
    ctx->texts.clear();
    ctx->rule.number = number;
    ctx->rule.premise.clear();
}

tessel::rls::WrittenCondition makeCondition(ParseContext* ctx, int attribute, int relation, int value) {
    tessel::rls::WrittenCondition c;
    c.attribute = ctx->takeText(attribute);
    c.relation = static_cast<tessel::Relation>(relation);
    c.value = ctx->takeText(value);
    return c;
}

// Reports a rule of [RULES]; false when the listener rejected the file.
bool ruleDone(ParseContext* ctx) {
    ++ctx->counts.rules;
    if (!ctx->listener) return true;
    ctx->listener->rule(ctx->rule);
    return !ctx->listener->rejected();
}

bool entryDone(ParseContext* ctx) {
    ++ctx->counts.infoEntries;
    if (!ctx->listener) return true;
    ctx->entry.rule = std::move(ctx->rule);
    ctx->listener->infoEntry(ctx->entry);
    return !ctx->listener->rejected();
}
}  // namespace
}

%union {
    int number;
    int relation;
    int text;
}

%token FILEINFO RULES RULESINFO INPUT TIME CONFIDENCE STRENGTH POSITIVE_SUPPORT NEGATIVE_SUPPORT
%token IMPLIES AND LPAREN RPAREN COMMA
%token <number> RULE_NUMBER NUMBER
%token <relation> RELATION
%token <text> WORD LINE REM

%%

file
    : opt_fileinfo rules opt_rulesinfo
    ;

opt_fileinfo
    : %empty
    | FILEINFO INPUT LINE { if (ctx->listener) ctx->listener->input(ctx->takeText($3)); }
      TIME LINE { if (ctx->listener) ctx->listener->time(ctx->takeText($6)); }
      remarks
    ;

remarks
    : remark
    | remarks remark
    ;

remark
    : REM LINE {
          ++ctx->counts.remarks;
          if (ctx->listener) {
              std::string label = ctx->takeText($1);
              ctx->listener->remark(label, ctx->takeText($2));
          }
      }
    ;

rules
    : RULES rule_list
    ;

rule_list
    : rule { if (!ruleDone(ctx)) YYABORT; }
    | rule_list rule { if (!ruleDone(ctx)) YYABORT; }
    ;

rule
    : RULE_NUMBER { beginRule(ctx, $1); } premise IMPLIES condition { ctx->rule.conclusion = std::move(ctx->rule.premise.back()); ctx->rule.premise.pop_back(); }
    ;

premise
    : condition
    | premise AND condition
    ;

condition
    : LPAREN WORD RELATION WORD RPAREN { ctx->rule.premise.push_back(makeCondition(ctx, $2, $3, $4)); }
    ;

opt_rulesinfo
    : %empty
    | RULESINFO entries
    ;

entries
    : entry
    | entries entry
    ;

entry
    : rule CONFIDENCE LINE { ctx->entry.confidence = ctx->takeText($3); }
      STRENGTH LINE { ctx->entry.strength = ctx->takeText($6); }
      POSITIVE_SUPPORT opt_numbers { ctx->entry.positiveSupport = std::move(ctx->list); ctx->list.clear(); }
      NEGATIVE_SUPPORT opt_numbers {
          ctx->entry.negativeSupport = std::move(ctx->list);
          ctx->list.clear();
          if (!entryDone(ctx)) YYABORT;
      }
    ;

opt_numbers
    : %empty
    | numbers
    ;

numbers
    : NUMBER { ctx->list.push_back($1); }
    | numbers COMMA NUMBER { ctx->list.push_back($3); }
    ;

%%
