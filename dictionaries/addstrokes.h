// The digit keys 1 to 8 of the notes window: the last strokes up to the caret become the
// outline of the "Add to Job Dictionary" dialog.
#pragma once

#include "dictionaries/dictionary.h"
#include "strokes/notefile.h"

namespace qv {

// Takes the `digit` records ending at the caret (the caret record and the digit - 1
// before it) into a zeroed record: the stroke of every record that is not deleted (a
// steno mark is passed over as translation passes over it), in order. False, and
// nothing happens, when digit is not 1 to 8, when fewer than `digit` records end at the
// caret, or when every record taken is deleted.
[[nodiscard]] bool TakeStrokesForJobDictionary(const NoteFile& notes, int caret, int digit, JobRecord& record);

// After the dialog's OK the window repaints and, with translation on and Fast Edit on,
// runs the Home-key search.
[[nodiscard]] inline bool HomeSearchAfterAdding(bool translationOn, bool fastEdit) { return translationOn && fastEdit; }

}  // namespace qv
