/*
 * Separates the control codes of a text line from its characters and keeps the result as two
 * parallel sequences, the text and one attribute word per character. ScanAttributes does the
 * separation; the other functions test, split or mask what it returned, and rely on both sequences
 * having the same length and order. For body text the caller passes one AttributeState from line
 * to line and calls EndAttributeLine after each scan, so toggles last over soft returns and end at
 * a hard one.
 */
#include "transcript/attributes.h"

namespace qv {

uint16_t AttributeOfCode(unsigned char code) {
    switch (code) {
        case CODE_BOLD: return ATTR_BOLD;
        case CODE_ITALIC: return ATTR_ITALIC;
        case CODE_REDACT: return ATTR_REDACTED;
        case CODE_UNDERLINE: return ATTR_UNDERLINE;
        case CODE_SUPERSCRIPT: return ATTR_SUPERSCRIPT;
        case CODE_SUBSCRIPT: return ATTR_SUBSCRIPT;
        case CODE_ANSWER_COLOUR: return ATTR_ANSWER_COLOUR;
        case CODE_QUESTION_COLOUR: return ATTR_QUESTION_COLOUR;
        default: return 0;
    }
}

std::vector<uint16_t> ScanAttributes(std::string& text, AttributeState& state, const AttributeScanOptions& options,
                                     bool carry, bool continuation) {
    uint16_t bits = carry ? state.carried : 0;
    bool closing = carry ? state.doubleQuoteClosing : false;
    std::vector<uint16_t> out;
    out.reserve(text.size());
    size_t w = 0;
    // The text is compacted in place: w counts the characters kept and cannot overtake r, so no
    // unread byte is overwritten. Each kept character pushes one word, which keeps out and text
    // aligned.
    for (size_t r = 0; r < text.size(); ++r) {
        unsigned char c = static_cast<unsigned char>(text[r]);
        if (c < 32) {
            uint16_t a = AttributeOfCode(c);
            // Clearing the mask makes the toggle below do nothing, yet the code is still dropped
            // from the text.
            if (a == ATTR_REDACTED && options.printRedacted) a = 0;
            // A code switches its attribute on and the same code switches it off again, so two
            // bold codes in a row cancel out. Unknown codes give 0 and change nothing.
            bits ^= a;
            continue;
        }
        text[w++] = static_cast<char>(c);
        out.push_back(bits);
    }
    text.resize(w);

    // Only the words of the leading blanks are changed, not the running bits, so a carried
    // underline resumes at the first other character.
    if (continuation) {
        for (size_t i = 0; i < text.size() && text[i] == ' '; ++i)
            out[i] &= static_cast<uint16_t>(~(ATTR_UNDERLINE | ATTR_REDACTED));
    }

    if (options.formatQuotes) {
        for (size_t i = 0; i < text.size(); ++i) {
            char& ch = text[i];
            if (ch == '\'') {
                // A quote inside a word, as in "don't", therefore becomes the closing form. A
                // quote right after a converted "--" counts as opening, because the hyphens are
                // blanks by then.
                bool opening = i == 0 || text[i - 1] == ' ';
                ch = static_cast<char>(opening ? QUOTE_SINGLE_OPEN : QUOTE_SINGLE_CLOSE);
            } else if (ch == '"') {
                ch = static_cast<char>(closing ? QUOTE_DOUBLE_CLOSE : QUOTE_DOUBLE_OPEN);
                closing = !closing;
            } else if (ch == '-' && i + 1 < text.size() && text[i + 1] == '-') {
                // Exactly two hyphens: not preceded or followed by another one.
                bool before = i > 0 && text[i - 1] == '-';
                bool after = i + 2 < text.size() && text[i + 2] == '-';
                if (!before && !after) {
                    // Two blanks replace the two hyphens so that the length, and with it the match
                    // between text and out, stays the same. The bit on the first blank records
                    // where the dash belongs.
                    text[i] = ' ';
                    text[i + 1] = ' ';
                    out[i] |= ATTR_LONG_DASH;
                    ++i;
                } else {
                    // Skip the whole run of hyphens: three or more stay as they are.
                    while (i + 1 < text.size() && text[i + 1] == '-') ++i;
                }
            }
        }
    }

    // The bits are saved as they stand after the last code, including codes at the very end of the
    // line that no character followed.
    if (carry) {
        state.carried = bits;
        state.doubleQuoteClosing = closing;
    }
    return out;
}

void EndAttributeLine(AttributeState& state, bool softReturn) {
    if (softReturn) return;
    state.carried = 0;
    state.doubleQuoteClosing = false;
}

bool HasAttributes(const std::vector<uint16_t>& bits, uint16_t ignore) {
    for (uint16_t b : bits)
        if (b & static_cast<uint16_t>(~ignore)) return true;
    return false;
}

std::vector<AttributeRun> SplitAttributeRuns(const std::vector<uint16_t>& bits, uint16_t ignore) {
    std::vector<AttributeRun> runs;
    uint16_t keep = static_cast<uint16_t>(~ignore);
    // Each run starts where the previous one ended, so the runs cover the line without gaps. Words
    // {bold, bold, 0} give the runs 0 to 2 and 2 to 3; an empty line gives none.
    for (size_t i = 0; i < bits.size();) {
        uint16_t b = bits[i] & keep;
        size_t j = i + 1;
        while (j < bits.size() && (bits[j] & keep) == b) ++j;
        runs.push_back({i, j, b});
        i = j;
    }
    return runs;
}

void MaskRedacted(std::string& text, std::vector<uint16_t>& bits) {
    for (size_t i = 0; i < text.size() && i < bits.size(); ++i) {
        if (bits[i] & ATTR_REDACTED) {
            text[i] = '*';
            bits[i] &= static_cast<uint16_t>(~ATTR_REDACTED);
        }
    }
}

std::string IndexedText(const std::string& scanned, const std::vector<uint16_t>& bits) {
    std::string out = scanned;
    for (size_t i = 0; i < out.size() && i < bits.size(); ++i)
        if (bits[i] & ATTR_REDACTED) out[i] = '*';
    return out;
}

// The state is fresh and not carried, and the quote format stays off, so quotes and hyphens remain
// as typed. With printRedacted no redacted bit is set and IndexedText returns the text unchanged.
std::string PlainPrintedText(std::string text, bool printRedacted) {
    AttributeState state;
    AttributeScanOptions options;
    options.printRedacted = printRedacted;
    std::vector<uint16_t> bits = ScanAttributes(text, state, options, false, false);
    return IndexedText(text, bits);
}

}  // namespace qv
