/*
 * Turns an ISF text into tokens one call of next() at a time, and keeps its own idea of the
 * current section. The characters of a word or number collect in text_ as a pending token. A
 * blank, comma, colon, line break, closing bracket or the end of input ends it, and finish()
 * decides from the section what it becomes: a keyword, a name, a word, an integer or real, or
 * nothing. Finishing a "**" keyword or a declaration keyword moves the section, and the section in
 * turn decides which punctuation stands alone and which words are keywords. Comment mode runs from
 * '!', '#' or '|' up to the line break.
 */
#include "infotable/cmdline_parser/cmd_lexer.h"

namespace tessel::isf {

namespace {

// Printable ASCII from '!' to '~', minus the characters that delimit, open comments or are tokens
// of their own. So '*', '.', '+' and '-' can sit inside a token, which is how "**END", and "-1.5"
// in the examples section, are read as one token.
bool isNameChar(unsigned char c) {
    if (c < '!' || c > '~') return false;
    switch (c) {
    case '|': case '#': case '!': case '\\': case ':': case '(': case ')':
    case '[': case ']': case '<': case '>': case '?': case ',':
        return false;
    default:
        return true;
    }
}

// Only the first character decides between Number and Word: "12ab" stays a Number and "a12" a
// Word.
bool startsNumber(unsigned char c) { return (c >= '0' && c <= '9') || c == '+' || c == '-'; }

// ASCII-only upper-casing, applied to words only, so keywords and names match in any case while
// numbers keep their spelling.
void toUpper(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

// The text and the too-long flag are reset only when a new token starts, that is while nothing is
// pending.
void CmdLexer::append(char c) {
    if (pending_ == Pending::None) {
        text_.clear();
        tooLong_ = false;
        pending_ = startsNumber(static_cast<unsigned char>(c)) ? Pending::Number : Pending::Word;
    }
    // Example: a 10 MB run of 'A' keeps its first 1023 characters and raises one lexical error,
    // and each further character costs only this size check.
    if (text_.size() < kMaxTokenLength) {
        text_.push_back(c);
    } else if (!tooLong_) {
        // Reported once, at the first character that does not fit; the rest of the token is dropped.
        tooLong_ = true;
        sink_.lexicalError();
    }
}

// Upper-cases before matching, so "**attributes" and "Decision" are keywords too. Apart from
// **ATTRIBUTES, which moves the section from anywhere, the "**" keywords move it only in the order
// Attributes, Preferences, Examples, None; out of order they are still returned as keywords. A
// word that is no keyword becomes a Name in the attributes and preferences sections, a Word in the
// examples section, and is dropped outside every section.
CmdLexer::Finish CmdLexer::finishWord(TokenKind& kind) {
    toUpper(text_);
    const std::string& t = text_;
    auto keyword = [&](TokenKind k) {
        kind = k;
        return Finish::Token;
    };
    // A '*' word that is none of the four keywords falls through to the section switch as an
    // ordinary name or word.
    if (!t.empty() && t[0] == '*') {
        if (t == "**ATTRIBUTES") {
            section_ = Section::Attributes;
            return keyword(TokenKind::KwAttributes);
        }
        if (t == "**PREFERENCES") {
            if (section_ == Section::Attributes) section_ = Section::Preferences;
            return keyword(TokenKind::KwPreferences);
        }
        if (t == "**EXAMPLES") {
            if (section_ == Section::Preferences) section_ = Section::Examples;
            return keyword(TokenKind::KwExamples);
        }
        if (t == "**END") {
            if (section_ == Section::Examples) section_ = Section::None;
            return keyword(TokenKind::KwEnd);
        }
    } else {
        // These keywords belong to declarations: meeting one puts the scanner back into the
        // attributes section wherever it is.
        TokenKind declaration = TokenKind::EndOfFile;
        // EndOfFile marks "no declaration keyword" here and is never handed out as a result of
        // this function.
        if (t == "DECISION") declaration = TokenKind::KwDecision;
        else if (t == "INTEGER") declaration = TokenKind::KwInteger;
        else if (t == "CONTINUOUS" || t == "REAL" || t == "FLOAT") declaration = TokenKind::KwContinuous;
        if (declaration != TokenKind::EndOfFile) {
            section_ = Section::Attributes;
            return keyword(declaration);
        }
        // COST, GAIN and NONE are keywords only in the preferences section; anywhere else they are
        // plain names or words.
        if (section_ == Section::Preferences) {
            if (t == "COST") return keyword(TokenKind::KwCost);
            if (t == "GAIN") return keyword(TokenKind::KwGain);
            if (t == "NONE") return keyword(TokenKind::KwNone);
        }
    }
    switch (section_) {
    case Section::Attributes:
    case Section::Preferences:
        return keyword(TokenKind::Name);
    case Section::Examples:
        return keyword(TokenKind::Word);
    case Section::None:
        break;
    }
    return Finish::Dropped;
}

// A word is always resolved. A number becomes Integer or Real in the examples section, depending
// on whether a '.' appears anywhere in it, and a Name in the attributes section, where a number
// with a '.' is dropped. In the preferences section and outside all sections it stays pending and
// the caller gets StillPending.
CmdLexer::Finish CmdLexer::finish(TokenKind& kind) {
    if (pending_ == Pending::Word) {
        pending_ = Pending::None;
        return finishWord(kind);
    }
    // A number.
    switch (section_) {
    case Section::Examples:
        pending_ = Pending::None;
        // "3.5" gives Real, while "35" and "-2" give Integer.
        kind = text_.find('.') != std::string::npos ? TokenKind::Real : TokenKind::Integer;
        return Finish::Token;
    case Section::Attributes:
        pending_ = Pending::None;
        if (text_.find('.') != std::string::npos) return Finish::Dropped;
        kind = TokenKind::Name;
        return Finish::Token;
    case Section::None:
    case Section::Preferences:
        break;
    }
    return Finish::StillPending;
}

// On a Token result pos_ stays on the ending character, so the next call reads it again with
// nothing pending. On Dropped and StillPending that character is stepped over as well, so a colon
// or line break right after such a token gives no token of its own.
bool CmdLexer::endPending(TokenKind& kind) {
    switch (finish(kind)) {
    case Finish::Token:
        return true;
    case Finish::Dropped:
        break;
    case Finish::StillPending:
        // A number left pending is reported as a lexical error, but not in comment mode.
        if (!comment_) sink_.lexicalError();
        break;
    }
    ++pos_;
    return false;
}

TokenKind CmdLexer::next() {
    TokenKind kind = TokenKind::EndOfFile;
    for (;;) {
        // At the end of input a pending token still gets finished. The following call then finds
        // nothing pending and returns EndOfFile.
        if (pos_ >= input_.size()) {
            if (pending_ != Pending::None && finish(kind) == Finish::Token) return kind;
            // A number that could not be finished is dropped here.
            pending_ = Pending::None;
            return TokenKind::EndOfFile;
        }
        const char ch = input_[pos_];
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '!':
        case '#':
        case '|':
            comment_ = true;
            ++pos_;
            continue;
        case '\n':
            // The line break is not consumed here. With comment mode off, the next turn of the
            // loop reads it again, so a comment line still yields a LineBreak token, or ends a
            // pending token.
            if (comment_) {
                comment_ = false;
                continue;
            }
            if (pending_ != Pending::None) {
                if (endPending(kind)) return kind;
                continue;
            }
            ++pos_;
            return TokenKind::LineBreak;
        case ':':
            if (pending_ != Pending::None) {
                if (endPending(kind)) return kind;
                continue;
            }
            ++pos_;
            if (comment_) continue;
            return TokenKind::Colon;
        case ' ':
        case '\t':
        case ',':
            if (pending_ != Pending::None) {
                if (endPending(kind)) return kind;
                continue;
            }
            ++pos_;
            continue;
        default:
            break;
        }

        // Only in the attributes section are brackets, parentheses and signs tokens. Elsewhere
        // they reach the name-character test, where '+' and '-' can start a number and the rest
        // are stray characters.
        if (section_ == Section::Attributes) {
            TokenKind single = TokenKind::EndOfFile;
            bool closing = false;
            switch (c) {
            case '[': single = TokenKind::LeftBracket; break;
            case '+': single = TokenKind::Plus; break;
            case '-': single = TokenKind::Minus; break;
            case '(': single = TokenKind::LeftParen; break;
            case ']': single = TokenKind::RightBracket; closing = true; break;
            case ')': single = TokenKind::RightParen; closing = true; break;
            default: break;
            }
            if (single != TokenKind::EndOfFile) {
                if (comment_) {
                    ++pos_;
                    continue;
                }
                // Closing characters end a pending name first; opening ones and signs are tokens
                // at once, so they can never be part of a name here.
                if (closing && pending_ != Pending::None) {
                    if (endPending(kind)) return kind;
                    continue;
                }
                ++pos_;
                return single;
            }
        }

        // '?' counts as undefined only with nothing pending; in "a?" the '?' is a stray character
        // instead.
        if (section_ == Section::Examples && c == '?' && pending_ == Pending::None) {
            ++pos_;
            if (comment_) continue;
            return TokenKind::Undefined;
        }

        // Inside a comment, name characters are stepped over without being collected.
        if (isNameChar(c)) {
            ++pos_;
            if (!comment_) append(ch);
            continue;
        }

        // A character that has no use here.
        if (pending_ != Pending::None && !comment_) sink_.lexicalError();
        // A stray character is reported only while a token is pending, and it does not end that
        // token: in "ab[cd" in the examples section the token goes on as "ABCD". With nothing
        // pending it is skipped silently.
        ++pos_;
    }
}

}  // namespace tessel::isf
