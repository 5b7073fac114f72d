/*
 * Turns stored dictionary text into a list of typed pieces, and pieces back into stored text or
 * into the form shown to a user. ParseStoredText walks the bytes once and asks UnitOf whether a
 * brace pair is a unit; whatever is refused goes through AddText as literal text, so no input
 * fails. StoredPiece writes the spellings UnitOf recognises, and a change to one has to be made in
 * the other. ReadableText goes over the same pieces with marks of its own, for display.
 */
#include "dictionaries/dictformat.h"

#include <array>

namespace qv {

namespace {

constexpr char kHardSpace = '\xA0';
constexpr char kPilcrow = '\xB6';

constexpr std::array<std::string_view, 6> kMarks = {".", ",", "?", "!", ":", ";"};

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The unit the inside of one brace pair stands for; false when it is none.
bool UnitOf(std::string_view inner, FormatPiece& piece) {
    // Cleared first, so a refused unit leaves an empty Text piece and nothing from an earlier
    // call.
    piece = FormatPiece();
    if (inner == "^") {
        piece.kind = FormatKind::Attach;
        return true;
    }
    if (inner == "-|") {
        piece.kind = FormatKind::CapNext;
        return true;
    }
    if (inner == ">") {
        piece.kind = FormatKind::LowerNext;
        return true;
    }
    // Marks are compared whole, so a colon alone is punctuation while ":tab" goes on to the named
    // units below.
    if (IsPunctuationMark(inner)) {
        piece.kind = FormatKind::Punctuation;
        piece.text = inner;
        return true;
    }
    if (inner == ":nb-hyphen") {
        piece.kind = FormatKind::NonBreakingHyphen;
        return true;
    }
    if (inner == ":line") {
        piece.kind = FormatKind::NewLine;
        return true;
    }
    if (inner == ":tab") {
        piece.kind = FormatKind::Tab;
        return true;
    }
    if (inner == ":par") {
        piece.kind = FormatKind::NewParagraph;
        return true;
    }
    // An empty name is refused: "{:par:}" matches nothing here or below and stays literal text.
    if (StartsWith(inner, ":par:") && inner.size() > 5) {
        piece.kind = FormatKind::NewParagraph;
        piece.text = inner.substr(5);
        return true;
    }
    if (StartsWith(inner, ":stitch:") && inner.size() > 8) {
        piece.kind = FormatKind::Stitch;
        piece.text = inner.substr(8);
        return true;
    }
    if (StartsWith(inner, ":conf:") && inner.size() > 6) {
        piece.kind = FormatKind::Conflict;
        std::string_view rest = inner.substr(6);
        // Splits at each bar and keeps empty choices: "their|there" gives "their" and "there",
        // "a|" gives "a" and an empty one. The last choice has no bar after it, so it is pushed
        // before the test for the end.
        for (;;) {
            size_t bar = rest.find('|');
            piece.choices.emplace_back(rest.substr(0, bar));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
        return true;
    }
    // Comes before the caret tests, so "{&^}" is a fingerspelled caret and not a prefix.
    if (inner.size() >= 2 && inner[0] == '&') {
        piece.kind = FormatKind::Fingerspell;
        piece.text = inner.substr(1);
        return true;
    }
    // With a caret at both ends something must stand between them: "^-^" gives "-", while "^^" is
    // refused and stays text.
    const bool before = inner.size() >= 2 && inner.front() == '^';
    const bool after = inner.size() >= 2 && inner.back() == '^';
    if (before && after) {
        if (inner.size() < 3 || inner == "^^") return false;
        piece.kind = FormatKind::AttachBoth;
        piece.text = inner.substr(1, inner.size() - 2);
        return true;
    }
    if (before || after) {
        piece.kind = before ? FormatKind::AttachBefore : FormatKind::AttachAfter;
        piece.text = before ? inner.substr(1) : inner.substr(0, inner.size() - 1);
        return true;
    }
    return false;
}

// Extends the last piece when that is literal too. The parser hands over a refused brace
// separately from the text before it: "a{b" arrives as "a" and "{b" and ends as the single piece
// "a{b".
void AddText(std::vector<FormatPiece>& pieces, std::string_view text) {
    if (text.empty()) return;
    if (!pieces.empty() && pieces.back().kind == FormatKind::Text) {
        pieces.back().text.append(text);
        return;
    }
    FormatPiece p;
    p.text = text;
    pieces.push_back(std::move(p));
}

}  // namespace

bool IsPunctuationMark(std::string_view mark) {
    for (std::string_view m : kMarks)
        if (m == mark) return true;
    return false;
}

std::vector<FormatPiece> ParseStoredText(std::string_view stored) {
    std::vector<FormatPiece> pieces;
    size_t i = 0;
    while (i < stored.size()) {
        const char c = stored[i];
        if (c == kHardSpace) {
            FormatPiece p;
            p.kind = FormatKind::HardSpace;
            pieces.push_back(std::move(p));
            ++i;
            continue;
        }
        if (c == '{') {
            // The nearest brace of either kind decides. If another one opens before this one
            // closes, the first is literal: "{a{^}" gives the text "{a" and then Attach.
            const size_t close = stored.find_first_of("{}", i + 1);
            FormatPiece p;
            if (close != std::string_view::npos && stored[close] == '}' &&
                UnitOf(stored.substr(i + 1, close - i - 1), p)) {
                pieces.push_back(std::move(p));
                i = close + 1;
                continue;
            }
        }
        // Searching from i + 1 takes the current byte into the run, even a refused brace, so each
        // pass moves forward and the loop ends.
        const size_t next = stored.find_first_of(std::string_view("{\xA0", 2), i + 1);
        const size_t end = next == std::string_view::npos ? stored.size() : next;
        AddText(pieces, stored.substr(i, end - i));
        i = end;
    }
    return pieces;
}

// The text goes in unescaped, so a caller that builds pieces itself has to keep braces out of a
// unit's text, and bars out of a conflict's choices, for the result to read back the same.
std::string StoredPiece(const FormatPiece& p) {
    switch (p.kind) {
        case FormatKind::Text: return p.text;
        case FormatKind::Attach: return "{^}";
        case FormatKind::AttachBefore: return "{^" + p.text + "}";
        case FormatKind::AttachAfter: return "{" + p.text + "^}";
        case FormatKind::AttachBoth: return "{^" + p.text + "^}";
        case FormatKind::CapNext: return "{-|}";
        case FormatKind::LowerNext: return "{>}";
        case FormatKind::Punctuation: return "{" + p.text + "}";
        case FormatKind::Fingerspell: return "{&" + p.text + "}";
        case FormatKind::Stitch: return "{:stitch:" + p.text + "}";
        case FormatKind::HardSpace: return std::string(1, kHardSpace);
        case FormatKind::NonBreakingHyphen: return "{:nb-hyphen}";
        case FormatKind::NewLine: return "{:line}";
        // An empty name must give the short form, since "{:par:}" would read back as literal text.
        case FormatKind::NewParagraph: return p.text.empty() ? "{:par}" : "{:par:" + p.text + "}";
        case FormatKind::Tab: return "{:tab}";
        case FormatKind::Conflict: {
            std::string out = "{:conf:";
            for (size_t k = 0; k < p.choices.size(); ++k) {
                if (k > 0) out.push_back('|');
                out += p.choices[k];
            }
            return out + "}";
        }
    }
    return p.text;
}

std::string StoredTextOf(const std::vector<FormatPiece>& pieces) {
    std::string out;
    for (const FormatPiece& p : pieces) out += StoredPiece(p);
    return out;
}

// Marks take the place of units with no blanks added, except the one after a style's name:
// "{-|}go{^ing}" becomes "[cap]go^ing".
std::string ReadableText(std::string_view stored) {
    // A text without a brace or a hard space has no formatting: shown as it is.
    if (stored.find_first_of(std::string_view("{\xA0", 2)) == std::string_view::npos) return std::string(stored);
    std::string out;
    for (const FormatPiece& p : ParseStoredText(stored)) {
        switch (p.kind) {
            case FormatKind::Text: out += p.text; break;
            case FormatKind::Attach: out += "^"; break;
            case FormatKind::AttachBefore: out += "^" + p.text; break;
            case FormatKind::AttachAfter: out += p.text + "^"; break;
            case FormatKind::AttachBoth: out += "^" + p.text + "^"; break;
            case FormatKind::CapNext: out += "[cap]"; break;
            case FormatKind::LowerNext: out += "[lower]"; break;
            case FormatKind::Punctuation:
            case FormatKind::Fingerspell:
            case FormatKind::Stitch: out += p.text; break;
            case FormatKind::HardSpace: out += "[space]"; break;
            case FormatKind::NonBreakingHyphen: out += "-"; break;
            case FormatKind::NewLine: out += "[line]"; break;
            case FormatKind::NewParagraph:
                out.push_back(kPilcrow);
                if (!p.text.empty()) out += p.text + " ";
                break;
            case FormatKind::Tab: out += "[tab]"; break;
            case FormatKind::Conflict: {
                out += "[";
                for (size_t k = 0; k < p.choices.size(); ++k) {
                    if (k > 0) out.push_back('|');
                    out += p.choices[k];
                }
                out += "]";
                break;
            }
        }
    }
    return out;
}

}  // namespace qv
