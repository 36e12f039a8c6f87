// The grammar of RLS rule files, shared by the classifier, the rule-set filter and the front-end.
// It checks the whole file and reports what it reads through a Listener; each program keeps its
// own records. Names and values are reported as written; resolving them is the caller's business.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "infotable/domain.h"

namespace tessel::rls {

// "( attribute relation value )" as written.
struct WrittenCondition {
    std::string attribute;
    Relation relation = Relation::AtLeast;
    std::string value;
};

struct WrittenRule {
    int number = 0;                         // the number written before ":" (never checked)
    std::vector<WrittenCondition> premise;  // in written order, at least one
    WrittenCondition conclusion;            // the condition after "=>"
};

// One entry of the [RULESINFO] section.
struct InfoEntry {
    WrittenRule rule;                  // the rule line repeated in the entry
    std::string confidence;            // rest of the "Confidence:" line, line break included (" 1\n")
    std::string strength;              // rest of the "Strength:" line, line break included
    std::vector<int> positiveSupport;  // example numbers as written, in file order
    std::vector<int> negativeSupport;
};

struct Counts {
    int rules = 0;        // rules of the [RULES] section (not the ones repeated in [RULESINFO])
    int remarks = 0;      // "RemN:" lines
    int infoEntries = 0;  // entries of [RULESINFO]
};

// Receives what the reading pass finds, in file order. Texts of "Input:", "Time:", "RemN:",
// "Confidence:" and "Strength:" lines are the rest of the line after the colon, the blank after
// the colon and the line break included (a carriage return before the line break is dropped).
class Listener {
public:
    virtual ~Listener() = default;

    // Called once, after the checking pass accepted the file and before the reporting pass.
    virtual void counted(const Counts&) {}
    virtual void input(const std::string& /*text*/) {}
    virtual void time(const std::string& /*text*/) {}
    // label is the keyword as written, e.g. "Rem1:".
    virtual void remark(const std::string& /*label*/, const std::string& /*text*/) {}
    // A rule of the [RULES] section, complete.
    virtual void rule(const WrittenRule&) {}
    // An entry of [RULESINFO], complete.
    virtual void infoEntry(const InfoEntry&) {}

    // Rejects the file from inside a callback: reading stops, readRules returns -1 and the
    // message is written to the scratch file as its last line.
    void reject(std::string message) { rejection_ = std::move(message); }
    bool rejected() const { return !rejection_.empty(); }
    const std::string& rejection() const { return rejection_; }

private:
    std::string rejection_;
};

// Where and why reading stopped in a rejected file.
struct ReadFailure {
    int line = 0;        // 1-based line of the token at which reading stopped
    std::string reason;  // "syntax error", "unexpected end of file", or the listener's rejection
};

// "Cannot read rules file NAME, line N: REASON", the message of a rejected file.
std::string failureMessage(const std::string& fileName, const ReadFailure& failure);

// Reads an RLS file from an open stream (positioned at its start) in two passes: a checking
// pass that only counts, then, when the file is accepted, a reporting pass that calls the
// listener. Every character that forms no token, in both passes, is copied to the scratch file
// (created or truncated; not written when scratchPath is null), followed by "syntax error" or
// the listener's rejection when the file is rejected. Returns 1 (accepted) or -1 (rejected,
// with the place and reason in failure when given).
int readRules(std::FILE* in, Listener& listener, const char* scratchPath = "output.tmp",
              ReadFailure* failure = nullptr);

// One parse from the stream's current position. listener may be null (checking only);
// scratch may be null. counts, when given, receives what was counted. Returns 1 or -1.
int parseOnce(std::FILE* in, Listener* listener, std::FILE* scratch, Counts* counts = nullptr,
              ReadFailure* failure = nullptr);

// Letter case ignored (ASCII).
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tessel::rls
