/*
 * Passes the loaded note records as raw bytes, with the first stroke of each break outline, to the
 * BreaksReport overload that works on bytes.
 */
#include "audio/notebreaks.h"

#include "dictionaries/dictionary.h"
#include "strokes/notefile.h"

namespace qv {

std::vector<std::string> BreaksReport(const NoteFile& notes, const StrokeTimeFile& time, const SpecialOutlines& special,
                                      const BreakSettings& settings) {
    // The cast below is only valid while these types have exactly these sizes.
    static_assert(sizeof(NoteRecord) == 4 && sizeof(StenoStroke) == 3);
    std::vector<BreakOutline> outlines;
    for (const StenoOutline& o : special.breaks) outlines.push_back({o.count, o.strokes[0].bytes});
    return BreaksReport(reinterpret_cast<const uint8_t*>(notes.records.data()), notes.records.size(), time, outlines,
                        settings);
}

}  // namespace qv
