// Steno strokes: the 3-byte key image, its 24-column text forms and short outlines.
#pragma once

#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

// One stroke of the steno machine: 24 key bits, column c being bit 0x80 >> (c % 8) of
// byte c / 8. Column 0 is the mark key, column 1 the number bar, then the keys in
// steno order (see kKeyTemplate).
struct StenoStroke {
    uint8_t bytes[3] = {0, 0, 0};

    static StenoStroke Of(uint8_t b0, uint8_t b1, uint8_t b2) {
        StenoStroke s;
        s.bytes[0] = b0;
        s.bytes[1] = b1;
        s.bytes[2] = b2;
        return s;
    }
    static StenoStroke FromBytes(const uint8_t* p) { return Of(p[0], p[1], p[2]); }
    void Store(uint8_t* p) const { std::memcpy(p, bytes, 3); }

    [[nodiscard]] bool Column(int c) const { return (bytes[c / 8] & (0x80 >> (c % 8))) != 0; }
    void SetColumn(int c, bool on = true) {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (c % 8));
        if (on)
            bytes[c / 8] |= bit;
        else
            bytes[c / 8] &= static_cast<uint8_t>(~bit);
    }

    // No key at all ("no stroke"; in the notes the job break signal).
    [[nodiscard]] bool IsEmpty() const { return bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0; }
    // The stroke holding only the mark bit: a steno mark.
    [[nodiscard]] bool IsMark() const { return bytes[0] == 0x80 && bytes[1] == 0 && bytes[2] == 0; }
    [[nodiscard]] bool HasMarkBit() const { return (bytes[0] & 0x80) != 0; }
    [[nodiscard]] bool HasNumberBar() const { return (bytes[0] & 0x40) != 0; }

    // The three bytes as six upper-case hexadecimal digits ("A01000").
    std::string Hex() const;
    // Reads six hexadecimal digits (either case). False on anything else.
    [[nodiscard]] static bool FromHex(std::string_view hex, StenoStroke& out);

    // Ordered as a 3-byte unsigned number (byte 0 most significant).
    friend bool operator==(const StenoStroke&, const StenoStroke&) = default;
    friend std::strong_ordering operator<=>(const StenoStroke& a, const StenoStroke& b) {
        int c = std::memcmp(a.bytes, b.bytes, 3);
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }
};
static_assert(sizeof(StenoStroke) == 3);

inline constexpr int kStrokeColumns = 24;

// The letters of the keys, column 0 first (column 0, the mark key, is a blank).
inline constexpr std::string_view kKeyTemplate = " #STKPWHRAO*EUFRPBLGTSDZ";
// The same with the number forms of the keys that give digits with the number bar.
inline constexpr std::string_view kNumberTemplate = " #12K3W4R50*EU6R7B8G9SDZ";
// What a rendered stroke shows: ">" for the mark key; the number form when the number
// bar is down.
inline constexpr std::string_view kKeyDisplayTemplate = "> STKPWHRAO*EUFRPBLGTSDZ";
inline constexpr std::string_view kNumberDisplayTemplate = ">#12K3W4R50*EU6R7B8G9SDZ";
// The two legend rows shown above columns of strokes.
inline constexpr std::string_view kLegendNumbers = " #12 3 4 50   6 7 8 9   ";
inline constexpr std::string_view kLegendKeys = " #STKPWHRAO*EUFRPBLGTSDZ";

// The 24-column text of a stroke: column c holds the display template's character
// when key c is down, else a blank.
std::string RenderStroke(const StenoStroke& s);

// The stroke a 24-column text stands for: every non-blank column sets its key; when
// column 1 is "#" the digit columns also set the number bar. Only positions count.
// A shorter text counts as blank-padded.
StenoStroke ParseColumns(std::string_view text);

// The text of an untranslated stroke: "[T-S]", "[KWR-]", or the digits alone for a
// number stroke ("12"); the empty text for the all-zero stroke.
std::string BracketedForm(StenoStroke s, bool ignoreNumberBar);

// Up to eight strokes: what the steno entry control edits and dictionary entries are
// keyed on. On disk and in records: a signed count byte then 8 stroke slots (25 bytes);
// slots past the count are zero.
struct StenoOutline {
    static constexpr int kMaxStrokes = 8;
    static constexpr size_t kImageSize = 25;
    int8_t count = 0;
    StenoStroke strokes[kMaxStrokes];

    // The 24-byte key: the strokes zero-padded past the count.
    void Key(uint8_t* out24) const;
    void StoreImage(uint8_t* out25) const;
    static StenoOutline FromImage(const uint8_t* image25);

    friend bool operator==(const StenoOutline& a, const StenoOutline& b);
};

}  // namespace qv
