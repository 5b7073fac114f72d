// Code page 1252 <-> UTF-8. Texts in files stay 1252; convert only at the GUI, PDF and
// JSON boundaries. Bytes 1252 leaves undefined map to the code point of the same number.
#pragma once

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

}  // namespace qv
