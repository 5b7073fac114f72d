// In-line attributes of transcript text lines, shared by both page composers: the tag
// scanner that turns the control codes of a line into per-character attribute bits
// (with the state carried over soft returns and the quote format), and the split of a
// line into runs of equal attributes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Attribute bits of one character.
constexpr uint16_t ATTR_BOLD = 0x8000;
constexpr uint16_t ATTR_ITALIC = 0x4000;
constexpr uint16_t ATTR_REDACTED = 0x2000;
constexpr uint16_t ATTR_UNDERLINE = 0x1000;
constexpr uint16_t ATTR_SUBSCRIPT = 0x0800;
constexpr uint16_t ATTR_SUPERSCRIPT = 0x0400;
constexpr uint16_t ATTR_LONG_DASH = 0x0080;  // first of a "--" pair under the quote format
constexpr uint16_t ATTR_ANSWER_COLOUR = 0x0040;
constexpr uint16_t ATTR_QUESTION_COLOUR = 0x0020;
constexpr uint16_t ATTR_LINK = 0x0001;  // set by a composer on hyperlink lines

// The eight toggles a control code switches (and that carry over a soft return).
constexpr uint16_t ATTR_TOGGLES = ATTR_BOLD | ATTR_ITALIC | ATTR_REDACTED | ATTR_UNDERLINE | ATTR_SUBSCRIPT |
                                  ATTR_SUPERSCRIPT | ATTR_ANSWER_COLOUR | ATTR_QUESTION_COLOUR;

// Control codes inside text lines.
constexpr char CODE_BOLD = 2;
constexpr char CODE_ITALIC = 9;
constexpr char CODE_REDACT = 11;
constexpr char CODE_UNDERLINE = 19;
constexpr char CODE_SUPERSCRIPT = 20;
constexpr char CODE_SUBSCRIPT = 22;
constexpr char CODE_ANSWER_COLOUR = 30;
constexpr char CODE_QUESTION_COLOUR = 31;

// Typographic quotes of the quote format (code page 1252).
constexpr unsigned char QUOTE_SINGLE_OPEN = 145;
constexpr unsigned char QUOTE_SINGLE_CLOSE = 146;
constexpr unsigned char QUOTE_DOUBLE_OPEN = 147;
constexpr unsigned char QUOTE_DOUBLE_CLOSE = 148;

// The attribute bit a control code toggles (0 for codes without an attribute).
uint16_t AttributeOfCode(unsigned char code);

// What one pass carries from line to line: the toggles in force (kept over soft
// returns) and whether the next double quote closes. Start a pass with a fresh state.
struct AttributeState {
    uint16_t carried = 0;
    bool doubleQuoteClosing = false;
};

struct AttributeScanOptions {
    bool printRedacted = false;  // redaction codes are removed without effect
    bool formatQuotes = false;   // typographic quotes and long dashes
};

// The tag scanner. Removes every byte below 32 from `text` (toggling the attribute of
// the known codes) and returns one attribute word per remaining character. With
// `carry` the scan starts from and updates the carried state; without it the line
// starts clean and the state is left alone (header-like lines). `continuation`: the
// line follows a soft return, so its leading blanks carry no underline and no
// redaction. The quote format converts quotes and "--" pairs in place.
std::vector<uint16_t> ScanAttributes(std::string& text, AttributeState& state, const AttributeScanOptions& options,
                                     bool carry, bool continuation);

// After a line has been handled: a hard return clears the carried toggles and puts
// the double-quote state back to opening.
void EndAttributeLine(AttributeState& state, bool softReturn);

// True when some character carries a bit outside `ignore`.
[[nodiscard]] bool HasAttributes(const std::vector<uint16_t>& bits, uint16_t ignore = ATTR_LINK);

// Runs of characters whose bits (outside `ignore`) are equal.
struct AttributeRun {
    size_t begin = 0;
    size_t end = 0;     // one past the last character
    uint16_t bits = 0;  // with the `ignore` bits cleared
};
std::vector<AttributeRun> SplitAttributeRuns(const std::vector<uint16_t>& bits, uint16_t ignore = ATTR_LINK);

// Redacted characters become '*' and lose the redacted bit.
void MaskRedacted(std::string& text, std::vector<uint16_t>& bits);

// The text of a printed line as the word index collects it: the scanned text (control
// codes removed, quotes formatted) with every redacted character as '*', so that a
// masked passage never reaches the index.
std::string IndexedText(const std::string& scanned, const std::vector<uint16_t>& bits);

// A header-like text as it prints without attributes: the control codes removed and,
// unless `printRedacted`, the characters between redaction toggles as '*'.
std::string PlainPrintedText(std::string text, bool printRedacted);

}  // namespace qv
