/*
 * Copies the strokes of the last `digit` note records up to the caret into the outline of a fresh
 * job record.
 */
#include "dictionaries/addstrokes.h"

namespace qv {

bool TakeStrokesForJobDictionary(const NoteFile& notes, int caret, int digit, JobRecord& record) {
    if (digit < 1 || digit > StenoOutline::kMaxStrokes) return false;
    if (caret < 0 || caret >= notes.StrokeCount() || caret + 1 < digit) return false;
    StenoOutline outline;
    // With caret 5 and digit 3 this reads records 3, 4 and 5; skipped records are not replaced by
    // earlier ones.
    for (int p = caret - digit + 1; p <= caret; ++p) {
        const NoteRecord& r = notes.records[static_cast<size_t>(p)];
        if (r.IsDeleted() || r.IsStenoMark()) continue;
        StenoStroke s = r.stroke;
        s.bytes[0] &= 0x7F;
        outline.strokes[outline.count++] = s;
    }
    if (outline.count == 0) return false;
    record = JobRecord();
    record.setOutline(outline);
    return true;
}

}  // namespace qv
