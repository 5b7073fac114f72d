// Steno notation as other steno software writes strokes: keys in steno order, a
// hyphen between the banks, digits for number-bar keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "strokes/stroke.h"

namespace qv {

// One stroke as an RTF/CRE notes file writes it: the keys of columns 1 to 23 in order
// (number forms with the number bar), "-" in place of the vowels when none of A O * E U
// is down, and "#" appended when the number bar or a digit is down. The mark key is
// never written. "STKPW-", "AO", "*", "12-#", "-#".
std::string FormatRtfCreStroke(const StenoStroke& stroke);

// One stroke in the normal form of dictionary exchange (RTF/CRE and JSON
// dictionaries): the keys in steno order #STKPWHRAO*EUFRPBLGTSDZ, digits for the keys
// that have one while the number bar is down (the digit implies the bar, so "#" is
// written only when no digit is), and "-" before the right-hand keys when no vowel or
// asterisk stands between the banks. "STKPW", "T-S", "12", "1-9", "#-Z", "#". The mark
// key is never written; the all-zero stroke gives "".
std::string FormatSteno(const StenoStroke& stroke);
// Strokes joined by "/".
std::string FormatStenoOutline(const StenoStroke* strokes, int count);

// Reads one stroke in any common spelling: keys in steno order, either case; the
// number key "#" anywhere ("3#", "#-6Z", "1#-9"); digits with or without "#"; a hyphen
// wherever it is unambiguous: between the banks, after or between the vowels and the
// asterisk ("STKPW-", "A-T", "SKWRAO-UPB", "A-UGT", "PHA*-EU"). False (with the reason in
// `error` when given) for anything else: an unknown key, keys out of steno order, no
// key at all.
[[nodiscard]] bool ParseSteno(std::string_view text, StenoStroke& out, std::string* error = nullptr);
// Reads "STROKE/STROKE/..." into any number of strokes (so that outlines too long for a
// dictionary can be recognised and counted). False when a stroke does not read.
[[nodiscard]] bool ParseStenoOutline(std::string_view text, std::vector<StenoStroke>& out,
                                     std::string* error = nullptr);

}  // namespace qv
