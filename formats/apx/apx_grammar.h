// The grammar of the approximation files as omnirule reads them: a strict scanner and LALR grammar
// that accept exactly the sections approx writes, in order. The grammar keeps nothing itself; it
// reports every record through a GrammarHandler, so omnirule and the front-end each keep what they
// need from the same parse.
#pragma once

#include <cstdio>
#include <optional>
#include <span>
#include <string_view>

#include "infotable/domain.h"

namespace tessel::apx {

enum class InfoLine { Date, Format, ConsistencyLevel, Rem };
enum class Cone { Dominating, Dominated };

// Example numbers as written in the file (1-based, not checked here: the file does not know the table).
using Numbers = std::span<const long long>;

class GrammarHandler {
public:
    virtual ~GrammarHandler() = default;

    // Each callback returns false to stop the parse; the file is then rejected and the handler is
    // expected to have said why. Lists keep the order of the file.
    // Text is the rest of the line after the colon (leading blank kept, line break dropped).
    virtual bool infoLine(InfoLine, std::string_view /*text*/) { return true; }
    virtual bool dominanceRow(Cone, long long /*rowNumber*/, Numbers /*members*/) { return true; }
    virtual bool decisionClass(std::string_view /*name*/, Numbers /*members*/) { return true; }
    virtual bool cumulatedUnion(UnionDirection, std::string_view /*name*/, Numbers /*members*/) { return true; }
    virtual bool approximation(UnionDirection, std::string_view /*name*/, Numbers /*lower*/, Numbers /*upper*/,
                               Numbers /*boundary*/) { return true; }
    // accuracy is absent when the file writes the integer form ("0") for an empty upper approximation.
    virtual bool accuracy(UnionDirection, std::string_view /*name*/, std::optional<double> /*accuracy*/,
                          Numbers /*counts*/) { return true; }
    virtual bool qualityOfSorting(double) { return true; }

    // A file without the two cone sections (written by "approx -n") is a syntax error unless the
    // handler accepts it; conesLeftOut is then called where the sections would have been.
    virtual bool acceptsFileWithoutCones() const { return false; }
    virtual bool conesLeftOut() { return true; }

    // The grammar's own rejection ("syntax error"). scratch is the file that takes the characters the
    // scanner skips (may be null). By default the message goes to standard error.
    virtual void syntaxError(std::string_view message, std::FILE* scratch);
};

enum class ParseResult { Accepted, SyntaxError, Stopped };

// One pass over an open file from its current position. Characters that no pattern matches are
// copied to scratch (when not null).
ParseResult parse(std::FILE* in, GrammarHandler& handler, std::FILE* scratch);

// The two-pass frame: a counting pass, then (after betweenPasses) a filling pass over the rewound file.
class TwoPassHandler : public GrammarHandler {
public:
    // 1 while counting, 2 while filling.
    int pass() const { return pass_; }
    // Called after a successful counting pass: size the records. false rejects the file.
    virtual bool betweenPasses() { return true; }

private:
    friend int readTwoPass(std::FILE*, TwoPassHandler&, const char*);
    int pass_ = 1;
};

// Creates (truncates) the scratch file once for both passes, parses twice, closes the scratch file.
// Returns 1 when both passes accepted the file, -1 otherwise.
int readTwoPass(std::FILE* in, TwoPassHandler& handler, const char* scratchName = "output.tmp");

}  // namespace tessel::apx
