// The hand-written scanner of the validating ISF reader: one character of look-ahead, a comment
// mode, and a section that decides which characters are tokens of their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessel::isf {

enum class Section { None, Attributes, Preferences, Examples };

enum class TokenKind {
    EndOfFile,
    LineBreak,
    Colon,
    LeftBracket,   // "[" (attributes section)
    RightBracket,  // "]"
    Plus,          // "+"
    Minus,         // "-"
    LeftParen,     // "("
    RightParen,    // ")"
    Undefined,     // "?" (examples section)
    Integer,       // examples section
    Real,          // examples section
    Name,          // attributes and preferences sections
    Word,          // examples section
    KwAttributes,
    KwPreferences,
    KwExamples,
    KwEnd,
    KwDecision,
    KwInteger,
    KwContinuous,  // "CONTINUOUS", "REAL" or "FLOAT"
    KwCost,
    KwGain,
    KwNone,
};

// Told about every lexical error; the reader decides whether it counts (it does only in the
// counting pass).
class LexicalErrorSink {
public:
    virtual void lexicalError() = 0;

protected:
    ~LexicalErrorSink() = default;
};

class CmdLexer {
public:
    // Room of the token text; a longer word or number is cut here and reported once.
    static constexpr std::size_t kMaxTokenLength = 1023;

    // The input must outlive the scanner. Carriage returns before line breaks are expected to be
    // gone already.
    CmdLexer(std::string_view input, LexicalErrorSink& sink) : input_(input), sink_(sink) { text_.reserve(64); }

    TokenKind next();

    // Text of the last name, word, integer or real (words upper case, numbers as spelled). Valid
    // until the next call of next().
    const std::string& text() const { return text_; }
    Section section() const { return section_; }

private:
    enum class Pending { None, Word, Number };
    enum class Finish { Token, Dropped, StillPending };

    Finish finish(TokenKind& kind);
    Finish finishWord(TokenKind& kind);
    // The character in front ends the pending token: true with kind set when a token is ready
    // (the character stays for the next call); false when the character has been used up.
    bool endPending(TokenKind& kind);
    void append(char c);

    std::string_view input_;
    std::size_t pos_ = 0;
    LexicalErrorSink& sink_;
    Section section_ = Section::None;
    bool comment_ = false;
    Pending pending_ = Pending::None;
    bool tooLong_ = false;
    std::string text_;
};

}  // namespace tessel::isf
