// "Print/PDF Options" (PRINTOPTIONS) of printing the notes: the printer, the print
// font, PDF export, the header and footer lines and the number of columns.
#pragma once

#include <string>

#include "common/settings.h"
#include "notesexport/notesprint.h"

class QWidget;

namespace qv {
class UserInterface;
}

namespace steno {

// True on OK (the model then holds the controls). The Font button stores the chosen
// face in `settings` at once (NotesPrintDialogModel::FontChosen with `settingsFile`).
bool RunNotesPrintDialog(QWidget* parent, qv::NotesPrintDialogModel& model, qv::StenoSettings& settings,
                         const std::string& settingsFile, qv::UserInterface& ui);

}  // namespace steno
