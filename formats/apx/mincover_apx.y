%{
// mincover's APX grammar: the cumulated decision classes, then the approximation blocks, each
// block matched with its union by direction and exact name.
#include <string>

#include "formats/apx/mincover_apx_context.h"

#define YYMAXDEPTH 10000000
%}

%define api.pure full
%expect 0
%define api.prefix {mincover_apx_}
%define parse.error simple
%param {void* scanner}
%parse-param {tessel::MincoverApxContext* ctx}

%code requires {
#include "infotable/domain.h"
namespace tessel { struct MincoverApxContext; }
}

%code provides {
int mincover_apx_lex(MINCOVER_APX_STYPE* yylval_param, void* yyscanner);
}

%code {
static void mincover_apx_error(void*, tessel::MincoverApxContext* ctx, const char* message) {
    ctx->errors += message;
    ctx->errors += '\n';
}

static bool addNumber(tessel::MincoverApxContext* ctx, long long n) {
    if (n < 1 || n > ctx->exampleCount) {
        ctx->failure = "Error while parsing 'apx' file\nExample number " + std::to_string(n) +
                       " does not exist in the ISF file.\n";
        ctx->failureCode = 555;
        return false;
    }
    ctx->target->push_back(static_cast<int>(n - 1));
    return true;
}
}

%union {
    long long number;
    int name;
    tessel::UnionDirection direction;
}

%token CUMULATED_TOKEN APPROXIMATIONS_TOKEN AT_MOST AT_LEAST LOWER UPPER BOUNDARY EMPTY
%token <name> NAME
%token <number> NUMBER
%type <direction> direction

%%

file
    : CUMULATED_TOKEN unions APPROXIMATIONS_TOKEN blocks
    ;

unions
    : union
    | unions union
    ;

union
    : union_head list
    ;

union_head
    : direction NAME {
        tessel::ClassUnion u;
        u.direction = $1;
        u.name = ctx->names[$2];
        // The scanner keeps the name's line break; drop the first one.
        size_t cut = u.name.find('\n');
        if (cut != std::string::npos) {
            if (cut > 0 && u.name[cut - 1] == '\r') --cut;
            u.name.erase(cut, u.name[cut] == '\r' ? 2 : 1);
        }
        ctx->unions->push_back(std::move(u));
        ctx->target = &ctx->unions->back().members;
    }
    ;

direction
    : AT_MOST  { $$ = tessel::UnionDirection::Downward; }
    | AT_LEAST { $$ = tessel::UnionDirection::Upward; }
    ;

list
    : numbers
    | EMPTY
    ;

numbers
    : NUMBER         { if (!addNumber(ctx, $1)) YYABORT; }
    | numbers NUMBER { if (!addNumber(ctx, $2)) YYABORT; }
    ;

optional_list
    : %empty
    | list
    ;

blocks
    : block
    | blocks block
    ;

block
    : block_head lower_head optional_list upper_head optional_list boundary_head optional_list
    ;

block_head
    : direction NAME {
        const std::string& name = ctx->names[$2];
        ctx->current = nullptr;
        size_t index = 0;
        for (size_t i = 0; i < ctx->unions->size(); ++i) {
            tessel::ClassUnion& u = (*ctx->unions)[i];
            if (u.direction == $1 && u.name == name) {  // the last match wins
                ctx->current = &u;
                index = i;
            }
        }
        if (!ctx->current) {
            ctx->failure = "Error while parsing 'apx' file\n"
                           "Bad name or type of decision class in '[Approximations]' section.\n";
            ctx->failureCode = 555;
            YYABORT;
        }
        // A second block would add its examples to the union's sets once more (supports "1, 1").
        ctx->blockRead.resize(ctx->unions->size());
        if (ctx->blockRead[index]) {
            ctx->failure = "Error while parsing 'apx' file\n"
                           "More than one block of a decision class in '[Approximations]' section.\n";
            ctx->failureCode = 555;
            YYABORT;
        }
        ctx->blockRead[index] = true;
    }
    ;

lower_head
    : LOWER { ctx->target = &ctx->current->lower; }
    ;

upper_head
    : UPPER { ctx->target = &ctx->current->upper; }
    ;

boundary_head
    : BOUNDARY { ctx->target = &ctx->current->boundary; }
    ;

%%
