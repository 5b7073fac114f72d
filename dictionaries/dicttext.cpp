#include "dictionaries/dicttext.h"

#include "common/cp1252.h"

namespace qv::dicttext {

char32_t NextCodePoint(std::string_view s, size_t& i) {
    char32_t cp = 0;
    if (DecodeUtf8(s, i, cp)) return cp;
    return Cp1252ToCodePoint(static_cast<unsigned char>(s[i++]));
}

void AppendUnitEscape(std::string& out, unsigned unit) {
    int value = unit > 32767 ? static_cast<int>(unit) - 65536 : static_cast<int>(unit);
    out += "\\u" + std::to_string(value) + "?";
}

size_t MatchUnicodeEscape(std::string_view s, size_t i, unsigned& unit) {
    if (i + 3 >= s.size() || s[i] != '\\' || s[i + 1] != 'u') return 0;
    size_t j = i + 2;
    bool negative = s[j] == '-';
    if (negative) ++j;
    size_t digits = j;
    // Six digits at most are taken, so value cannot overflow before the range test below.
    long value = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9' && j - digits < 6) value = value * 10 + (s[j++] - '0');
    if (j == digits || j >= s.size() || s[j] != '?') return 0;
    if (negative) value = -value;
    if (value < -32768 || value > 65535) return 0;
    const unsigned u = static_cast<unsigned>(value < 0 ? value + 65536 : value);
    // Only the form AppendUnitEscape writes, for a character code page 1252 lacks, is an
    // escape; anything else ("\u65?", "\u07903?") is text that happens to look like one.
    const bool surrogate = u >= 0xD800 && u < 0xE000;
    if (!surrogate && CodePointToCp1252(u) >= 0) return 0;
    std::string canonical;
    AppendUnitEscape(canonical, u);
    if (s.substr(i, j + 1 - i) != canonical) return 0;
    unit = u;
    return j + 1 - i;
}

void AppendUnit(std::string& text, unsigned unit) {
    // A lone surrogate half is no character, so it goes straight to the escape.
    bool surrogate = unit >= 0xD800 && unit < 0xE000;
    int b = surrogate ? -1 : CodePointToCp1252(unit);
    if (b >= 0)
        text.push_back(static_cast<char>(b));
    else
        AppendUnitEscape(text, unit);
}

}  // namespace qv::dicttext
