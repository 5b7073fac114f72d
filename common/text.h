// Small text helpers every layer uses: ASCII case, hexadecimal digits, and fixed-size
// text fields. Code page 1252 texts keep their bytes above 0x7F: these change only
// ASCII letters.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace qv {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
}

inline std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = AsciiUpper(c);
    return out;
}

// The upper-case and the lower-case hexadecimal digits, by value.
inline constexpr char kHexDigits[] = "0123456789ABCDEF";
inline constexpr char kLowerHexDigits[] = "0123456789abcdef";

// Appends a byte as two hexadecimal digits taken from `digits` (kHexDigits or kLowerHexDigits).
inline void AppendHexByte(std::string& out, unsigned char byte, const char* digits = kHexDigits) {
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
}

// The value of a hexadecimal digit (either case), or -1 when it is none.
constexpr int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A text field of at most `max` bytes, ending at its first NUL if it has one.
inline std::string_view Bounded(const char* text, size_t max) { return std::string_view(text, strnlen(text, max)); }

}  // namespace qv
