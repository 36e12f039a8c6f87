/*
 * Keeps the validating ISF reader's error texts as a constant table and builds an IsfError from a
 * code, a line and an optional quoted name or value. Each entry splits its description around the
 * quoted token. The plain wording joins the pieces as they are. The wrapped wording passes each
 * constant piece, and the reason, through wrapIsfText, which turns each cut into a run of blanks
 * rather than a line break. Codes are found by a linear scan over distinct codes, so the order of
 * the table has no effect.
 */
#include "infotable/cmdline_parser/isf_catalogue.h"

#include <array>
#include <string>

namespace tessel {

namespace {

// One catalogue row; when quotesToken is false only before and reason are used and after stays
// empty.
struct Entry {
    int code;
    std::string_view before;  // description up to the quoted token (the whole description without one)
    // True for the entries whose description names the attribute or value at fault, which the
    // caller passes as x.
    bool quotesToken;
    std::string_view after;   // description after the quoted token
    std::string_view reason;
};

// The reason shared by 1200, 1203, 1204 and 1205, the four errors for a missing section keyword.
constexpr std::string_view kCapitals = "Please check this line for capital letters or two '*' characters";

// Entries 1201, 1212, 1218, 1221 and 1236 are raised by no check but stay part of the catalogue.
constexpr std::array kEntries{
    Entry{1100, "Unable to open selected file.", false, "",
          "Please check whether selected file exists or test your disk with Scandisk or similar tool."},
    Entry{1200, "Expected following string '**ATTRIBUTES'.", false, "", kCapitals},
    Entry{1201, "An unexpected character found.", false, "", "Please check this line for any unexpected characters."},
    Entry{1202, "Expected new line character.", false, "",
          "Please check this line for any redundant characters or check whether comment begins properly."},
    Entry{1203, "Expected following string '**PREFERENCES'.", false, "", kCapitals},
    Entry{1204, "Expected following string '**EXAMPLES'.", false, "", kCapitals},
    Entry{1205, "Expected following string '**END'.", false, "", kCapitals},
    Entry{1206, "Attribute name: ", true, " already exist.", "Please check this line for type errors."},
    Entry{1207, "An opening parenthesis expected.", false, "",
          "Please notice that the attribute type declaration begins with '(' or '[' character."},
    Entry{1208, "A closing parenthesis expected.", false, "",
          "Please notice that the attribute type declaration ends with ')' or ']' character."},
    Entry{1209, "A type declaration: 'integer' or 'continuous' expected.", false, "",
          "Please check this line for correct parenthesis ('(') or for typing errors."},
    Entry{1210, "A following character: ':' expected.", false, "", "Please check this line for wrong ';' character."},
    Entry{1211, "Expected attribute name.", false, "",
          "Please check the beginning of this line for correct attribute name."},
    Entry{1212, "Expected following charaters: '+' or '-'.", false, "",
          "Please notice that the attribute declaration must begin with '+' or '-' character."},
    Entry{1213, "Expected qualitative value.", false, "",
          "Please notice that qualitative values must be discret. Please check this line for any unexpected "
          "characters."},
    Entry{1214, "Expected preference direction declaration.", false, "",
          "Please notice that only following strings are allowed: 'cost', 'gain', 'none'."},
    Entry{1216, "Attribute name: ", true, " does not exist.",
          "Given attribute name not exist in attributes declaration section. Please refer to the previous section."},
    Entry{1217, "This value: ", true, " is not allowed.",
          "Given qualitative value is not allowed for this attribute. Please refer to the attributes declaration "
          "section."},
    Entry{1218, "System is unable to convert this value: ", true, " .",
          "Please check this line for any typing errors. Please remember that scientific notification is not "
          "allowed."},
    Entry{1219, "This value: ", true, " is inconsistent with attribute declaration.",
          "Please remember that values in examples section must be of the same order as an attributes "
          "declarations."},
    Entry{1220, "An unrecognized value: ", true, " found.",
          "System is unable to analyze this value. Please check this line for any typing errors."},
    Entry{1221, "'Decision' keyword is not allowed.", false, "",
          "A prohibited keyword found. Please notice this is a new examples file, not examples for rule "
          "generating."},
    Entry{1222, "An undefined value found.", false, "",
          "This version is not supporting undefined values. Current example will be inactive."},
    Entry{1223, "To many values found.", false, "",
          "System has found more values than declared attributes. Please check this line especially for '.' "
          "separators in decimal fraction for continuous values."},
    Entry{1224, "Not enough values found.", false, "",
          "System expected the same number of values as number of declared attributes"},
    Entry{1225, "Not enough attributes found.", false, "", "System has found less than two attribute declarations."},
    Entry{1226, "Not enough active attributes found.", false, "", "System has found less than two active attributes."},
    Entry{1227, "Not enough examples found.", false, "", "System has found less than two examples."},
    Entry{1228, "Not enough acitve examples found.", false, "", "System has found less than two active examples."},
    Entry{1229, "Not all preferences set.", false, "",
          "Not for all declared attributes preference direction is given. Please check preferences section."},
    Entry{1230, "A value expected.", false, "", "System has expected value (any type) in examples section."},
    Entry{1231, "Expected '+' or '-' characters or decision attribute declaration.", false, "",
          "Please notice that all lines in attributes section must begin with '+' or '-' character or with "
          "'decision' keyword."},
    Entry{1232, "There is no decision attribute declaration.", false, "",
          "System has not found any decision attribute declaration."},
    Entry{1233, "There is no active decision attribute declaration.", false, "",
          "System has not found any active decision attribute."},
    Entry{1234, "Too many active decision attributes.", false, "",
          "System has found more than one active decision attribute. Please select only one."},
    Entry{1235, "Non-qualitative decision attribute found.", false, "",
          "System has found decision attribute with incorrect type declaration. Please change type of this "
          "attribute to qualitative (through direct enumeration of possible values)."},
    Entry{1236, "Error in decision attribute declaration: name not found.", false, "",
          "Please check order of attributes declarations: decision attributes declarations are expected at end of "
          "attributes section."},
    Entry{1237, "Incorrect preference for decision attribute.", false, "",
          "System has found decision attribute with incorrect preference declaration. Please change preference of "
          "this attribute to gain."},
    Entry{1238, "Decision attribute has only one value.", false, "",
          "System has found declaration of decision attribute with only one possible value. Please remember that "
          "at least two values are needed."},
    Entry{1239, "Not enough decision classes.", false, "",
          "System has found that all examples belong to the same decision class. In that case the calculations are "
          "unnecessary."},
    Entry{1300, "An unexpected character found.", false, "",
          "System is unable to continue with lexical analyzsis. Please check this line for any prohibited "
          "characters."},
};

// The wrapped wording of approx and foldtest has the plural here.
constexpr std::string_view kWrapped1225Reason = "System has found less than two attributes declarations.";

// Blanks that stand in for a cut in wrapped text: 33 for most descriptions and for every reason,
// and kWideGap for the two longer descriptions.
constexpr std::size_t kGap = 33;
constexpr std::size_t kWideGap = 37;  // descriptions of 1231 and 1236

}  // namespace

// Splits at each single blank, so two blanks in a row give an empty word and a trailing blank
// gives an empty last word. A word longer than width is never split and gets a piece of its own.
// Example with width 55: the 65-character description of 1231 keeps "Expected '+' or '-'
// characters or decision attribute" (52 characters) as its first piece, because adding "
// declaration." would make 65. It then appends 37 blanks and "declaration.".
std::string wrapIsfText(std::string_view text, std::size_t gap, std::size_t width) {
    // A text of exactly width characters comes back unchanged.
    if (text.size() <= width) return std::string(text);
    std::string out;
    std::size_t pieceLength = 0;
    std::size_t start = 0;
    bool first = true;
    // The last word ends at text.size() and sets start to size+1, which ends the loop; "a b" takes
    // two turns.
    while (start <= text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        // The first word always opens the first piece, however long it is.
        const std::string_view word = text.substr(start, end - start);
        if (first) {
            out.append(word);
            pieceLength = word.size();
            first = false;
        } else if (pieceLength + 1 + word.size() <= width) {
            out.push_back(' ');
            out.append(word);
            pieceLength += 1 + word.size();
        } else {
            // The cut replaces the single blank with gap blanks, and no line break is written.
            out.append(gap, ' ');
            out.append(word);
            pieceLength = word.size();
        }
        // Steps over the blank that ended this word.
        start = end + 1;
    }
    return out;
}

// Line and code are set before the lookup, so an unknown code still keeps its line and code.
IsfError isfCatalogueError(int code, int line, std::string_view x, IsfTextVariant variant) {
    IsfError error;
    error.code = code;
    error.line = line;
    const Entry* entry = nullptr;
    // Each code appears once in kEntries, so the scan finds at most one entry.
    for (const Entry& e : kEntries)
        if (e.code == code) entry = &e;
    if (!entry) return error;

    // In the plain wording x is inserted only for entries that quote a token and is ignored for
    // all others.
    if (variant == IsfTextVariant::Plain) {
        error.description.append(entry->before);
        if (entry->quotesToken) {
            error.description.append(x);
            error.description.append(entry->after);
        }
        error.reason = std::string(entry->reason);
        return error;
    }

    // Each constant piece is wrapped on its own, so a long quoted token never moves a cut.
    const std::size_t descriptionGap = (code == 1231 || code == 1236) ? kWideGap : kGap;
    // Example for 1206: "Attribute name: " has 16 characters and fits, so it passes unchanged, x
    // follows directly, and " already exist." is added after it, also unchanged.
    error.description = wrapIsfText(entry->before, descriptionGap);
    if (entry->quotesToken) {
        // The quoted token is inserted as it is and never wrapped, whatever its length.
        error.description.append(x);
        error.description.append(wrapIsfText(entry->after, descriptionGap));
    }
    // Only the reason of 1225 differs between the two wordings; all other reasons share one text.
    error.reason = wrapIsfText(code == 1225 ? kWrapped1225Reason : entry->reason, kGap);
    return error;
}

}  // namespace tessel
