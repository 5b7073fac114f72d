// Steno notation as other steno software writes strokes: keys in steno order, a
// hyphen between the banks, digits for number-bar keys.
#pragma once

#include <string>

#include "notes/stroke.h"

namespace qv {

// One stroke as an RTF/CRE notes file writes it: the keys of columns 1 to 23 in order
// (number forms with the number bar), "-" in place of the vowels when none of A O * E U
// is down, and "#" appended when the number bar or a digit is down. The mark key is
// never written. "STKPW-", "AO", "*", "12-#", "-#".
std::string FormatRtfCreStroke(const StenoStroke& stroke);

}  // namespace qv
