// Text pieces the dictionary exchange readers and writers share: UTF-8 decoding and the
// "\uN?" escapes that keep a character code page 1252 lacks inside a dictionary text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::dicttext {

// Decodes one UTF-8 character at `i` (advancing it); an invalid byte is taken as a code
// page 1252 character.
char32_t NextCodePoint(std::string_view s, size_t& i);
// Appends "\uN?" for one UTF-16 unit (N a signed 16-bit number).
void AppendUnitEscape(std::string& out, unsigned unit);
// A "\uN?" escape at `i` as AppendUnitEscape writes it for a character code page 1252
// lacks: its length and UTF-16 unit, or 0.
size_t MatchUnicodeEscape(std::string_view s, size_t i, unsigned& unit);
// Appends one UTF-16 unit: its code page 1252 byte when it has one, else its escape.
void AppendUnit(std::string& text, unsigned unit);

}  // namespace qv::dicttext
