/*
 * Reads an ISF file into an InformationTable by running one Parser twice over the same text, with
 * carriage returns dropped. The counting pass checks the grammar, records lexical errors and
 * counts attribute declarations, decision lines and example lines, and it never touches the table.
 * read() then creates that many attributes and examples. The storing pass parses again with a
 * fresh scanner, fills those objects by index, and runs the checks that need names, types,
 * preferences and values. Errors from both passes go into one list, oldest first, and
 * formatIsfErrors prints them newest first.
 */
#include "infotable/cmdline_parser/isf_reader.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "infotable/cmdline_parser/cmd_lexer.h"
#include "infotable/cmdline_parser/isf_catalogue.h"
#include "infotable/numbers.h"
#include "system/files.h"

namespace tessel {

namespace {

using isf::CmdLexer;
using isf::TokenKind;

// Filled by the counting pass and read by the storing pass. declarationCount bounds every
// attribute and value index, decisionLineCount decides 1232, and exampleLineCount sizes the
// examples.
struct Counts {
    int declarationCount = 0;
    int decisionLineCount = 0;
    int exampleLineCount = 0;
};

enum class Pass { Counting, Storing };

// One pass over the file: the grammar, written as loops over lines and values so that no input
// nests the parser deeply.
class Parser final : public isf::LexicalErrorSink {
public:
    // lexer_ is the first member and only keeps the reference to *this; lexical errors arrive
    // through lexicalError() once next() runs.
    Parser(std::string_view input, Pass pass, Counts& counts, InformationTable& table,
           std::vector<IsfError>& errors, IsfTextVariant variant)
        : lexer_(input, *this), pass_(pass), counts_(counts), table_(table), errors_(errors), variant_(variant) {}

    bool parse();
    bool hadLexicalError() const { return lexicalError_; }

    // Both passes scan the same text and meet the same lexical errors, so only the counting pass
    // records them, as 1300 at the current line. parse() can still succeed, so read() also checks
    // hadLexicalError().
    void lexicalError() override {
        if (pass_ != Pass::Counting) return;
        record(1300);
        lexicalError_ = true;
    }

private:
    bool storing() const { return pass_ == Pass::Storing; }
    void advance() { tok_ = lexer_.next(); }
    // line_ starts at 1 and rises by one for each LineBreak token the parser consumes, and every
    // recorded error takes its line from it.
    void consumeLineBreak() {
        ++line_;
        advance();
    }
    void skipLineBreaks() {
        while (tok_ == TokenKind::LineBreak) consumeLineBreak();
    }
    void record(int code, std::string_view x = {}) { errors_.push_back(isfCatalogueError(code, line_, x, variant_)); }
    // Every grammar or check failure goes through here, and its false return unwinds out of
    // parse(). So each pass records at most one such error, besides 1300 and 1222 entries.
    bool fail(int code, std::string_view x = {}) {
        record(code, x);
        return false;
    }
    // Ends a declaration, preference or example line.
    bool endLine() {
        if (tok_ != TokenKind::LineBreak) return fail(1202);
        consumeLineBreak();
        skipLineBreaks();  // blank and comment lines may stand between lines
        return true;
    }
    // A section keyword must stand alone on its line, after any number of blank or comment lines.
    bool expectSection(TokenKind keyword, int code) {
        skipLineBreaks();
        if (tok_ != keyword) return fail(code);
        advance();
        return endLine();
    }

    bool attributesSection();
    bool attributeLine();
    bool decisionLine();
    bool checkAttributes();
    bool preferencesSection();
    bool checkPreferences();
    bool examplesSection();
    bool storeValue();
    bool checkExamples();

    static bool isValue(TokenKind k) {
        return k == TokenKind::Integer || k == TokenKind::Real || k == TokenKind::Word || k == TokenKind::Undefined;
    }

    CmdLexer lexer_;
    Pass pass_;
    Counts& counts_;
    InformationTable& table_;
    std::vector<IsfError>& errors_;
    IsfTextVariant variant_;

    TokenKind tok_ = TokenKind::EndOfFile;
    int line_ = 1;
    bool lexicalError_ = false;
    int cursor_ = 0;
    int currentExample_ = 0;
    bool currentExampleActive_ = true;
    int activeDeclarationCount_ = 0;
    int activeExampleLineCount_ = 0;
    std::unordered_map<std::string, int> names_;                     // storing pass: declared names
    std::vector<std::unordered_map<std::string, int>> valueCodes_;  // storing pass: per qualitative attribute
};

// The && chain stops at the first failing step, so nothing after a failed section is read or
// checked.
bool Parser::parse() {
    advance();
    if (!(expectSection(TokenKind::KwAttributes, 1200) && attributesSection() && checkAttributes() &&
          expectSection(TokenKind::KwPreferences, 1203) && preferencesSection() && checkPreferences() &&
          expectSection(TokenKind::KwExamples, 1204) && examplesSection() && checkExamples()))
        return false;
    // Blank and comment lines may stand between the last example and **END.
    skipLineBreaks();
    // "**END" is taken without reading on: whatever follows it is not part of the table.
    return tok_ == TokenKind::KwEnd ? true : fail(1205);
}

// The first line must be a declaration ('+', '-' or DECISION), otherwise 1231. After that the loop
// ends at the first token of any other kind, normally **PREFERENCES, which expectSection then
// checks.
bool Parser::attributesSection() {
    if (tok_ != TokenKind::Plus && tok_ != TokenKind::Minus && tok_ != TokenKind::KwDecision) return fail(1231);
    for (;;) {
        if (tok_ == TokenKind::Plus || tok_ == TokenKind::Minus) {
            if (!attributeLine()) return false;
        } else if (tok_ == TokenKind::KwDecision) {
            if (!decisionLine()) return false;
        } else {
            return true;
        }
    }
}

// Reads "+name: (INTEGER)" or "(CONTINUOUS)" (REAL and FLOAT act the same), or "[v1 v2 ...]" with
// at least one value, then a line break; '-' marks the attribute inactive. In the counting pass
// attribute stays null and only the count rises. In the storing pass cursor_ indexes the attribute
// created for this line, which exists because the counting pass went through the same lines.
bool Parser::attributeLine() {
    Attribute* attribute = storing() ? &table_.attributes[static_cast<std::size_t>(cursor_)] : nullptr;
    if (attribute) {
        attribute->active = tok_ == TokenKind::Plus;
        if (attribute->active) ++activeDeclarationCount_;
    }
    advance();
    if (tok_ != TokenKind::Name) return fail(1211);
    if (!storing()) {
        ++counts_.declarationCount;
    } else {
        const std::string& name = lexer_.text();
        // Names are compared after the scanner's upper-casing, so "Size" and "SIZE" clash with
        // 1206.
        if (names_.contains(name)) return fail(1206, name);
        names_.emplace(name, cursor_);
        attribute->name = name;
    }
    advance();
    if (tok_ != TokenKind::Colon) return fail(1210);
    advance();
    if (tok_ == TokenKind::LeftParen) {
        advance();
        if (tok_ == TokenKind::KwInteger) {
            if (attribute) attribute->kind = AttributeKind::Integer;
        } else if (tok_ == TokenKind::KwContinuous) {
            if (attribute) attribute->kind = AttributeKind::Continuous;
        } else {
            return fail(1209);
        }
        advance();
        if (tok_ != TokenKind::RightParen) return fail(1208);
        advance();
    } else if (tok_ == TokenKind::LeftBracket) {
        if (attribute) attribute->kind = AttributeKind::Qualitative;
        advance();
        if (tok_ != TokenKind::Name) return fail(1213);
        // In this section a plain number such as 3 also arrives as a Name. A value spelled like a
        // declaration keyword (DECISION, INTEGER, CONTINUOUS, REAL, FLOAT) arrives as that
        // keyword, ends the list and gives 1208.
        while (tok_ == TokenKind::Name) {
            if (attribute) attribute->values.push_back(lexer_.text());
            advance();
        }
        if (tok_ != TokenKind::RightBracket) return fail(1208);
        advance();
    } else {
        return fail(1207);
    }
    if (tok_ != TokenKind::LineBreak) return fail(1202);
    // position equals the declaration index, 0 for the first line.
    if (attribute) attribute->position = cursor_;
    ++cursor_;
    return endLine();
}

// Reads "DECISION: name". The counting pass only counts such lines; the storing pass marks the
// named attribute as the decision.
bool Parser::decisionLine() {
    if (!storing()) ++counts_.decisionLineCount;
    advance();
    if (tok_ != TokenKind::Colon) return fail(1210);
    advance();
    if (tok_ != TokenKind::Name) return fail(1211);
    if (storing()) {
        // Only attributes declared above the line count.
        const auto found = names_.find(lexer_.text());
        if (found == names_.end()) return fail(1216, lexer_.text());
        table_.attributes[static_cast<std::size_t>(found->second)].decision = true;
    }
    advance();
    return endLine();
}

// The counting pass checks only that there are at least two declarations (1225). The storing pass
// then checks, in order: at least two '+' lines (1226), at least one DECISION line (1232), and
// exactly one active decision attribute (1233, 1234). Finally every decision attribute, active or
// not, must be qualitative (1235) and have at least two values (1238).
bool Parser::checkAttributes() {
    if (!storing()) return counts_.declarationCount < 2 ? fail(1225) : true;
    if (activeDeclarationCount_ < 2) return fail(1226);
    if (counts_.decisionLineCount < 1) return fail(1232);
    int activeDecisions = 0;
    for (const Attribute& a : table_.attributes)
        if (a.decision && a.active) ++activeDecisions;
    if (activeDecisions == 0) return fail(1233);
    if (activeDecisions > 1) return fail(1234);
    for (const Attribute& a : table_.attributes)
        if (a.decision && a.kind != AttributeKind::Qualitative) return fail(1235);
    for (const Attribute& a : table_.attributes)
        if (a.decision && a.valueCount() < 2) return fail(1238);
    return true;
}

// Reads at least one "name: COST|GAIN|NONE" line and goes on while the next line starts with a
// Name, stopping at **EXAMPLES or any other token. Only the storing pass looks the names up
// (1216).
bool Parser::preferencesSection() {
    do {
        if (tok_ != TokenKind::Name) return fail(1211);
        Attribute* attribute = nullptr;
        if (storing()) {
            const auto found = names_.find(lexer_.text());
            if (found == names_.end()) return fail(1216, lexer_.text());
            attribute = &table_.attributes[static_cast<std::size_t>(found->second)];
        }
        advance();
        if (tok_ != TokenKind::Colon) return fail(1210);
        advance();
        Preference preference;
        switch (tok_) {
        case TokenKind::KwCost: preference = Preference::Cost; break;
        case TokenKind::KwGain: preference = Preference::Gain; break;
        case TokenKind::KwNone: preference = Preference::NoPreference; break;
        default: return fail(1214);
        }
        if (attribute) attribute->preference = preference;  // named twice: the last line wins
        advance();
        if (!endLine()) return false;
    } while (tok_ == TokenKind::Name);
    return true;
}

// Every declared attribute, inactive ones included, needs a preference (1229), and every decision
// attribute must be GAIN (1237).
bool Parser::checkPreferences() {
    if (!storing()) return true;
    for (const Attribute& a : table_.attributes)
        if (a.preference == Preference::Unset) return fail(1229);
    for (const Attribute& a : table_.attributes)
        if (a.decision && a.preference != Preference::Gain) return fail(1237);
    return true;
}

// Each line must hold exactly one value per declared attribute, in declaration order, and end with
// a line break. Example with three declarations: "1 2 3 4" stops at the fourth value with 1223
// before that value is stored, "1 2" gives 1224, and "1 2 :" gives 1230.
bool Parser::examplesSection() {
    if (storing()) {
        // Value lookups by hash: the first declared spelling gives the code, as a scan would.
        valueCodes_.resize(table_.attributes.size());
        for (std::size_t i = 0; i < table_.attributes.size(); ++i) {
            const Attribute& a = table_.attributes[i];
            for (int k = 0; k < a.valueCount(); ++k) valueCodes_[i].emplace(a.values[static_cast<std::size_t>(k)], k);
        }
    }
    // The section must open with a value line; anything else there, **END included, gives 1202.
    if (!isValue(tok_)) return fail(1202);
    const int declared = counts_.declarationCount;
    while (isValue(tok_)) {
        cursor_ = 0;
        currentExampleActive_ = true;
        for (;;) {
            if (cursor_ == declared) return fail(1223);
            if (storing() && !storeValue()) return false;
            ++cursor_;
            advance();
            if (isValue(tok_)) continue;
            if (tok_ == TokenKind::LineBreak) break;
            return fail(1230);
        }
        if (cursor_ < declared) return fail(1224);
        if (!storing()) {
            ++counts_.exampleLineCount;
        } else {
            // position is the example's index among the example lines, in file order.
            table_.examples[static_cast<std::size_t>(currentExample_)].position = currentExample_;
            ++currentExample_;
            if (currentExampleActive_) ++activeExampleLineCount_;
        }
        if (!endLine()) return false;
    }
    return true;
}

// Checks the token kind against the attribute's type and converts it. Continuous takes integers
// and reals read by readRealPrefix, integer takes only Integer tokens, and qualitative takes
// integers and words found among its declared values. A kind mismatch or a failed conversion gives
// 1219, and an undeclared qualitative value gives 1217.
bool Parser::storeValue() {
    Example& example = table_.examples[static_cast<std::size_t>(currentExample_)];
    ExampleValue& value = example.values[static_cast<std::size_t>(cursor_)];
    if (tok_ == TokenKind::Undefined) {
        record(1222);  // a warning: the example stays, inactive
        example.active = false;
        // The per-line flag lets examplesSection leave this line out of activeExampleLineCount_,
        // which 1228 tests.
        currentExampleActive_ = false;
        value.number = kUndefinedNumber;
        value.code = 0;
        return true;
    }
    const Attribute& attribute = table_.attributes[static_cast<std::size_t>(cursor_)];
    const std::string& text = lexer_.text();
    switch (attribute.kind) {
    case AttributeKind::Continuous: {
        if (tok_ == TokenKind::Word) return fail(1219, text);
        const std::optional<double> number = readRealPrefix(text);
        if (!number) return fail(1219, text);
        value.number = *number;
        return true;
    }
    case AttributeKind::Integer: {
        if (tok_ != TokenKind::Integer) return fail(1219, text);
        const std::optional<int32_t> code = readIntegerPrefix(text);
        if (!code) return fail(1219, text);
        value.code = *code;
        value.number = *code;
        return true;
    }
    case AttributeKind::Qualitative: {
        if (tok_ == TokenKind::Real) return fail(1219, text);
        const auto& codes = valueCodes_[static_cast<std::size_t>(cursor_)];
        // Both sides carry the scanner's spelling, with words upper-cased and numbers as written.
        // So "a" matches a declared "A", but "01" does not match "1".
        const auto found = codes.find(text);
        if (found == codes.end()) return fail(1217, text);
        value.code = found->second;
        value.number = found->second;
        return true;
    }
    // An attribute whose kind was never set gets 1220.
    case AttributeKind::Unknown:
        break;
    }
    return fail(1220, text);
}

// The storing pass needs at least two active example lines (1228), then two different classes
// among the active examples, each class read as the decision value truncated to int. For example,
// classes 0, 0, 1 return true at the third example, while 2, 2 give 1239. checkAttributes has
// already ensured exactly one active decision attribute.
bool Parser::checkExamples() {
    if (!storing()) return counts_.exampleLineCount < 2 ? fail(1227) : true;
    if (activeExampleLineCount_ < 2) return fail(1228);
    const Attribute* decision = table_.decisionAttribute();
    const auto d = static_cast<std::size_t>(decision->position);
    std::optional<int> firstClass;
    for (const Example& e : table_.examples) {
        if (!e.active) continue;
        const int cls = static_cast<int>(e.values[d].number);
        if (!firstClass) firstClass = cls;
        else if (cls != *firstClass) return true;
    }
    return fail(1239);
}

}  // namespace

IsfReader::IsfReader(IsfTextVariant variant) : variant_(variant) {}

// Each call starts from an empty error list and an empty table. A failure in the counting pass
// leaves the table empty and a failure in the storing pass empties it again; a successful read can
// still leave 1222 warnings in the list.
bool IsfReader::read(const std::string& fileName) {
    errors_.clear();
    table_ = InformationTable{};

    std::string input;
    if (!readWholeFile(fileName, input)) {
        errors_.push_back(isfCatalogueError(1100, 1, {}, variant_));
        return false;
    }
    dropCarriageReturns(input);

    Counts counts;
    {
        Parser counting(input, Pass::Counting, counts, table_, errors_, variant_);
        // The counting parser lives only inside this block; a grammar error or any lexical error
        // ends the read here.
        if (!counting.parse() || counting.hadLexicalError()) return false;
    }

    table_.attributes.reserve(static_cast<std::size_t>(counts.declarationCount));
    // One attribute per declaration line and one example per example line, so the storing pass's
    // indices cursor_ and currentExample_ stay in range.
    for (int i = 0; i < counts.declarationCount; ++i) table_.addAttribute();
    table_.examples.reserve(static_cast<std::size_t>(counts.exampleLineCount));
    for (int i = 0; i < counts.exampleLineCount; ++i) table_.addExample();

    // A fresh scanner: nothing of the first pass carries over but the counts.
    Parser storing(input, Pass::Storing, counts, table_, errors_, variant_);
    if (!storing.parse()) {
        table_ = InformationTable{};
        return false;
    }
    return true;
}

std::string formatIsfErrors(const std::vector<IsfError>& errors, IsfTextVariant variant) {
    const char* const afterDescription = variant == IsfTextVariant::Wrapped ? " \nReason: " : "\nReason: ";
    std::string out;
    for (auto it = errors.rbegin(); it != errors.rend(); ++it) {
        out += "(Line ";
        out += std::to_string(it->line);
        out += ") Description: ";
        out += it->description;
        out += afterDescription;
        out += it->reason;
        out += "\n\n";
    }
    return out;
}

}  // namespace tessel
