// The formatting a block dictionary text can hold, in the one stored form both
// exchange formats are read into and written from (docs/dictionary-formatting.md has
// the table: meaning, RTF/CRE, JSON, stored form, what the notes pane shows).
//
// A stored text is plain text with formatting units written in braces:
//   {^}            delete the space here (attach)
//   {^ing} {re^}   a suffix or prefix attached on the side of its "^"; {^-^} both sides
//   {-|} {>}       capitalise / lower-case the next word
//   {.} {,} {?} {!} {:} {;}   punctuation attached to the word before
//   {&a}           a fingerspelled letter
//   {:stitch:a}    a stitched letter
//   {:nb-hyphen}   a non-breaking hyphen
//   {:line} {:tab} a new line; a tab
//   {:par} {:par:Question}    a new paragraph, with its style's name when it has one
//   {:conf:their|there}       a conflict: the choices in order
// and a hard space as the code page 1252 no-break space (byte 0xA0). A text holding none
// of these is stored exactly as it reads. Braces that do not form one of these units are
// text of their own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class FormatKind {
    Text,          // literal text
    Attach,        // {^}
    AttachBefore,  // {^X}: X attached to what stands before it
    AttachAfter,   // {X^}: X attached to what follows it
    AttachBoth,    // {^X^}
    CapNext,       // {-|}
    LowerNext,     // {>}
    Punctuation,   // {.}: the mark in `text`
    Fingerspell,   // {&X}
    Stitch,        // {:stitch:X}
    HardSpace,     // byte 0xA0
    NonBreakingHyphen,
    NewLine,
    NewParagraph,  // `text`: the style's name, or empty
    Tab,
    Conflict,  // `choices`
};

struct FormatPiece {
    FormatKind kind = FormatKind::Text;
    std::string text;
    std::vector<std::string> choices;

    friend bool operator==(const FormatPiece&, const FormatPiece&) = default;
};

// The punctuation marks that are units of their own.
[[nodiscard]] bool IsPunctuationMark(std::string_view mark);

// A stored text as its pieces, in order; literal text runs are joined.
std::vector<FormatPiece> ParseStoredText(std::string_view stored);
// The stored form of pieces (the inverse of ParseStoredText for every text it gives).
std::string StoredTextOf(const std::vector<FormatPiece>& pieces);
// One piece in its stored form.
std::string StoredPiece(const FormatPiece& piece);

// What the notes pane shows for a stored text: attached pieces with "^" on their
// attaching side ("^ing", "re^"), punctuation as its mark, "[cap]", "[lower]", "[line]",
// "[tab]", "[space]", a new paragraph as the pilcrow (then its style's name and a blank), a conflict
// as "[their|there]", fingerspelled and stitched letters as themselves. A text without
// formatting is returned unchanged.
std::string ReadableText(std::string_view stored);

}  // namespace qv
