// Code page 1252 <-> UTF-8. Texts in files stay 1252; convert only at the GUI, PDF and
// JSON boundaries. Bytes 1252 leaves undefined map to the code point of the same number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters outside 1252 become `replacement`.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// The code point a 1252 byte stands for.
char32_t Cp1252ToCodePoint(unsigned char byte);
// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// The 1252 byte for a code point, or -1 when 1252 has none.
int CodePointToCp1252(char32_t cp);
// How many bytes the UTF-8 sequence a byte leads has (1 to 4), or 0 when it leads none
// (a continuation byte, an overlong lead 0xC0/0xC1, or 0xF8 and above).
size_t Utf8SequenceLength(unsigned char lead);
// Decodes the UTF-8 character at `i`: true with `cp` set and `i` past it, or false
// (`i` unchanged) when no whole, well-formed sequence starts there.
[[nodiscard]] bool DecodeUtf8(std::string_view s, size_t& i, char32_t& cp);

}  // namespace qv
