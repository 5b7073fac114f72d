/*
 * Converts between single bytes and their bracketed tags. DecodeCodeTag recognises one tag at the
 * start of a text, and the copying and in-place decoders call it at each position they reach. The
 * copying forms go on after the tag, while the in-place forms look again at the byte just decoded.
 * DecodeLineTagsInPlace also tries DecodeFormatTag wherever no code tag matches.
 */
#include "transcript/codetags.h"
#include "common/text.h"

#include <cstring>

namespace qv {

namespace {

// Drops bit 7, so that 0xBC is recognised as '<' (0x3C) just as the plain character is.
inline char Low7(char c) { return static_cast<char>(static_cast<unsigned char>(c) & 0x7F); }

inline char Lower7(char c) { return AsciiLower(Low7(c)); }

// A letter that is no hexadecimal digit counts as 0.
int HexDigit(char c) { return std::max(HexDigitValue(c), 0); }

}  // namespace

// Sets `value` only when a tag is found. <xE9> gives 16 * 14 + 9 = 233, and <xG1> gives 1 because
// G counts as 0.
int DecodeCodeTag(std::string_view text, uint8_t& value) {
    if (text.empty() || Low7(text[0]) != '<') return 0;
    if (text.size() > 4 && Lower7(text[1]) == 'x' && Low7(text[4]) == '>') {
        value = static_cast<uint8_t>(16 * HexDigit(Lower7(text[2])) + HexDigit(Lower7(text[3])));
        return 5;
    }
    if (text.size() > 5 && Low7(text[1]) == '0' && Low7(text[5]) == '>') {
        // The digits are not validated: each contributes its distance from '0'.
        int v = 100 * (Lower7(text[2]) - '0') + 10 * (Lower7(text[3]) - '0') + (Lower7(text[4]) - '0');
        // Keeps the low eight bits: <0233> gives 233, but <0300> gives 300 - 256 = 44.
        value = static_cast<uint8_t>(static_cast<unsigned>(v) & 0xFF);
        return 6;
    }
    return 0;
}

int DecodeCodeTags(char* dest, size_t destSize, const char* src, size_t srcLength) {
    if (destSize == 0) return 0;
    size_t out = 0, i = 0;
    // One byte stays free for the terminator. A decoded zero byte is stored and counted like any
    // other, so the returned length can exceed strlen(dest).
    while (i < srcLength && out + 1 < destSize) {
        uint8_t v = 0;
        int n = DecodeCodeTag(std::string_view(src + i, srcLength - i), v);
        if (n > 0) {
            dest[out++] = static_cast<char>(v);
            i += static_cast<size_t>(n);
        } else {
            dest[out++] = src[i++];
        }
    }
    dest[out] = '\0';
    return static_cast<int>(out);
}

int EncodeCodeTags(char* dest, size_t destSize, const char* src, size_t srcLength) {
    if (destSize == 0) return 0;
    size_t out = 0;
    for (size_t i = 0; i < srcLength; ++i) {
        unsigned char b = static_cast<unsigned char>(src[i]);
        if (b >= 0x80) {
            // Six tag characters and the terminator must fit, so an empty buffer of 7 bytes takes
            // one tag and one of 6 takes none. Byte 233 becomes <0233>.
            if (out + 6 >= destSize) break;
            dest[out++] = '<';
            dest[out++] = '0';
            dest[out++] = static_cast<char>('0' + b / 100);
            dest[out++] = static_cast<char>('0' + (b / 10) % 10);
            dest[out++] = static_cast<char>('0' + b % 10);
            dest[out++] = '>';
        } else {
            if (out + 1 >= destSize) break;
            dest[out++] = static_cast<char>(b);
        }
    }
    dest[out] = '\0';
    return static_cast<int>(out);
}

std::string DecodeCodeTags(std::string_view src) {
    std::string out;
    // Decoding can only shorten the text, so this reservation is enough.
    out.reserve(src.size());
    for (size_t i = 0; i < src.size();) {
        uint8_t v = 0;
        int n = DecodeCodeTag(src.substr(i), v);
        if (n > 0) {
            out += static_cast<char>(v);
            i += static_cast<size_t>(n);
        } else {
            out += src[i++];
        }
    }
    return out;
}

std::string EncodeCodeTags(std::string_view src) {
    std::string out;
    out.reserve(src.size());
    for (char c : src) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            char tag[8];
            tag[0] = '<';
            tag[1] = '0';
            tag[2] = static_cast<char>('0' + b / 100);
            tag[3] = static_cast<char>('0' + (b / 10) % 10);
            tag[4] = static_cast<char>('0' + b % 10);
            tag[5] = '>';
            out.append(tag, 6);
        } else {
            out += c;
        }
    }
    return out;
}

void DecodeCodeTagsInPlace(char* line) {
    size_t len = std::strlen(line);
    size_t i = 0;
    while (i < len) {
        if (Low7(line[i]) != '<') {
            ++i;
            continue;
        }
        uint8_t v = 0;
        int n = DecodeCodeTag(std::string_view(line + i, len - i), v);
        if (n == 0) {
            ++i;
            continue;
        }
        // Since i stays here, a decoded '<' can open a new tag: "<x3C>x41>" becomes "<x41>" and
        // then "A", whereas the copying forms stop at "<x41>". Each replacement shortens the line
        // by at least four characters, so the loop ends.
        line[i] = static_cast<char>(v);
        if (v == 0) return;                                                              // a decoded NUL ends the line
        std::memmove(line + i + 1, line + i + n, len - i - static_cast<size_t>(n) + 1);  // with the NUL
        len -= static_cast<size_t>(n) - 1;
        // The search goes on at the decoded byte itself.
    }
}

int DecodeFormatTag(std::string_view text, uint8_t& value) {
    if (text.size() < 4 || Low7(text[0]) != '<' || Low7(text[3]) != '>') return 0;
    // Code 0 denotes a marker. The return value of 4 is what tells a marker from no tag at all.
    static constexpr struct {
        char name[3];
        uint8_t code;
    } kTags[] = {
        {"bo", 2}, {"it", 9}, {"re", 11}, {"ul", 19}, {"sp", 20}, {"sb", 22},  // attributes
        {"at", 0}, {"cr", 0}, {"dr", 0},  {"rc", 0},  {"rd", 0},  {"vd", 0},  {"en", 0},
        {"ed", 0}, {"pl", 0}, {"df", 0},  {"eo", 0},  {"ea", 0},  {"wi", 0},  {"in", 0},
    };
    const char a = Lower7(text[1]), b = Lower7(text[2]);
    for (const auto& t : kTags) {
        if (t.name[0] == a && t.name[1] == b) {
            value = t.code;
            return 4;
        }
    }
    return 0;
}

void DecodeLineTagsInPlace(char* line) {
    size_t len = std::strlen(line);
    size_t i = 0;
    while (i < len) {
        if (Low7(line[i]) != '<') {
            ++i;
            continue;
        }
        std::string_view rest(line + i, len - i);
        uint8_t v = 0;
        int n = DecodeCodeTag(rest, v);
        bool marker = false;
        if (n == 0) {
            n = DecodeFormatTag(rest, v);
            // Both <x00> and a marker yield the value 0. Only a format tag may set this flag, so
            // <x00> cuts the line off below while <at> is merely removed.
            marker = n > 0 && v == 0;
        }
        if (n == 0) {
            ++i;
            continue;
        }
        if (marker) {
            // A marker leaves nothing behind; the search goes on at what follows it.
            std::memmove(line + i, line + i + n, len - i - static_cast<size_t>(n) + 1);  // with the NUL
            len -= static_cast<size_t>(n);
            continue;
        }
        line[i] = static_cast<char>(v);
        if (v == 0) return;  // a decoded NUL ends the line
        std::memmove(line + i + 1, line + i + n, len - i - static_cast<size_t>(n) + 1);
        len -= static_cast<size_t>(n) - 1;
    }
}

}  // namespace qv
