/*
 * Picks the condensed layout from newer or older settings fields and supplies a default layout
 * after reading.
 */
#include "condensed/printsettings.h"

namespace qv {

int TessalinSettings::EffectivePagesPerSide() const {
    int n = pagesPerSide();
    if (n != 0) return n;
    switch (formerPagesPerSide()) {
        case '2': return 2;
        case '4': return 4;
        case '6': return 6;
        case 'N': return 4;
        default: break;
    }
    // The older layout value (4 when the file was missing or held 0).
    int former = formerLayout();
    // An older value outside these four, such as 3, gives 0 instead of an unsupported layout.
    return (former == 2 || former == 4 || former == 6 || former == 8) ? former : 0;
}

bool TessalinSettings::FormerLayoutHasNotes() const { return pagesPerSide() == 0 && formerPagesPerSide() == 'N'; }

bool TessalinSettings::Load(const std::string& name) {
    bool read = Read(name) > 0;
    if (!read) {
        // With offsets 957 and 106 unset, this makes EffectivePagesPerSide return 4.
        setFormerLayout(4);
        setWithNotes(0);
    } else if (formerLayout() == 0) {
        setFormerLayout(4);
    }
    return read;
}

}  // namespace qv
