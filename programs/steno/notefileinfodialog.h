// "Note File Info" (NOTEFILEINFO): what the note file says about itself, shown only.
#pragma once

#include "strokes/notefile.h"

class QWidget;

namespace steno {

void RunNoteFileInfoDialog(QWidget* parent, const qv::NoteFileInfo& info);

}  // namespace steno
