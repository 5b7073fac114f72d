/*
 * Converts strokes between key bits, hexadecimal, 24-column text and bracketed text, and packs
 * outlines into fixed-size byte images. The text forms share the bit numbering: text position c is
 * key column c, so RenderStroke and ParseColumns work by position. BracketedForm builds on
 * RenderStroke and squeezes out the blanks.
 */
#include "strokes/stroke.h"
#include "common/text.h"

#include <algorithm>

namespace qv {

namespace {

bool IsDigitColumn(int c) { return kNumberTemplate[c] >= '0' && kNumberTemplate[c] <= '9'; }

}  // namespace

std::string StenoStroke::Hex() const {
    std::string out;
    for (uint8_t b : bytes) AppendHexByte(out, b);
    return out;
}

// `out` is assigned after all six digits have passed, so a failure leaves it untouched. "A01000"
// sets columns 0, 2 and 11: mark, S and "*".
bool StenoStroke::FromHex(std::string_view hex, StenoStroke& out) {
    if (hex.size() != 6) return false;
    StenoStroke s;
    for (int i = 0; i < 3; ++i) {
        int hi = HexDigitValue(hex[2 * i]), lo = HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        s.bytes[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = s;
    return true;
}

std::string RenderStroke(const StenoStroke& s) {
    std::string_view tmpl = s.HasNumberBar() ? kNumberDisplayTemplate : kKeyDisplayTemplate;
    std::string out(kStrokeColumns, ' ');
    for (int c = 0; c < kStrokeColumns; ++c)
        if (s.Column(c)) out[c] = tmpl[c];
    return out;
}

StenoStroke ParseColumns(std::string_view text) {
    // Decided by position 1 alone: " #1" gives columns 1 and 2, first byte 0x60.
    bool numbers = text.size() > 1 && text[1] == '#';
    StenoStroke s;
    int n = static_cast<int>(std::min<size_t>(text.size(), kStrokeColumns));
    for (int c = 0; c < n; ++c) {
        if (text[c] == ' ') continue;
        if (c == 1) {
            // The number bar column counts only in the number table.
            if (numbers) s.SetColumn(1);
            continue;
        }
        s.SetColumn(c);
        if (numbers && IsDigitColumn(c)) s.SetColumn(1);
    }
    return s;
}

std::string BracketedForm(StenoStroke s, bool ignoreNumberBar) {
    // `s` is a copy, so the caller's stroke keeps its bar; without the bar the keys render as
    // letters.
    if (ignoreNumberBar) s.SetColumn(1, false);
    std::string r = RenderStroke(s);
    bool noVowel = true;
    // Columns 9 to 13 are A, O, "*", E and U. When none is down, a hyphen separates left from
    // right keys, as in "[T-S]".
    for (int c = 9; c <= 13; ++c)
        if (r[c] != ' ') noVowel = false;
    if (noVowel) r[9] = '-';
    std::string bracketed = "[";
    std::string digits;
    bool numeric = true;
    // Starting at 1 leaves out the mark sign. Bar and hyphen do not spoil a number, so "#12" with
    // its hyphen gives "12", while an added K gives "[#12K-]".
    for (int c = 1; c < kStrokeColumns; ++c) {
        char ch = r[c];
        if (ch != ' ') bracketed += ch;
        if (ch >= '0' && ch <= '9')
            digits += ch;
        else if (ch != ' ' && ch != '#' && ch != '-')
            numeric = false;
    }
    bracketed += ']';
    return numeric ? digits : bracketed;
}

void StenoOutline::Key(uint8_t* out24) const {
    std::memset(out24, 0, 24);
    // The clamp bounds the copy; a negative count gives an all-zero key.
    int n = std::clamp<int>(count, 0, kMaxStrokes);
    for (int i = 0; i < n; ++i) strokes[i].Store(out24 + 3 * i);
}

void StenoOutline::StoreImage(uint8_t* out25) const {
    out25[0] = static_cast<uint8_t>(count);
    // Unlike Key, this writes all eight slots whatever the count, including anything left past it.
    for (int i = 0; i < kMaxStrokes; ++i) strokes[i].Store(out25 + 1 + 3 * i);
}

StenoOutline StenoOutline::FromImage(const uint8_t* image25) {
    StenoOutline o;
    // The count is signed and not clamped here: byte 0xFF becomes -1.
    o.count = static_cast<int8_t>(image25[0]);
    for (int i = 0; i < kMaxStrokes; ++i) o.strokes[i] = StenoStroke::FromBytes(image25 + 1 + 3 * i);
    return o;
}

bool operator==(const StenoOutline& a, const StenoOutline& b) {
    // Raw counts are compared before clamping, so 8 and 9 differ; slots past the count are
    // ignored.
    if (a.count != b.count) return false;
    int n = std::clamp<int>(a.count, 0, StenoOutline::kMaxStrokes);
    for (int i = 0; i < n; ++i)
        if (a.strokes[i] != b.strokes[i]) return false;
    return true;
}

}  // namespace qv
