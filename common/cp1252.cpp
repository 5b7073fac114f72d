/*
 * Converts text between code page 1252 and UTF-8, one character at a time through code points.
 * Going out, each byte is looked up and its code point appended as UTF-8; coming back, each
 * sequence is decoded and searched for in the same table, so the two directions cannot disagree.
 * No state is kept between calls, and malformed input yields replacement characters rather than an
 * error.
 */
#include "common/cp1252.h"

namespace qv {
namespace {

// 0x80..0x9F; 0 marks the five bytes 1252 leaves undefined (they map to themselves).
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t Cp1252ToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && kHigh[byte - 0x80] != 0) return kHigh[byte - 0x80];
    return byte;
}

int CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp < 0x100)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i) {
        // An undefined slot matches only its own number, so U+0081 gives 0x81, while U+0080 gives
        // -1 because slot 0 holds the euro sign.
        if (kHigh[i] == 0 && cp == static_cast<char32_t>(0x80 + i)) return 0x80 + i;
        if (kHigh[i] != 0 && kHigh[i] == cp) return 0x80 + i;
    }
    return -1;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(c));
    return out;
}

size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead < 0xE0) return 2;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    return 0;
}

bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp) {
    if (i >= s.size()) return false;
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t length = Utf8SequenceLength(lead);
    if (length == 0 || length > s.size() - i) return false;
    // The mask drops the length bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
    // E2 82 AC the value goes 0x2, 0x82, 0x20AC.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return false;
        value = (value << 6) | (c & 0x3F);
    }
    // Both outputs are set only once every continuation byte has passed; Utf8ToCp1252 relies on
    // the unchanged `i` to look at the failing lead again.
    cp = value;
    i += length;
    return true;
}

std::string Utf8ToCp1252(std::string_view s, char replacement) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        char32_t cp = 0;
        if (DecodeUtf8(s, i, cp)) {
            int b = CodePointToCp1252(cp);
            out.push_back(b < 0 ? replacement : static_cast<char>(b));
            continue;
        }
        out.push_back(replacement);
        // A sequence cut short by the end of the text ends it.
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(s[i]));
        if (length > s.size() - i) break;
        // Stepping over a single byte lets decoding resume at the next one: FF 41 becomes the
        // replacement followed by "A".
        ++i;
    }
    return out;
}

}  // namespace qv
