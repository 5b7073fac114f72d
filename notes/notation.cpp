/*
 * Turns the rendered columns of a stroke into RTF/CRE notation, holding the "#" back until the
 * keys are out.
 */
#include "notes/notation.h"

namespace qv {

std::string FormatRtfCreStroke(const StenoStroke& stroke) {
    std::string columns = RenderStroke(stroke);
    bool vowel = false;
    for (int c = 9; c <= 13; ++c)
        if (columns[c] != ' ') vowel = true;
    // Column 9 is blank here, so the hyphen replaces no key.
    if (!vowel) columns[9] = '-';
    std::string out;
    bool number = false;
    for (int c = 1; c < kStrokeColumns; ++c) {
        char ch = columns[c];
        if (ch == '#' || (ch >= '0' && ch <= '9')) number = true;
        if (ch == ' ' || ch == '#') continue;
        out.push_back(ch);
    }
    if (number) out.push_back('#');
    return out;
}

}  // namespace qv
